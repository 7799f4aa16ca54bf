/*
 * Checks how a hit travels through a hit box: Hit takes a damage record, the kind of box may
 * change the damage in its own copy, and the current subscribers receive the result. A table runs
 * the head, body, helmet and player boxes through the same steps and compares what was published
 * with what went in. The other tests cover who receives a hit, the built-in test hit, and handles
 * that outlive the box.
 */
#include "game/gameplay/DamageObservable.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "game/gameplay/DamageContext.h"
#include "tests/support/EngineFixture.h"

// GoogleTest finds this overload through the record's own namespace and uses it to print readable
// values when a comparison fails.
void PrintTo(const DamageContext& c, std::ostream* os) {
    *os << "{" << c.Damage << ", " << c.CriticalDamageMultiplier << ", " << c.CoverPercent << ", " << c.PowerDamage
        << "}";
}

class DamageObservableTest : public EngineTest {
protected:
    // Each call makes a new object, and the returned component lives until that object is
    // destroyed.
    template <class Kind>
    Kind& Make() {
        return engine::GameObject::Create("hitbox").AddComponent<Kind>();
    }
    // Records are appended to the caller's vector by reference, so the vector must outlive the
    // subscription.
    engine::DisposablePtr Listen(DamageObservable& box, std::vector<DamageContext>& out) {
        return box.OnDamageTaken().Subscribe([&out](const DamageContext& c) { out.push_back(c); });
    }
};

TEST(DamageContextTest, HoldsItsFourValuesInOrderAndPredictsAHeadHit) {
    const DamageContext c(20.0f, 2.5f, 30.0f, 4.0f);
    EXPECT_EQ(c.Damage, 20.0f);
    EXPECT_EQ(c.CriticalDamageMultiplier, 2.5f);
    EXPECT_EQ(c.CoverPercent, 30.0f);
    EXPECT_EQ(c.PowerDamage, 4.0f);
    // The prediction is damage times multiplier, 20 * 2.5 = 50; cover and power do not enter it. A
    // heal is negative damage and keeps its sign.
    EXPECT_FLOAT_EQ(c.GetResultDamage(), 50.0f);
    EXPECT_FLOAT_EQ(DamageContext(-100.0f, 1.0f, 100.0f, 0.0f).GetResultDamage(), -100.0f);
}

TEST_F(DamageObservableTest, EachKindAdjustsOnlyItsOwnCopyOfTheRecord) {
    struct Case {
        const char* kind;
        std::function<DamageObservable&()> make;
        DamageContext hit;
        DamageContext published;
    };
    auto player = [this](float coef) {
        // The coefficient is captured by value because the inner lambda runs after the outer call
        // has returned.
        return [this, coef]() -> DamageObservable& {
            auto& box = Make<PlayerDamageObservable>();
            box.SetIncomingDamageCoef(coef);
            return box;
        };
    };
    // The head box publishes 20 * 2.5 = 50 and leaves the multiplier field at 2.5. The player's
    // coefficient scales heals as well as hits: -100 * 1.5 = -150.
    const Case cases[] = {
        {"head", [this]() -> DamageObservable& { return Make<HeadDamageObservable>(); }, {20, 2.5f, 30, 4},
         {50, 2.5f, 30, 4}},
        {"body", [this]() -> DamageObservable& { return Make<BodyDamageObservable>(); }, {20, 2.5f, 30, 4},
         {20, 2.5f, 30, 4}},
        {"helmet", [this]() -> DamageObservable& { return Make<HelmetDamageObservable>(); }, {20, 2.5f, 30, 4},
         {20, 2.5f, 30, 4}},
        {"player at the default 1", [this]() -> DamageObservable& { return Make<PlayerDamageObservable>(); },
         {20, 2.5f, 30, 4}, {20, 2.5f, 30, 4}},
        {"player at 1.5", player(1.5f), {20, 2.5f, 30, 4}, {30, 2.5f, 30, 4}},
        {"player at 1.5, a medkit's heal", player(1.5f), {-100, 1, 100, 0}, {-150, 1, 100, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        DamageObservable& box = c.make();
        std::vector<DamageContext> received;
        auto sub = Listen(box, received);

        DamageContext callers = c.hit;
        box.Hit(callers);

        ASSERT_EQ(received.size(), 1u);
        EXPECT_EQ(received[0], c.published);
        EXPECT_EQ(callers, c.hit) << "the record travels by value";
    }
}

TEST_F(DamageObservableTest, OnlyCurrentSubscribersReceiveAHit) {
    auto& box = Make<BodyDamageObservable>();
    EXPECT_NO_THROW(box.Hit({20, 1, 100, 0})) << "a hit nobody listens to is lost";

    std::vector<DamageContext> late, first, second;
    auto lateSub = Listen(box, late);
    EXPECT_TRUE(late.empty()) << "nothing is replayed to a late subscriber";

    auto firstSub = Listen(box, first);
    auto secondSub = Listen(box, second);
    // The hit of 5 reaches all three listeners. The first one then leaves, so the hit of 6 reaches
    // two.
    box.Hit({5, 1, 100, 0});
    firstSub->Dispose();
    box.Hit({6, 1, 100, 0});

    EXPECT_EQ(late.size(), 2u);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].Damage, 5.0f);
    ASSERT_EQ(second.size(), 2u);
    EXPECT_EQ(second[1].Damage, 6.0f);
}

TEST_F(DamageObservableTest, TestDamageHitsWithTheConfiguredAmount) {
    auto& head = Make<HeadDamageObservable>();
    std::vector<DamageContext> received;
    auto sub = Listen(head, received);

    // The first call uses the default amount of 35. The field is read at each call, so the second
    // one hits with 10.
    head.TestDamage();
    head._testDamage = 10.0f;
    head.TestDamage();

    EXPECT_EQ(received, (std::vector<DamageContext>{{35, 1, 100, 3}, {10, 1, 100, 3}}));
}

TEST_F(DamageObservableTest, HandlesAndStreamsOutliveTheHitBoxSafely) {
    auto& box = Make<BodyDamageObservable>();
    auto stream = box.OnDamageTaken();
    std::vector<DamageContext> received;
    auto sub = stream.Subscribe([&](const DamageContext& c) { received.push_back(c); });

    engine::Destroy(box.gameObject());
    // Destruction takes effect while a frame runs, so the box reference must not be used after
    // this line; the stream and the handle still may be.
    Frames(1);  // the component is freed here

    EXPECT_NO_THROW(sub->Dispose());
    auto late = stream.Subscribe([&](const DamageContext& c) { received.push_back(c); });
    EXPECT_EQ(late, engine::EmptyDisposable());
    EXPECT_TRUE(received.empty());
}
