/*
 * Destroys components through the engine and checks what becomes of the objects they held and the
 * subscriptions they made. Holder owns payloads that Observers watches through weak pointers, so
 * counts taken during and after a frame show when they are released. Listener ties its
 * subscriptions to its own destruction, and a later notification must then find nobody.
 * Destruction completes within the frame that follows, so both tests run a frame before judging
 * the outcome.
 */
#include "game/core/BaseMonobehaviour.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/rx/Disposable.h"
#include "game/core/ReactiveEvent.h"
#include "tests/support/EngineFixture.h"

namespace {

struct Payload {};

// Members of the kinds the game's components hold: a reference, a list and a table of references.
struct Holder : BaseMonobehaviour {
    std::shared_ptr<Payload> single = std::make_shared<Payload>();
    std::vector<std::shared_ptr<Payload>> list{std::make_shared<Payload>(), std::make_shared<Payload>()};
    std::map<int, std::shared_ptr<Payload>> table{{1, std::make_shared<Payload>()}};
};

struct Observers {
    // Weak pointers, because strong ones would keep the payloads alive and the count could never
    // reach 0. A fresh Holder gives one single, two listed and one mapped payload, so Alive()
    // starts at 4.
    std::vector<std::weak_ptr<Payload>> all;
    explicit Observers(const Holder& h) {
        all.push_back(h.single);
        for (auto& p : h.list) all.push_back(p);
        for (auto& [key, p] : h.table) all.push_back(p);
    }
    int Alive() const {
        int n = 0;
        for (auto& w : all) n += w.expired() ? 0 : 1;
        return n;
    }
};

// The usual pattern: a component's subscriptions are disposed in its destruction hook.
struct Listener : BaseMonobehaviour {
    explicit Listener(ReactiveEvent<int>& signal) {
        subscriptions.Add(signal.SubscribeWithSkip([this](const int& v) { received.push_back(v); }));
    }
    void OnDestroy() override {
        // The stored action captures this, so the subscription has to end before the component is
        // freed; a notification after that would write into a dead list.
        subscriptions.Dispose();
        BaseMonobehaviour::OnDestroy();
    }
    engine::CompositeDisposable subscriptions;
    std::vector<int> received;
};

}  // namespace

using BaseMonobehaviourTest = EngineTest;

TEST_F(BaseMonobehaviourTest, DestroyingAComponentReleasesWhatItsMembersHeldAtTheEndOfTheFrame) {
    enum class What { Component, ItsObject, ItsParent };
    for (What what : {What::Component, What::ItsObject, What::ItsParent}) {
        SCOPED_TRACE(static_cast<int>(what));
        auto& parent = engine::GameObject::Create("parent");
        auto& go = engine::GameObject::Create("holder", &parent.transform());
        auto& holder = go.AddComponent<Holder>();
        engine::Ref<Holder> ref(holder);
        Observers observers(holder);
        ASSERT_EQ(observers.Alive(), 4);

        // Stays at -1 if the late update never runs, so the later check for 4 also proves that the
        // count was taken.
        int aliveLateInTheFrame = -1;
        auto late = Engine().scheduler().EveryLateUpdate().Subscribe([&](const int64_t&) {
            aliveLateInTheFrame = observers.Alive();
        });
        switch (what) {
            case What::Component: engine::Destroy(&holder); break;
            case What::ItsObject: engine::Destroy(go); break;
            case What::ItsParent: engine::Destroy(parent); break;
        }
        Frames(1);
        // The action refers to locals of this loop pass, so it is ended before they go out of
        // scope.
        late->Dispose();

        EXPECT_EQ(aliveLateInTheFrame, 4) << "a destroyed component stays readable until the end of the frame";
        EXPECT_EQ(observers.Alive(), 0) << "every reference, listed or mapped, is dropped with the component";
        EXPECT_FALSE(ref);
        if (what == What::Component) engine::Destroy(parent);
        Frames(1);
    }
}

TEST_F(BaseMonobehaviourTest, ADestructionHookThatDisposesItsSubscriptionsStopsThem) {
    ReactiveEvent<int> signal;
    auto& listener = engine::GameObject::Create("listener").AddComponent<Listener>(signal);
    std::weak_ptr<engine::Object> alive = listener.weak_from_this();
    signal.Notify(1);
    EXPECT_EQ(listener.received, (std::vector<int>{1}));
    engine::Destroy(listener.gameObject());
    Frames(1);
    // Unless the component is really gone, the second notification would prove nothing.
    ASSERT_TRUE(alive.expired());

    EXPECT_NO_THROW(signal.Notify(2)) << "nothing calls into the freed component";
}
