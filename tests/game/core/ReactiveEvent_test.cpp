/*
 * Pins down how ReactiveEvent delivers, stores and releases values, in its valueless, one-, two-
 * and three-value forms. Small adapter structs give the four forms the same static functions, and
 * a typed fixture runs the shared rules through them, comparing a journal of tagged entries with
 * the expected order. Plain tests then cover what differs between forms: the extra subscriptions
 * of the one-value form, absent actions, whole-entry subscriptions and events that carry an
 * object. Subscription handles are kept in locals so that a test can end them at a chosen moment.
 */
#include "game/core/ReactiveEvent.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Journal = std::vector<std::string>;

// Each form behind one interface, so the rules every form shares are tested once for all four.
// A notification carries an int n; the forms with more values also carry std::to_string(n) and n / 2.0,
// and their recorders check that those arrive unpacked in the right places (a new event holds the
// defaults: 0, "" and 0.0).
struct ValuelessForm {
    using Event = ReactiveEvent<>;
    using View = IReadOnlyReactiveEvent<>;
    // Tells the shared tests which number to expect: with false, both the journal entries and the
    // stored value are compared with 0, whatever n was notified.
    static constexpr bool kCarriesValue = false;
    static void Notify(Event& e, int) { e.Notify(); }
    static int Stored(const Event&) { return 0; }
    // The journal is captured by reference and must outlive the subscription, while the tag is
    // copied into the action.
    static Event::Action Record(Journal& j, std::string tag) {
        return [&j, tag] { j.push_back(tag + ":0"); };
    }
    static Event::Action Ignoring(std::function<void()> f) { return f; }
};

struct OneValueForm {
    using Event = ReactiveEvent<int>;
    using View = IReadOnlyReactiveEvent<int>;
    static constexpr bool kCarriesValue = true;
    static void Notify(Event& e, int n) { e.Notify(n); }
    static int Stored(const Event& e) { return e.Value(); }
    static Event::Action Record(Journal& j, std::string tag) {
        return [&j, tag](const int& n) { j.push_back(tag + ":" + std::to_string(n)); };
    }
    static Event::Action Ignoring(std::function<void()> f) {
        return [f](const int&) { f(); };
    }
};

struct TwoValueForm {
    using Event = ReactiveEvent<int, std::string>;
    using View = IReadOnlyReactiveEvent<int, std::string>;
    static constexpr bool kCarriesValue = true;
    static void Notify(Event& e, int n) { e.Notify(n, std::to_string(n)); }
    static int Stored(const Event& e) { return e.Value().arg1; }
    static Event::Action Record(Journal& j, std::string tag) {
        return [&j, tag](const int& n, const std::string& text) {
            // Empty text is accepted only beside 0, the pair a new event replays; a real
            // notification of 0 carries "0". Values that arrive in the wrong places are recorded
            // as "garbled", which matches no expected entry.
            const bool intact = text == std::to_string(n) || (n == 0 && text.empty());
            j.push_back(tag + ":" + (intact ? std::to_string(n) : "garbled"));
        };
    }
    static Event::Action Ignoring(std::function<void()> f) {
        return [f](const int&, const std::string&) { f(); };
    }
};

struct ThreeValueForm {
    using Event = ReactiveEvent<int, std::string, double>;
    using View = IReadOnlyReactiveEvent<int, std::string, double>;
    static constexpr bool kCarriesValue = true;
    static void Notify(Event& e, int n) { e.Notify(n, std::to_string(n), n / 2.0); }
    static int Stored(const Event& e) { return e.Value().arg1; }
    static Event::Action Record(Journal& j, std::string tag) {
        return [&j, tag](const int& n, const std::string& text, const double& half) {
            // Comparing doubles exactly is sound here, since both sides come from the same
            // division: 5 gives 2.5 in Notify and again in this check.
            const bool intact = (text == std::to_string(n) || (n == 0 && text.empty())) && half == n / 2.0;
            j.push_back(tag + ":" + (intact ? std::to_string(n) : "garbled"));
        };
    }
    // Wraps a plain callback in this form's signature, so that a shared test can supply behaviour
    // without knowing how many values arrive.
    static Event::Action Ignoring(std::function<void()> f) {
        return [f](const int&, const std::string&, const double&) { f(); };
    }
};

