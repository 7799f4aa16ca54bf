/*
 * Checks a group of disposables that is emptied newest first by Clear or Dispose. The shared tests
 * run once for each way, using entries that write their name to a journal, so the order and
 * completeness of the walk can be compared in one step. The two ways differ in what follows: after
 * Clear the group is still usable, after Dispose it counts as disposed.
 */
#include "engine/rx/Disposable.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Journal = std::vector<std::string>;

// Writes its name before it may throw, so a failing entry still shows in the journal.
struct Named : engine::IDisposable {
    Named(Journal& j, std::string n, bool fails = false) : journal(&j), name(std::move(n)), fails(fails) {}
    void Dispose() override {
        journal->push_back(name);
        if (fails) throw std::runtime_error(name + " failed");
    }
    Journal* journal;
    std::string name;
    bool fails;
};

// Each case empties the group one way; both must survive a throwing entry.
struct WalkCase {
    const char* name;
    void (*empty)(engine::CompositeDisposable&);
    bool disposedAfter;
};
void PrintTo(const WalkCase& c, std::ostream* os) { *os << c.name; }

class CompositeDisposableWalk : public testing::TestWithParam<WalkCase> {};

TEST_P(CompositeDisposableWalk, AThrowingEntryDoesNotStopTheRestAndTheFirstErrorIsRethrown) {
    Journal j;
    engine::CompositeDisposable group;
    group.Add(std::make_shared<Named>(j, "A"));
    group.Add(std::make_shared<Named>(j, "B", true));
    group.Add(std::make_shared<Named>(j, "C", true));
    group.Add(std::make_shared<Named>(j, "D"));

    try {
        GetParam().empty(group);
        ADD_FAILURE() << "the failure is not swallowed";
    } catch (const std::runtime_error& e) {
        // B fails too, but C was added later and is met earlier, so its error is the one kept.
        EXPECT_EQ(std::string(e.what()), "C failed") << "the first one met, newest first";
    }

    EXPECT_EQ(j, (Journal{"D", "C", "B", "A"}));
    EXPECT_EQ(group.Count(), 0u);
    EXPECT_EQ(group.isDisposed(), GetParam().disposedAfter);
}

TEST_P(CompositeDisposableWalk, AnEntryAddedDuringTheWalkIsDisposedToo) {
    Journal j;
    engine::CompositeDisposable group;
    auto late = std::make_shared<Named>(j, "late");
    group.Add(std::make_shared<Named>(j, "A"));
    // Added last, so it runs first and adds "late" while A is still waiting. Either way of
    // emptying must dispose "late" before A.
    group.Add(engine::MakeDisposable([&] { group.Add(late); }));

    GetParam().empty(group);

    EXPECT_EQ(j, (Journal{"late", "A"}));
    EXPECT_EQ(group.Count(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Ways, CompositeDisposableWalk,
                         testing::Values(WalkCase{"Clear", [](engine::CompositeDisposable& g) { g.Clear(); }, false},
                                         WalkCase{"Dispose", [](engine::CompositeDisposable& g) { g.Dispose(); },
                                                  true}),
                         [](const testing::TestParamInfo<WalkCase>& info) { return std::string(info.param.name); });

TEST(CompositeDisposable, AfterDisposeAnAdditionIsDisposedAtOnce) {
    Journal j;
    engine::CompositeDisposable group;
    group.Dispose();
    group.Add(std::make_shared<Named>(j, "late"));
    // The group keeps nothing once disposed, so the entry is disposed inside Add and the count
    // stays 0.
    EXPECT_EQ(j, (Journal{"late"}));
    EXPECT_EQ(group.Count(), 0u);
}

}  // namespace
