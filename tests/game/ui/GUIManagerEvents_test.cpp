/*
 * Checks the record of shared signals and reactive values that Events::Create() returns: its
 * layout, its starting values and how its members notify. The member list macro expands into a
 * table of name, offset and object address, which the layout and copy tests walk by index. The
 * other tests subscribe to single members and compare what the callbacks receive. Copies of a
 * record share its objects, so a change made through one copy reaches the subscribers of another.
 */
#include "game/ui/GUIManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using Events = GUIManager::Events;

// Every member, in declaration order.
#define EVENTS_MEMBERS(X)                                                                                      \
    X(toggleBackground) X(showWin) X(onLanguageInited) X(showLose) X(onWindowHidden) X(onWindowShow) X(onTouch) \
    X(onScope) X(onGrenade) X(normolizedHealth) X(zoomLevel) X(onReload) X(onChangedAmmo) X(sceneLoadedEvent)     \
    X(skipAdCurrency) X(softCurrency) X(hardCurrency) X(companyLevel) X(rewardIndex) X(farmIndex) X(deltaPower)   \
    X(counterAfterBuyWeapon) X(sensivity) X(particleEffect) X(showAd) X(onMedKit) X(pauseGame)

struct Member {
    std::string name;
    std::ptrdiff_t offset;  // from the start of the record
    const void* object;
};

std::vector<Member> MembersOf(const Events& e) {
    std::vector<Member> out;
    const auto* base = reinterpret_cast<const char*>(&e);
// Measures where the member's pointer sits inside the record and keeps the address of the object
// it points to, so records can be compared without knowing the member types.
#define EVENTS_COLLECT(m) out.push_back({#m, reinterpret_cast<const char*>(&e.m) - base, e.m.get()});
    EVENTS_MEMBERS(EVENTS_COLLECT)
#undef EVENTS_COLLECT
    return out;
}

// The helpers take the exact kinds, so a member of the wrong kind does not compile.
template <class T>
void ExpectSignalOf(const std::shared_ptr<ReactiveEvent<T>>& signal, const T& initial, const char* name) {
    // A failed ASSERT leaves only this helper, so the null member is not dereferenced and the
    // calling test goes on with the next one.
    ASSERT_NE(signal, nullptr) << name;
    EXPECT_EQ(signal->Value(), initial) << name;
}
void ExpectSignal(const std::shared_ptr<ReactiveEvent<>>& signal, const char* name) {
    ASSERT_NE(signal, nullptr) << name;
    int calls = 0;
    // Skipping the replay starts the count at zero, so a single call can only come from the Notify
    // below.
    auto sub = signal->SubscribeWithSkip([&] { ++calls; });
    signal->Notify();
    EXPECT_EQ(calls, 1) << name;
    // The callback refers to a local, while the signal lives on in the caller's record, so the
    // subscription ends before the local does.
    sub->Dispose();
}
// A window is only declared here, so its handle cannot be read; the signal replays one all the same.
void ExpectWindowSignal(const std::shared_ptr<ReactiveEvent<engine::Ref<BaseWindow>>>& signal, const char* name) {
    ASSERT_NE(signal, nullptr) << name;
    int replays = 0;
    auto sub = signal->Subscribe([&](const engine::Ref<BaseWindow>&) { ++replays; });
    // No Notify is sent, so the one call is the replay made inside Subscribe.
    EXPECT_EQ(replays, 1) << name;
    sub->Dispose();
}
template <class T>
void ExpectValueOf(const std::shared_ptr<engine::ReactiveProperty<T>>& value, const T& initial, const char* name) {
    ASSERT_NE(value, nullptr) << name;
    EXPECT_EQ(value->Value(), initial) << name;
}

}  // namespace

TEST(GUIManagerEvents, HoldsItsTwentySevenMembersInDeclarationOrder) {
    const Events e = Events::Create();
    std::vector<Member> members = MembersOf(e);
    ASSERT_EQ(members.size(), 27u);
    // A member added to the record but not to the macro list would leave the count at 27, but the
    // record would grow and fail here.
    EXPECT_EQ(sizeof(Events), 27 * sizeof(std::shared_ptr<int>)) << "a member the list above does not know";

    for (std::size_t i = 0; i < members.size(); ++i) {
        // Index times pointer size leaves no room for gaps or swaps: with 16-byte shared pointers,
        // the third member must sit at offset 32.
        EXPECT_EQ(members[i].offset, static_cast<std::ptrdiff_t>(i * sizeof(std::shared_ptr<int>))) << members[i].name;
        EXPECT_NE(members[i].object, nullptr) << members[i].name;
    }
}