template <class Form>
class ReactiveEventForms : public ::testing::Test {
protected:
    using Event = typename Form::Event;

    void Notify(int n) { Form::Notify(event, n); }
    typename Event::Action Record(const std::string& tag) { return Form::Record(j, tag); }
    // An action that ignores the values.
    static typename Event::Action Do(std::function<void()> f) { return Form::Ignoring(std::move(f)); }
    // What a subscriber records for a notification of n.
    static std::string Seen(const std::string& tag, int n) {
        // For tag "A" and n = 5 this gives "A:5" in the forms with values and "A:0" in the
        // valueless one, the same text that Record writes.
        return tag + ":" + std::to_string(Form::kCarriesValue ? n : 0);
    }

    Event event;
    Journal j;
};

using Forms = ::testing::Types<ValuelessForm, OneValueForm, TwoValueForm, ThreeValueForm>;
// Instantiates the typed tests below once per form. Inside them the members are reached through
// this->, because the fixture is a base class that depends on the type parameter.
TYPED_TEST_SUITE(ReactiveEventForms, Forms);

// B joins after two notifications of 5 and receives only the latest value, once, before Subscribe
// returns. That puts B's 5 between A's second 5 and A's 6 in the journal.
TYPED_TEST(ReactiveEventForms, SubscribeReplaysTheCurrentValueThenSeesEveryNotify) {
    auto first = this->event.Subscribe(this->Record("A"));
    EXPECT_EQ(this->j, (Journal{this->Seen("A", 0)})) << "a new event replays its default at once";

    this->Notify(5);
    this->Notify(5);  // unchanged, still delivered
    auto late = this->event.Subscribe(this->Record("B"));
    this->Notify(6);

    EXPECT_EQ(this->j, (Journal{this->Seen("A", 0), this->Seen("A", 5), this->Seen("A", 5), this->Seen("B", 5),
                                this->Seen("A", 6), this->Seen("B", 6)}));
}

// The 5 is already held when the subscription is made, so an empty journal shows that the skip
// applies to the replay. The repeated 6 shows that equal values are not filtered out.
TYPED_TEST(ReactiveEventForms, SubscribeWithSkipSeesOnlyLaterNotifications) {
    this->Notify(5);
    auto sub = this->event.SubscribeWithSkip(this->Record("A"));
    EXPECT_TRUE(this->j.empty());

    this->Notify(6);
    this->Notify(6);
    EXPECT_EQ(this->j, (Journal{this->Seen("A", 6), this->Seen("A", 6)}));
}

TYPED_TEST(ReactiveEventForms, SubscribeOnceWithSkipSeesTheNextNotificationOnly) {
    auto sub = this->event.SubscribeOnceWithSkip(this->Record("A"));
    EXPECT_TRUE(this->j.empty());

    this->Notify(1);
    this->Notify(2);
    EXPECT_EQ(this->j, (Journal{this->Seen("A", 1)}));
    EXPECT_NO_THROW(sub->Dispose()) << "disposing an ended subscription is harmless";
}

TYPED_TEST(ReactiveEventForms, SubscribersRunInSubscriptionOrderWhateverTheirKind) {
    typename TypeParam::View& view = this->event;  // the read-only view reaches the same subscriptions
    auto a = view.Subscribe(this->Record("A"));
    auto b = view.SubscribeWithSkip(this->Record("B"));
    auto c = view.SubscribeOnceWithSkip(this->Record("C"));
    auto d = view.Subscribe(this->Record("D"));
    // Drops the replays that A and D received on subscribing, leaving only what the two
    // notifications deliver. C then appears in the first round and is missing from the second,
    // with the others keeping their order.
    this->j.clear();

    this->Notify(1);
    this->Notify(2);

    EXPECT_EQ(this->j, (Journal{this->Seen("A", 1), this->Seen("B", 1), this->Seen("C", 1), this->Seen("D", 1),
                                this->Seen("A", 2), this->Seen("B", 2), this->Seen("D", 2)}));
}

