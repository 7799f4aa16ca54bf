// Several engines in one process: which one is current, and that each keeps its own random
// source, device, screen and cursor.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/device/Cursor.h"
#include "engine/device/Device.h"
#include "engine/math/Random.h"

using namespace engine;

namespace {

struct DestructionOrder {
    std::string name;
    int engines;
    std::vector<int> order;  // indices in order of creation
};

void PrintTo(const DestructionOrder& c, std::ostream* os) { *os << c.name; }

class EngineDestructionOrderTest : public ::testing::TestWithParam<DestructionOrder> {};

TEST_P(EngineDestructionOrderTest, CurrentIsTheLatestLiveEngineWhateverTheOrder) {
    const DestructionOrder& c = GetParam();
    // An engine left over from an earlier test would make every expectation below wrong, so the
    // test stops here if there is one.
    ASSERT_EQ(Engine::TryCurrent(), nullptr);
    std::vector<std::unique_ptr<Engine>> engines;
    for (int i = 0; i < c.engines; ++i) engines.push_back(std::make_unique<Engine>());
    for (int index : c.order) {
        engines[index].reset();
        Engine* expected = nullptr;
        // The engines are stored in order of creation and each live one overwrites the last, so
        // expected ends as the newest still alive. With three engines destroyed in the order 2, 0,
        // 1 it is engine 1, engine 1 again, then null.
        for (const auto& e : engines)
            if (e) expected = e.get();
        EXPECT_EQ(Engine::TryCurrent(), expected) << "after destroying engine " << index;
        // Current throws when there is no engine, so it is compared only while one is left.
        // TryCurrent returns null in that case.
        if (expected) {
            EXPECT_EQ(&Engine::Current(), expected);
        }
    }
    EXPECT_EQ(Engine::TryCurrent(), nullptr);
    EXPECT_THROW(Engine::Current(), NullReferenceError);
}

// Builds every order in which one, two or three engines can be destroyed: 1 + 2 + 6 = 9 cases.
std::vector<DestructionOrder> AllOrders() {
    std::vector<DestructionOrder> out{{"OneEngine", 1, {0}}};
    for (int n : {2, 3}) {
        std::vector<int> order(n);
        // next_permutation returns false when it wraps back to ascending order, so the loop visits
        // every order only if it starts from the sorted one.
        for (int i = 0; i < n; ++i) order[i] = i;
        do {
            // Gives names such as 3EnginesDestroyed_2_0_1. They become test names, which must be
            // unique and may hold only letters, digits and underscores.
            std::string name = std::to_string(n) + "EnginesDestroyed";
            for (int i : order) name += "_" + std::to_string(i);
            out.push_back({name, n, order});
        } while (std::next_permutation(order.begin(), order.end()));
    }
    return out;
}

INSTANTIATE_TEST_SUITE_P(Orders, EngineDestructionOrderTest, ::testing::ValuesIn(AllOrders()),
                         [](const auto& info) { return info.param.name; });

// Notes which engine was current when its hooks ran.
struct CurrentProbe : Component {
    // Points at a variable of the test, because the component is already freed when the result is
    // read.
    Engine** seen = nullptr;
    void OnDestroy() override { *seen = Engine::TryCurrent(); }
};

TEST(EngineCurrentTest, AnEngineIsCurrentWhileItsOwnObjectsAreTornDown) {
    auto first = std::make_unique<Engine>();
    Engine* const firstAddress = first.get();
    Engine* seen = nullptr;
    // Created while the first engine is the only one, so the probe belongs to it.
    GameObject::Create("probe").AddComponent<CurrentProbe>().seen = &seen;
    auto second = std::make_unique<Engine>();
    // The second engine is current at this point. The first has to become current for its own
    // teardown, so that OnDestroy sees it, and then give the place back to the second.
    first.reset();
    EXPECT_EQ(seen, firstAddress) << "the first engine's teardown ran against another engine";
    EXPECT_EQ(Engine::TryCurrent(), second.get());
}

std::vector<float> Draws(Random& random, int n) {
    std::vector<float> out;
    for (int i = 0; i < n; ++i) out.push_back(random.value());
    return out;
}

TEST(EngineStateTest, EachEngineDrawsFromItsOwnSeededSource) {
    Engine a(EngineOptions(5));
    std::vector<float> fromA = Draws(a.random(), 3);
    // A second engine neither reseeds the first one's source nor draws from it.
    Engine b(EngineOptions(9));
    const std::vector<float> fromB = Draws(b.random(), 3);
    const std::vector<float> more = Draws(a.random(), 3);
    fromA.insert(fromA.end(), more.begin(), more.end());

    // Fresh sources with the same seeds serve as the reference. The two batches of three from a
    // must equal six draws in a row from seed 5, which fails if b's draws in between had advanced
    // or reseeded a's source.
    Random five(5), nine(9);
    EXPECT_EQ(fromA, Draws(five, 6));
    EXPECT_EQ(fromB, Draws(nine, 3));
}

TEST(EngineStateTest, DeviceScreenAndCursorBelongToOneEngine) {
    Engine a;
    // Created before b exists, so the camera belongs to a. Once b is constructed it is the current
    // engine, which is what gives the camera checks at the end their point.
    Camera& camera = GameObject::Create("camera").AddComponent<Camera>();
    Engine b;
    // Everything is changed on a only after b exists, so state shared between the two would show
    // up in b as something other than its defaults.
    a.screen().SetResolution(800, 600);
    a.screen().SetDpi(320);
    a.device() = Device{DeviceType::Handheld, true};
    a.cursor().SetLockState(CursorLockMode::Locked);
    a.cursor().SetVisible(false);

    EXPECT_EQ(b.screen().width(), Screen::kDefaultWidth);
    EXPECT_EQ(b.screen().height(), Screen::kDefaultHeight);
    EXPECT_EQ(b.screen().dpi(), 0.0f);
    EXPECT_EQ(b.device(), Device{});
    EXPECT_EQ(b.cursor().lockState(), CursorLockMode::None);
    EXPECT_TRUE(b.cursor().visible());
    // A camera measures the screen of its own engine, not the current one's.
    EXPECT_EQ(camera.pixelWidth(), 800);
    EXPECT_EQ(camera.pixelHeight(), 600);
}

}  // namespace