TEST(GUIManagerEvents, StartWithTheBootstrapsInitialValues) {
    const Events e = Events::Create();

    ExpectSignalOf(e.toggleBackground, false, "toggleBackground");
    ExpectSignalOf(e.onTouch, false, "onTouch");
    ExpectSignalOf(e.onScope, false, "onScope");
    ExpectSignalOf(e.onGrenade, false, "onGrenade");
    ExpectSignalOf(e.onChangedAmmo, 0, "onChangedAmmo");
    ExpectSignalOf(e.sceneLoadedEvent, 0, "sceneLoadedEvent");
    ExpectWindowSignal(e.onWindowHidden, "onWindowHidden");
    ExpectWindowSignal(e.onWindowShow, "onWindowShow");

    ExpectSignal(e.showWin, "showWin");
    ExpectSignal(e.showLose, "showLose");
    ExpectSignal(e.onReload, "onReload");
    ExpectSignal(e.showAd, "showAd");
    ExpectSignal(e.onMedKit, "onMedKit");
    ExpectSignal(e.pauseGame, "pauseGame");

    ExpectValueOf(e.onLanguageInited, false, "onLanguageInited");
    ExpectValueOf(e.particleEffect, true, "particleEffect");
    ExpectValueOf(e.normolizedHealth, 0.0f, "normolizedHealth");
    ExpectValueOf(e.zoomLevel, 0.0f, "zoomLevel");
    ExpectValueOf(e.sensivity, 2.0f, "sensivity");
    const std::pair<const char*, std::shared_ptr<engine::ReactiveProperty<int>>> counters[] = {
        {"skipAdCurrency", e.skipAdCurrency}, {"softCurrency", e.softCurrency}, {"hardCurrency", e.hardCurrency},
        {"companyLevel", e.companyLevel},     {"rewardIndex", e.rewardIndex},   {"farmIndex", e.farmIndex},
        {"deltaPower", e.deltaPower},         {"counterAfterBuyWeapon", e.counterAfterBuyWeapon},
    };
    for (const auto& [name, value] : counters) ExpectValueOf(value, 0, name);
}

TEST(GUIManagerEvents, CopiesShareTheSameObjects) {
    const Events original = Events::Create();
    const Events copy = original;  // what the container hands out
    const Events other = Events::Create();

    const auto a = MembersOf(original);
    const auto b = MembersOf(copy);
    const auto c = MembersOf(other);
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].object, b[i].object) << a[i].name;
        EXPECT_NE(a[i].object, c[i].object) << "a second record is a fresh set: " << a[i].name;
    }

    // The replay turns this into 0, so 250 can only arrive through the copy.
    int seen = -1;
    auto sub = original.softCurrency->Subscribe([&](const int& v) { seen = v; });
    copy.softCurrency->SetValue(250);
    EXPECT_EQ(seen, 250);
}

TEST(GUIManagerEvents, ValuesNotifyOnChangeOnlyWhileSignalsNotifyEveryTime) {
    const Events e = Events::Create();

    std::vector<int> coins;
    auto coinSub = e.softCurrency->Subscribe([&](const int& v) { coins.push_back(v); });
    // Setting 0 over the held 0 is no change, the first 5 is one, and the second 5 is not.
    e.softCurrency->SetValue(0);
    e.softCurrency->SetValue(5);
    e.softCurrency->SetValue(5);
    EXPECT_EQ(coins, (std::vector<int>{0, 5})) << "the replay, then the one change";

    std::vector<bool> first, second;
    auto a = e.toggleBackground->SubscribeWithSkip([&](const bool& v) { first.push_back(v); });
    auto b = e.toggleBackground->SubscribeWithSkip([&](const bool& v) { second.push_back(v); });
    // False is also the initial value, yet both sends count: a signal does not compare with the
    // value it holds.
    e.toggleBackground->Notify(false);
    e.toggleBackground->Notify(false);
    EXPECT_EQ(first, (std::vector<bool>{false, false}));
    EXPECT_EQ(second, (std::vector<bool>{false, false}));
}

TEST(GUIManagerEvents, SignalsReplayTheirLastValueToSubscribe) {
    const Events e = Events::Create();
    e.sceneLoadedEvent->Notify(3);
    e.onTouch->Notify(true);

    std::vector<int> scenes;
    auto replaying = e.sceneLoadedEvent->Subscribe([&](const int& v) { scenes.push_back(v); });
    // The sign tells the two subscribers apart in one list: 3 is replayed to the first alone, then
    // 4 reaches both in the order they subscribed.
    auto laterOnly = e.sceneLoadedEvent->SubscribeWithSkip([&](const int& v) { scenes.push_back(-v); });
    EXPECT_EQ(scenes, (std::vector<int>{3}));
    e.sceneLoadedEvent->Notify(4);
    EXPECT_EQ(scenes, (std::vector<int>{3, 4, -4}));

    bool touch = false;
    auto touchSub = e.onTouch->Subscribe([&](const bool& v) { touch = v; });
    EXPECT_TRUE(touch);

    int windows = 0;
    auto windowSub = e.onWindowShow->SubscribeWithSkip([&](const engine::Ref<BaseWindow>&) { ++windows; });
    // A null handle is still a notification; the callback counts it without reading it.
    e.onWindowShow->Notify(nullptr);
    EXPECT_EQ(windows, 1);
}