TYPED_TEST(ReactiveEventForms, ADisposedHandleIsNotCalledAgain) {
    auto a = this->event.SubscribeWithSkip(this->Record("A"));
    auto once = this->event.SubscribeOnceWithSkip(this->Record("once"));
    // Declared ahead of B's action, which captures it by reference, and filled in only after B has
    // subscribed. B must come first in the order, and no notification may run before the
    // assignment, or the action would dereference a null handle.
    engine::DisposablePtr c;
    // B disposes C while a notification is under way: C is not called by it, though it was present.
    auto b = this->event.SubscribeWithSkip(this->Do([&] {
        this->j.push_back("B");
        c->Dispose();
    }));
    c = this->event.SubscribeWithSkip(this->Record("C"));

    a->Dispose();
    // A second Dispose on the same handle must have no further effect.
    a->Dispose();
    once->Dispose();
    this->Notify(1);
    b->Dispose();
    this->Notify(2);

    EXPECT_EQ(this->j, (Journal{"B"}));
}

TYPED_TEST(ReactiveEventForms, ADisposedEventStoresButCallsNobody) {
    auto before = this->event.Subscribe(this->Record("before"));
    this->j.clear();

    // Disposing the event cuts off the subscriber that was already there, without its handle being
    // touched. Notify remains callable and still updates the stored value.
    this->event.Dispose();
    this->Notify(7);
    EXPECT_TRUE(this->j.empty());
    EXPECT_EQ(TypeParam::Stored(this->event), TypeParam::kCarriesValue ? 7 : 0) << "the value is still stored";
    EXPECT_TRUE(this->event.isDisposed());

    // Subscribing to a disposed event returns the shared empty disposable rather than null, so
    // callers can dispose the result without checking it.
    const engine::DisposablePtr handles[] = {
        this->event.Subscribe(this->Record("after")),
        this->event.SubscribeWithSkip(this->Record("after")),
        this->event.SubscribeOnceWithSkip(this->Record("after")),
    };
    this->Notify(8);
    EXPECT_TRUE(this->j.empty()) << "no subscription of any kind is called, not even the replay";
    for (const auto& h : handles) {
        EXPECT_EQ(h, engine::EmptyDisposable());
        EXPECT_NO_THROW(h->Dispose());
    }
    EXPECT_NO_THROW(before->Dispose());
}

// Notify(1) reaches the once action, which notifies 2 before plain has had its turn. Plain
// therefore records 2 first, then 1 when the outer round resumes with its own value, while the
// event is left holding 2. Were the subscription still live during its action, the nested call
// would recurse without end.
TYPED_TEST(ReactiveEventForms, AOnceSubscriptionEndsBeforeItsActionRuns) {
    // The once subscription notifies again from inside its own action; only the others see that.
    auto once = this->event.SubscribeOnceWithSkip(this->Do([&] {
        this->j.push_back("once");
        this->Notify(2);
    }));
    auto plain = this->event.SubscribeWithSkip(this->Record("plain"));

    this->Notify(1);

    EXPECT_EQ(this->j, (Journal{"once", this->Seen("plain", 2), this->Seen("plain", 1)}));
    EXPECT_EQ(TypeParam::Stored(this->event), TypeParam::kCarriesValue ? 2 : 0);
}

