// Queries and steps see every change made since the last of them, wherever in the hierarchy it was
// made: colliders are placed again only when something above them or about them changed, so each
// kind of change has to reach them.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/core/GameSetup.h"
#include "tests/engine/physics/PhysicsFixture.h"

using namespace engine;

namespace {

// root (0, 0, 10) > mid (local 0, 0, 5) > leaf (local 0, 0, 2) with a unit box: the box's near face is
// at z = 16.5. "other" is an empty root at (20, 0, 10); a wall's face is at z = 49.5.
struct Rig {
    // Borrowed pointers into the scene that Build fills. TrackingTest builds a new Rig for each
    // case after replacing the engine, so nothing here is carried from one case to the next.
    Transform* root;
    Transform* mid;
    Transform* leaf;
    Transform* other;
    BoxCollider* box;
};

// One row of the table: make the change, cast a ray forward along z from origin, then compare the
// name of what it hits and the depth of the hit.
struct TrackCase {
    const char* name;
    // May be empty, as in the first row, which checks the untouched rig; the loop tests it before
    // calling, because calling an empty std::function throws.
    std::function<void(Rig&)> change;
    Vector3 origin;
    const char* expect;
    float z;  // of the hit point
};

class TrackingTest : public PhysicsTest {
protected:
    // World depths add up along the chain: 10 + 5 + 2 puts the leaf's centre at 17, and half a
    // unit less gives the 16.5 that most rows expect. The rows rely on these numbers, so a change
    // here shifts their expected values.
    Rig Build() {
        Rig r;
        r.root = &Object("root", {0, 0, 10}).transform();
        r.mid = &Object("mid", {0, 0, 5}, 0, r.root).transform();
        r.box = &Box("leaf", {0, 0, 2}, Vector3::one, 0, r.mid);
        r.leaf = &r.box->transform();
        r.other = &Object("other", {20, 0, 10}).transform();
        // The wall spans 50 units either side of the axis, wider than any origin in the table. A
        // ray that misses the leaf, because its collider is stale or excluded, therefore reports
        // "wall" instead of nothing.
        Box("wall", {0, 0, 50}, {100, 100, 1});
        return r;
    }
};

// The result is dropped on purpose. The cast only brings the colliders into step in the middle of
// a change, so that what follows has to be noticed afresh.
void Query() { Physics::Raycast({0, 0, 0}, Vector3::forward); }

// Each ray starts where the leaf should be after the change, so a collider left at its old place
// usually shows up as the wrong name. Changes along z keep the name and are caught by the depth
// instead.
TEST_F(TrackingTest, QueriesSeeEveryKindOfChangeSinceTheLastQuery) {
    const std::vector<TrackCase> cases = {
        {"nothing changed", {}, {0, 0, 0}, "leaf", 16.5f},
        {"far ancestor moved", [](Rig& r) { r.root->SetPosition({0, 5, 10}); }, {0, 5, 0}, "leaf", 16.5f},
        {"far ancestor moved again after a query",
         [](Rig& r) {
             // The query between the two moves settles the first one. The second must mark the
             // leaf's collider as out of date again, or the ray at y = 8 would pass over a box
             // still at y = 5.
             r.root->SetPosition({0, 5, 10});
             Query();
             r.root->SetPosition({0, 8, 10});
         },
         {0, 8, 0}, "leaf", 16.5f},
        {"far ancestor moved, then the leaf itself",
         [](Rig& r) {
             // The leaf is already out of date through root when it moves itself. Both changes
             // must count: y = 5 comes from root and x = 3 from the leaf. The next row makes them
             // in the opposite order and expects the same place.
             r.root->SetPosition({0, 5, 10});
             r.leaf->SetLocalPosition({3, 0, 2});
         },
         {3, 5, 0}, "leaf", 16.5f},
        {"leaf moved, then a far ancestor",
         [](Rig& r) {
             r.leaf->SetLocalPosition({3, 0, 2});
             r.root->SetPosition({0, 5, 10});
         },
         {3, 5, 0}, "leaf", 16.5f},
        {"far ancestor turned", [](Rig& r) { r.root->SetRotation(Quaternion::Euler(0, 90, 0)); }, {7, 0, 0}, "leaf",
         9.5f},
        {"far ancestor scaled", [](Rig& r) { r.root->SetLocalScale({1, 1, 2}); }, {0, 0, 0}, "leaf", 23.0f},
        {"middle turned in its own space", [](Rig& r) { r.mid->Rotate({0, 90, 0}); }, {2, 0, 0}, "leaf", 14.5f},
        {"middle turned by Euler angles", [](Rig& r) { r.mid->SetLocalEulerAngles({0, 90, 0}); }, {2, 0, 0}, "leaf",
         14.5f},
        {"far ancestor translated", [](Rig& r) { r.root->Translate({0, 4, 0}, Space::World); }, {0, 4, 0}, "leaf",
         16.5f},
        {"far ancestor placed and turned at once",
         [](Rig& r) { r.root->SetPositionAndRotation({0, 0, 20}, Quaternion::Euler(0, 180, 0)); }, {0, 0, 0},
         "leaf", 12.5f},
        // Layers.
        {"layer changed", [](Rig& r) { r.box->gameObject().SetLayer(Layers::IgnoreRaycast); }, {0, 0, 0}, "wall",
         49.5f},
        {"layer changed and back across a query",
         [](Rig& r) {
             // The query in the middle sees the leaf excluded, so the change back has to undo a
             // state that has already been applied, not just cancel one still waiting.
             r.box->gameObject().SetLayer(Layers::IgnoreRaycast);
             Query();
             r.box->gameObject().SetLayer(Layers::Default);
         },
         {0, 0, 0}, "leaf", 16.5f},
        {"moved, then layer changed",
         [](Rig& r) {
             r.root->SetPosition({0, 5, 10});
             r.box->gameObject().SetLayer(Layers::IgnoreRaycast);
         },
         {0, 5, 0}, "wall", 49.5f},
        // Parents.
        {"re-parented keeping its place, then the new parent moved",
         [](Rig& r) {
             // Keeping its place gives the leaf a local position of (-20, 0, 7) under other.
             // Raising other by 5 then lifts the leaf to (0, 5, 17), which shows that it now
             // follows the new parent.
             r.leaf->SetParent(r.other, true);
             r.other->SetPosition({20, 5, 10});
         },
         {0, 5, 0}, "leaf", 16.5f},
        {"re-parented taking the new parent's frame", [](Rig& r) { r.leaf->SetParent(r.other, false); }, {20, 0, 0},
         "leaf", 11.5f},
        {"re-parented, then the old ancestor moved",
         [](Rig& r) {
             // After the move to other, root is no longer above the leaf, so lifting root must
             // leave the box at y = 0.
             r.leaf->SetParent(r.other, true);
             r.root->SetPosition({0, 5, 10});
         },
         {0, 0, 0}, "leaf", 16.5f},
        {"re-parented under a parent that had just moved, which moves again",
         [](Rig& r) {
             // The new parent has a change pending when the leaf arrives. The leaf keeps its local
             // (0, 0, 2), so it ends at (20, 3, 12) with its face at 11.5, and the last move must
             // reach it although other was already out of date.
             r.other->SetPosition({20, 1, 10});
             r.leaf->SetParent(r.other, false);
             r.other->SetPosition({20, 3, 10});
         },
         {20, 3, 0}, "leaf", 11.5f},
        {"middle re-parented to the root of another hierarchy",
         [](Rig& r) {
             // The leaf's own parent stays the same here; the change is one level up. With other
             // at z = 0 the leaf lies at 0 + 5 + 2 = 7, so its face is at 6.5.
             r.mid->SetParent(r.other, false);
             r.other->SetPosition({20, 2, 0});
         },
         {20, 2, 0}, "leaf", 6.5f},
        // Colliders that join under transforms that have already moved.
        {"collider added under an ancestor that moved before and after",
         [](Rig& r) {
             // The new collider joins while its ancestors have an unapplied move, and then they
             // move again. It sits at 10 + 5 - 3 = 12, in front of the leaf, so the ray meets its
             // face at 11.5 first.
             r.root->SetPosition({0, 1, 10});
             auto& late = GameObject::Create("late", r.mid);
             late.transform().SetLocalPosition({0, 0, -3});
             late.AddComponent<BoxCollider>();
             r.root->SetPosition({0, 4, 10});
         },
         {0, 4, 0}, "late", 11.5f},
        {"collider enabled after its ancestor moved twice",
         [](Rig& r) {
             // The first move happens while the collider is off and the second after it is back
             // on. Both must show in the final place, at y = 6.
             r.box->SetEnabled(false);
             r.root->SetPosition({0, 1, 10});
             r.box->SetEnabled(true);
             r.root->SetPosition({0, 6, 10});
         },
         {0, 6, 0}, "leaf", 16.5f},
        {"ancestor deactivated, moved and activated",
         [](Rig& r) {
             // The move is made while the leaf's branch is inactive, so activation has to place
             // the collider from the current transforms and not from where it was when it left.
             r.mid->gameObject().SetActive(false);
             r.root->SetPosition({0, 5, 10});
             r.mid->gameObject().SetActive(true);
         },
         {0, 5, 0}, "leaf", 16.5f},
        {"ancestor deactivated", [](Rig& r) { r.root->gameObject().SetActive(false); }, {0, 0, 0}, "wall", 49.5f},
        // The collider's own settings.
        {"centre moved", [](Rig& r) { r.box->SetCenter({0, 0, -3}); }, {0, 0, 0}, "leaf", 13.5f},
        {"centre moved after its ancestor",
         [](Rig& r) {
             // The two changes come from different sources, a transform above and the collider's
             // own centre. The ray finds the box only if y = 5 is applied, and the depth 17 - 3 -
             // 0.5 = 13.5 only fits if the centre is too.
             r.root->SetPosition({0, 5, 10});
             r.box->SetCenter({0, 0, -3});
         },
         {0, 5, 0}, "leaf", 13.5f},
        {"resized", [](Rig& r) { r.box->SetSize({1, 1, 5}); }, {0, 0, 0}, "leaf", 14.5f},
    };
    for (const TrackCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset first, so the old engine is gone before the new one is constructed; assignment
        // alone would build the second while the first still lived. A new engine also keeps one
        // case's objects out of the next case's rays.
        engine_.reset();
        engine_ = std::make_unique<engine::Engine>(GameEngineOptions());
        Rig rig = Build();
        Query();  // the world is in step before the change
        if (c.change) c.change(rig);
        RaycastHit hit;
        const bool found = Physics::Raycast(c.origin, Vector3::forward, hit);
        EXPECT_EQ(HitName(found, hit), c.expect);
        if (found) {
            EXPECT_NEAR(hit.point.z, c.z, 1e-4f);
        }
        // A second query with nothing changed in between gives the same answer.
        RaycastHit again;
        EXPECT_EQ(HitName(Physics::Raycast(c.origin, Vector3::forward, again), again), c.expect);
    }
}

// Records trigger callbacks and runs an action on the first enter.
struct TriggerWatch : Component {
    // Not owned: the vector must outlive the callbacks. Several watches may share one, which then
    // records the order of calls between objects.
    std::vector<std::string>* journal;
    std::function<void()> onEnter;
    explicit TriggerWatch(std::vector<std::string>& j) : journal(&j) {}
    void OnTriggerEnter(Collider& other) override {
        journal->push_back(gameObject().name() + " enter " + other.gameObject().name());
        // The action is moved out and the member cleared before the call, so a later enter does
        // not run it again, even one raised while it is still running.
        if (onEnter) std::exchange(onEnter, nullptr)();
    }
    void OnTriggerExit(Collider& other) override {
        journal->push_back(gameObject().name() + " exit " + other.gameObject().name());
    }
};

TEST_F(TrackingTest, ChangesMadeInsideAPhysicsCallbackAreSeenAtOnce) {
    Rig rig = Build();
    // The trigger pair sits at y = 100, well away from the rig, so it cannot get in the way of the
    // rays at y = 5.
    auto& zone = Sphere("zone", {0, 100, 0}, 1.0f);
    zone.SetIsTrigger(true);
    auto& player = Object("player", {0, 100, 0});
    player.AddComponent<Rigidbody>().SetIsKinematic(true);
    player.AddComponent<SphereCollider>().SetRadius(0.5f);
    std::vector<std::string> journal;
    auto& watch = player.AddComponent<TriggerWatch>(journal);
    std::vector<std::string> seen;
    watch.onEnter = [&] {
        rig.root->SetPosition({0, 5, 10});  // the leaf goes with it
        RaycastHit hit;
        seen.push_back(HitName(Physics::Raycast({0, 5, 0}, Vector3::forward, hit), hit));
        // Made after the last query inside the callback, so the query after the step has to pick
        // it up. The leaf is then at 10 + 0 + 2 = 12, with its face at 11.5.
        rig.mid->SetLocalPosition({0, 0, 0});  // and again, after the query inside the callback
    };
    Engine().physics().Step(0.02f);
    EXPECT_EQ(journal, std::vector<std::string>{"player enter zone"});
    EXPECT_EQ(seen, std::vector<std::string>{"leaf"});
    RaycastHit hit;
    ASSERT_EQ(HitName(Physics::Raycast({0, 5, 0}, Vector3::forward, hit), hit), "leaf");
    EXPECT_NEAR(hit.point.z, 11.5f, 1e-4f);
}

TEST_F(TrackingTest, ACollidersBodyFollowsReparentingAndBodyChanges) {
    // A collider belongs to the body on its object or an ancestor; only then does it pair with a
    // trigger that has no body.
    auto& zone = Sphere("zone", {0, 0, 0}, 1.0f);
    zone.SetIsTrigger(true);
    auto& carrier = Object("carrier", {0, 0, 0});
    auto& body = carrier.AddComponent<Rigidbody>();
    body.SetIsKinematic(true);
    auto& probe = Box("probe", {0, 0, 0});
    std::vector<std::string> journal;
    carrier.AddComponent<TriggerWatch>(journal);
    probe.gameObject().AddComponent<TriggerWatch>(journal);
    // Clears the shared journal, steps once and returns a copy, so each expectation lists the
    // callbacks of that step alone.
    const auto step = [&] {
        journal.clear();
        Engine().physics().Step(0.02f);
        return journal;
    };
    using J = std::vector<std::string>;
    EXPECT_EQ(step(), J{});
    // Carrier and probe both lie at the origin, so re-parenting moves nothing; the only thing that
    // changes is which body the probe belongs to.
    probe.transform().SetParent(&carrier.transform());
    // The collider's own object is told first, then the object with the body. The extra
    // parentheses stop the macro from splitting its arguments at the comma inside the braces.
    EXPECT_EQ(step(), (J{"probe enter zone", "carrier enter zone"}));
    probe.transform().SetParent(nullptr);
    // When the step runs the probe has no body any more, so only the probe's own object hears of
    // the exit.
    EXPECT_EQ(step(), J{"probe exit zone"});
    probe.transform().SetParent(&carrier.transform());
    EXPECT_EQ(step(), (J{"probe enter zone", "carrier enter zone"}));
    // Taken out and the body switched off before the next step: nothing still points at the body.
    probe.transform().SetParent(nullptr);
    body.SetEnabled(false);
    EXPECT_EQ(step(), J{"probe exit zone"});
    body.SetEnabled(true);
    // Switching the body back on brings no pair, because the probe is no longer under it.
    EXPECT_EQ(step(), J{});
    probe.transform().SetParent(&carrier.transform());
    EXPECT_EQ(step(), (J{"probe enter zone", "carrier enter zone"}));
    // This time the probe stays under the carrier and loses its body only because the body is
    // switched off, which ends the pair just as leaving the parent did.
    body.SetEnabled(false);
    EXPECT_EQ(step(), J{"probe exit zone"});
}

}  // namespace