TYPED_TEST(ReactiveEventForms, ASubscribersExceptionReachesTheRaiserAndTheEventStaysUsable) {
    bool fail = true;
    auto thrower = this->event.SubscribeWithSkip(this->Do([&] {
        // Throws in the first round only, so the second can show that the failure left neither
        // subscriber detached and the event still able to deliver.
        if (fail) throw std::runtime_error("subscriber failed");
    }));
    auto after = this->event.SubscribeWithSkip(this->Record("after"));

    EXPECT_THROW(this->Notify(1), std::runtime_error);
    EXPECT_TRUE(this->j.empty()) << "the walk stopped at the failure";

    fail = false;
    this->Notify(2);
    EXPECT_EQ(this->j, (Journal{this->Seen("after", 2)}));
}

TYPED_TEST(ReactiveEventForms, AnEventReleasedByItsOwnSubscriberStaysMemorySafe) {
    using Event = typename TypeParam::Event;
    // A separate event, not the fixture's, because the test has to destroy it. This pointer is its
    // owner, so the reset inside the action destroys the event while its Notify is still on the
    // stack.
    auto owned = std::make_shared<Event>();
    auto handle = owned->SubscribeWithSkip(this->Do([&] {
        this->j.push_back("releasing");
        owned.reset();
    }));

    TypeParam::Notify(*owned, 1);

    EXPECT_EQ(this->j, (Journal{"releasing"}));
    EXPECT_EQ(owned, nullptr);
    EXPECT_NO_THROW(handle->Dispose()) << "a handle outliving its event is harmless";
}

// ---- The one-value form's extras -----------------------------------------------------------------

TEST(ReactiveEventOneValue, StartsWithTheTypesDefaultOrTheGivenValue) {
    EXPECT_EQ(ReactiveEvent<bool>().Value(), false);
    EXPECT_EQ(ReactiveEvent<int>().Value(), 0);
    EXPECT_EQ(ReactiveEvent<std::string>().Value(), "");
    EXPECT_EQ(ReactiveEvent<std::shared_ptr<int>>().Value(), nullptr);
    EXPECT_EQ(ReactiveEvent<int>(7).Value(), 7);
    EXPECT_EQ(ReactiveEvent<bool>(true).Value(), true);

    // The expected list reads as the first replay (false), two notifications of true, of which the
    // unchanged one still counts, and the replay to the late subscriber (true).
    ReactiveEvent<bool> flag;
    std::vector<bool> seen;
    auto sub = flag.Subscribe([&](const bool& v) { seen.push_back(v); });
    flag.Notify(true);
    flag.Notify(true);
    auto late = flag.Subscribe([&](const bool& v) { seen.push_back(v); });
    EXPECT_EQ(seen, (std::vector<bool>{false, true, true, true}));
}

// The replay of 3 uses up the subscription. Its action raises 4 from inside SubscribeOnce, before
// the handle has been returned, and that nested round must already find the subscription ended;
// otherwise each call would raise the next number.
TEST(ReactiveEventOneValue, SubscribeOnceSeesTheCurrentValueAtOnceAndNothingLater) {
    ReactiveEvent<int> event(3);
    std::vector<int> seen;
    auto handle = event.SubscribeOnce([&](const int& v) {
        seen.push_back(v);
        event.Notify(v + 1);  // re-entrant: must not reach this subscription again
    });
    EXPECT_EQ(seen, (std::vector<int>{3}));
    EXPECT_EQ(event.Value(), 4);

    event.Notify(5);
    EXPECT_EQ(seen, (std::vector<int>{3}));
    EXPECT_NO_THROW(handle->Dispose());

    // Once the event is disposed, even the immediate replay is withheld, so seen keeps its single
    // 3.
    event.Dispose();
    event.SubscribeOnce([&](const int& v) { seen.push_back(v); });
    EXPECT_EQ(seen, (std::vector<int>{3})) << "a disposed event replays nothing";
}

// The held 100 is not replayed, 1 and 2 are used up by the skips, and 3 is delivered. The nested
// 99 and the following 4 find the subscription ended, so the list holds 3 alone.
TEST(ReactiveEventOneValue, SubscribeWithTwiceSkipSeesTheThirdNotificationOnly) {
    ReactiveEvent<int> event(100);
    std::vector<int> seen;
    auto sub = event.SubscribeWithTwiceSkip([&](const int& v) {
        seen.push_back(v);
        event.Notify(99);  // re-entrant: the subscription has already ended
    });
    EXPECT_TRUE(seen.empty()) << "the held value is skipped too";

    for (int n : {1, 2, 3, 4}) event.Notify(n);
    EXPECT_EQ(seen, (std::vector<int>{3}));

    std::vector<int> cancelled;
    // The skips are counted from the moment of subscribing, so the earlier notifications do not
    // count. Disposing after two of them cancels the delivery that the third would have brought.
    auto early = event.SubscribeWithTwiceSkip([&](const int& v) { cancelled.push_back(v); });
    event.Notify(1);
    event.Notify(2);
    early->Dispose();
    event.Notify(3);
    EXPECT_TRUE(cancelled.empty());
}

// In the one-value form an empty std::function is refused at subscription time, so the mistake
// surfaces at the caller and not in a later Notify. The notifications afterwards confirm that the
// refused call left nothing behind; three are needed for the variant that skips two.
TEST(ReactiveEventOneValue, EverySubscriptionNeedsAnAction) {
    using Subscribe = std::function<engine::DisposablePtr(ReactiveEvent<int>&)>;
    const std::pair<const char*, Subscribe> cases[] = {
        {"Subscribe", [](ReactiveEvent<int>& e) { return e.Subscribe({}); }},
        {"SubscribeWithSkip", [](ReactiveEvent<int>& e) { return e.SubscribeWithSkip({}); }},
        {"SubscribeOnceWithSkip", [](ReactiveEvent<int>& e) { return e.SubscribeOnceWithSkip({}); }},
        {"SubscribeOnce", [](ReactiveEvent<int>& e) { return e.SubscribeOnce({}); }},
        {"SubscribeWithTwiceSkip", [](ReactiveEvent<int>& e) { return e.SubscribeWithTwiceSkip({}); }},
    };
    for (const auto& [name, subscribe] : cases) {
        SCOPED_TRACE(name);
        ReactiveEvent<int> event;
        EXPECT_THROW(subscribe(event), std::invalid_argument);
        for (int n : {1, 2, 3}) EXPECT_NO_THROW(event.Notify(n)) << "no subscription was made";
    }
}

// ---- The valueless, two- and three-value forms ---------------------------------------------------

template <class Form>
void ExpectAbsentActionsAccepted() {
    // Unlike the one-value form, these accept an empty action and return a usable handle. Two
    // rounds are raised so that the once subscription is covered both while it is live and after
    // it has ended.
    typename Form::Event event;
    std::vector<engine::DisposablePtr> handles;
    EXPECT_NO_THROW(handles.push_back(event.Subscribe({})));
    EXPECT_NO_THROW(handles.push_back(event.SubscribeWithSkip({})));
    EXPECT_NO_THROW(handles.push_back(event.SubscribeOnceWithSkip({})));
    for (int n : {1, 2}) EXPECT_NO_THROW(Form::Notify(event, n));
    for (auto& h : handles) {
        // The handle is dereferenced next, so a null one must stop the helper here. ASSERT macros
        // return from the enclosing function, which is why the helper returns void.
        ASSERT_NE(h, nullptr);
        EXPECT_NO_THROW(h->Dispose());
    }
}

TEST(ReactiveEventAbsentAction, IsAcceptedAndCallsNothing) {
    ExpectAbsentActionsAccepted<ValuelessForm>();
    ExpectAbsentActionsAccepted<TwoValueForm>();
    ExpectAbsentActionsAccepted<ThreeValueForm>();

    ReactiveEvent<int, int> pair;
    auto sub = pair.Subscripe({});
    EXPECT_NO_THROW(pair.Notify(1, 2));
}

// Here the action takes one Entry holding the values as arg1, arg2 and so on, in place of separate
// parameters. The constructor's values are replayed first, giving "1one", and the repeated pair is
// delivered twice.
TEST(ReactiveEventSubscripe, HandsOverTheWholeEntryAtOnceAndOnEveryNotify) {
    ReactiveEvent<int, std::string> pair(1, "one");
    std::vector<std::string> seen;
    auto a = pair.Subscripe([&](const ReactiveEvent<int, std::string>::Entry& e) {
        seen.push_back(std::to_string(e.arg1) + e.arg2);
    });
    pair.Notify(2, "two");
    pair.Notify(2, "two");
    EXPECT_EQ(seen, (std::vector<std::string>{"1one", "2two", "2two"}));

    ReactiveEvent<int, std::string, bool> triple(1, "one", true);
    std::vector<std::string> seen3;
    auto b = triple.Subscripe([&](const auto& e) {
        seen3.push_back(std::to_string(e.arg1) + e.arg2 + (e.arg3 ? "+" : "-"));
    });
    triple.Notify(2, "two", false);
    // The third notification comes after the handle has ended: the list stops at "2two-", yet the
    // event still stores "three".
    b->Dispose();
    triple.Notify(3, "three", true);
    EXPECT_EQ(seen3, (std::vector<std::string>{"1one+", "2two-"}));
    EXPECT_EQ(triple.Value().arg2, "three");
}

// ---- Events that carry an object ------------------------------------------------------------------

TEST(ReactiveEventCarryingAnObject, DoesNotKeepItAliveAfterTheNotification) {
    // A shared_ptr value is held only while Notify runs and is then reset to null, so an event
    // announcing an object does not prolong its life.
    ReactiveEvent<std::shared_ptr<int>> dead;
    std::vector<int> seen;
    auto sub = dead.SubscribeWithSkip([&](const std::shared_ptr<int>& unit) {
        seen.push_back(*unit);
        EXPECT_EQ(dead.Value(), unit) << "held while the notification runs";
    });
    auto unit = std::make_shared<int>(7);
    // The weak pointer observes without owning. After the local reference is reset, it can expire
    // only if the event has let go of its copy as well.
    const std::weak_ptr<int> watch = unit;
    dead.Notify(unit);
    unit.reset();
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(dead.Value(), nullptr);
    EXPECT_EQ(seen, (std::vector<int>{7}));

    std::vector<bool> replayed;
    auto late = dead.Subscribe([&](const std::shared_ptr<int>& v) { replayed.push_back(v != nullptr); });
    EXPECT_EQ(replayed, (std::vector<bool>{false})) << "the replay is of the current, empty value";
}

// The held object must be cleared on the way out of Notify even when an exception ends the round
// early. The pair shows the same clearing for an object among several values, with no subscriber
// present.
TEST(ReactiveEventCarryingAnObject, ReleasesItWhenASubscriberThrowsAndInTheMultiValueForms) {
    ReactiveEvent<std::shared_ptr<int>> dead;
    auto sub = dead.SubscribeWithSkip([](const std::shared_ptr<int>&) { throw std::runtime_error("boom"); });
    auto unit = std::make_shared<int>(1);
    EXPECT_THROW(dead.Notify(unit), std::runtime_error);
    EXPECT_EQ(dead.Value(), nullptr);

    ReactiveEvent<std::shared_ptr<int>, int> pair;
    pair.Notify(unit, 2);
    EXPECT_EQ(pair.Value().arg1, nullptr);
    // A count of 1 leaves the local variable as the sole owner, so neither the event whose
    // subscriber threw nor the pair still holds a reference.
    EXPECT_EQ(unit.use_count(), 1);

    ReactiveEvent<int> count;
    count.Notify(5);
    EXPECT_EQ(count.Value(), 5) << "values that are not objects are still held";
}

}  // namespace
