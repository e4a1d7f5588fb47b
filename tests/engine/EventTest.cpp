/*
 * Subscribes listeners and lambdas that log their calls to an event, raises it and compares the
 * log with the expected order. Many tests change the event from inside a raise and hold it to one
 * rule: a raise calls the entries present when it started, and a change shows in raises that start
 * later. The others cover delegate equality, targets that die, copied events and how long a
 * removed callable lives. Unguarded listeners are held by raw pointer, so they have to outlive the
 * raises that reach them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Event.h"

namespace {

// Several listeners write to one log through `calls`, which is what makes their order visible.
// `ev` is read only by OnRaiseAndLeave and may stay null for the other methods.
struct Listener {
    std::vector<std::string>* calls;
    std::string name;
    engine::Event<>* ev = nullptr;
    void OnRaise() { calls->push_back(name); }
    void OnRaiseAndLeave() {
        calls->push_back(name);
        ev->Remove(this, &Listener::OnRaiseAndLeave);
    }
    void OnThrow() {
        // Logged before the throw, so the log proves that this entry was reached.
        calls->push_back(name);
        throw std::runtime_error("boom");
    }
};

TEST(Event, RaiseCallsEntriesInSubscriptionOrder) {
    std::vector<std::string> calls;
    Listener a{&calls, "a"}, b{&calls, "b"};
    engine::Event<> ev;
    ev.Add(&a, &Listener::OnRaise);
    ev.Add(&b, &Listener::OnRaise);
    ev.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
}

TEST(Event, DuplicateSubscriptionIsCalledTwiceAndRemovedOneAtATime) {
    std::vector<std::string> calls;
    Listener a{&calls, "a"};
    engine::Event<> ev;
    ev.Add(&a, &Listener::OnRaise);
    ev.Add(&a, &Listener::OnRaise);
    ev.Invoke();
    EXPECT_EQ(calls.size(), 2u);
    ev.Remove(&a, &Listener::OnRaise);
    calls.clear();
    ev.Invoke();
    EXPECT_EQ(calls.size(), 1u);
}

TEST(Event, RemoveTakesTheLastEqualEntryAndIgnoresAbsentOnes) {
    std::vector<std::string> calls;
    Listener a{&calls, "a"}, b{&calls, "b"};
    engine::Event<> ev;
    ev.Add(&a, &Listener::OnRaise);
    ev.Add(&b, &Listener::OnRaise);
    ev.Add(&a, &Listener::OnRaise);
    // The list is a, b, a here. Taking the last a leaves a, b; taking the first would leave b, a
    // and fail the check below.
    ev.Remove(&a, &Listener::OnRaise);
    ev.Remove(&b, &Listener::OnThrow); // same object, other method: not equal
    ev.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
}

TEST(Event, SelfUnsubscribeDuringRaiseOnlyAffectsLaterRaises) {
    std::vector<std::string> calls;
    engine::Event<> ev;
    Listener a{&calls, "a", &ev}, b{&calls, "b", &ev};
    ev.Add(&a, &Listener::OnRaiseAndLeave);
    ev.Add(&b, &Listener::OnRaise);
    // a subscriber added during the raise is not called by that raise
    engine::Delegate<> late([&] { calls.push_back("late"); });
    // Runs in each raise, so the second raise adds late once more; that second entry would first
    // be called by a third raise.
    ev.Add(engine::Delegate<>([&] { ev.Add(late); }));
    ev.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
    calls.clear();
    ev.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"b", "late"}));
}

TEST(Event, ExceptionEndsTheRaiseForLaterEntries) {
    std::vector<std::string> calls;
    Listener a{&calls, "a"}, thrower{&calls, "t"}, b{&calls, "b"};
    engine::Event<> ev;
    ev.Add(&a, &Listener::OnRaise);
    ev.Add(&thrower, &Listener::OnThrow);
    ev.Add(&b, &Listener::OnRaise);
    // The exception passes through Invoke to the caller, and b, subscribed behind the thrower,
    // does not get its turn.
    EXPECT_THROW(ev.Invoke(), std::runtime_error);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "t"}));
}

TEST(Event, LambdaDelegatesAreEqualOnlyToTheirCopies) {
    int hits = 0;
    engine::Event<int> ev;
    engine::Delegate<int> d([&](int v) { hits += v; });
    // Same body and captures as d, but built separately, so it is not equal to d and `ev -= other`
    // leaves the entry in place.
    engine::Delegate<int> other([&](int v) { hits += v; });
    ev += d;
    ev -= other;
    ev.Invoke(2);
    EXPECT_EQ(hits, 2);
    ev -= d;
    ev.Invoke(5);
    EXPECT_EQ(hits, 2);
    EXPECT_FALSE(ev.HasSubscribers());
}

TEST(Event, AnEntryRemovedByAnotherDuringARaiseIsStillCalledByThatRaise) {
    std::vector<std::string> calls;
    engine::Event<> ev;
    Listener b{&calls, "b"};
    ev.Add(engine::Delegate<>([&] {
        calls.push_back("a");
        // b stands behind this entry and has not been called yet when it is removed. The raise
        // still reaches it, so removing a listener does not make it ready to be destroyed before
        // the raise ends.
        ev.Remove(&b, &Listener::OnRaise);
    }));
    ev.Add(&b, &Listener::OnRaise);
    ev.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
    calls.clear();
    ev.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"a"}));
}

TEST(Event, ARaiseFromInsideARaiseCallsTheEntriesPresentWhenItStarts) {
    std::vector<std::string> calls;
    engine::Event<> ev;
    bool nested = false;
    engine::Delegate<> late([&] { calls.push_back("late"); });
    ev.Add(engine::Delegate<>([&] {
        calls.push_back("outer");
        // std::exchange sets the flag and returns its old value, so only the first call goes on;
        // the nested one stops here, which ends the recursion.
        if (std::exchange(nested, true)) return;
        ev.Add(late);
        // This raise starts with late already in the list and calls it; the enclosing raise began
        // with one entry and finishes without it.
        ev.Invoke();
    }));
    ev.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"outer", "outer", "late"}));
}

// Changes made during raises, raise after raise, reuse the list an earlier raise held: each
// raise still sees the entries present when it started, also with a copy of the event that
// shares a list and a raise nested in another.
TEST(Event, ChangesDuringRaiseAfterRaiseReachOnlyLaterRaises) {
    std::vector<std::string> calls;
    engine::Event<> ev;
    Listener b{&calls, "b"};
    int raise = 0;
    std::vector<engine::Event<>> copies;
    ev.Add(engine::Delegate<>([&] {
        calls.push_back("a" + std::to_string(raise));
        // Even raises add b and odd ones remove it, so b is logged in raises 1, 3 and 5, the very
        // ones that take it off.
        if (raise % 2 == 0)
            ev.Add(&b, &Listener::OnRaise);
        else
            ev.Remove(&b, &Listener::OnRaise);
        // Raise 3 has just removed b, so the copy holds this lambda alone.
        if (raise == 3) copies.push_back(ev);
        if (raise == 4) {
            // Makes the nested raise number 5, which takes the odd branch and removes b again. The
            // loop's own increment then continues with 6.
            ++raise;
            ev.Invoke(); // nested: sees b, added by this raise
        }
    }));
    for (raise = 0; raise < 7; ++raise) ev.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"a0", "a1", "b", "a2", "a3", "b", "a4", "a5", "b", "a6"}));
    ASSERT_EQ(copies.size(), 1u);
    calls.clear();
    // The loop left `raise` at 7. The copied lambda still refers to `ev`, so its odd branch
    // removes b from the original and not from the copy being raised.
    copies[0].Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"a7"})) << "the copy has the entries it was made with";
    EXPECT_EQ(ev.Count(), 1u) << "the copy's raise took b off the original";
}

TEST(Event, ACallableRemovedDuringARaiseIsReleasedByTheNextRaise) {
    engine::Event<> ev;
    auto token = std::make_shared<int>(0);
    const std::weak_ptr<int> watch = token;
    // Once `token` is reset, only the captured pointer keeps the int alive, so `watch` expires
    // exactly when the last holder of this callable is gone.
    engine::Delegate<> holder([token] { ++*token; });
    token.reset();
    ev.Add(holder);
    ev.Add(engine::Delegate<>([&] { ev.Remove(holder); }));
    ev.Invoke();
    // Gives up the test's own hold on the callable, so that what still keeps it alive can only be
    // the event.
    holder = engine::Delegate<>();
    EXPECT_FALSE(watch.expired()) << "the list the raise held keeps it until the next raise";
    ev.Invoke();
    EXPECT_TRUE(watch.expired());
}

TEST(Event, ClearingDuringARaiseLetsThatRaiseFinishAndLaterOnesSeeOnlyNewEntries) {
    // As a button's one-shot listener does it: clear, subscribe again, in raise after raise
    // (from the second on, the event goes on with the list an earlier raise left).
    std::vector<std::string> calls;
    engine::Event<> ev;
    Listener b{&calls, "b"};
    int raise = 0;
    // Declared before it is assigned so that the lambda can name it and subscribe itself again.
    // The entries call through this variable, so it has to outlive them.
    std::function<void()> once;
    once = [&] {
        calls.push_back("once" + std::to_string(raise));
        // Removes the entry that is running right now, along with b. The current raise still
        // finishes its list, and the entries added below wait for the next one.
        ev.Clear();
        ev.Add(engine::Delegate<>([&] { once(); }));
        if (raise % 2 == 0) ev.Add(&b, &Listener::OnRaise);
    };
    ev.Add(engine::Delegate<>([&] { once(); }));
    ev.Add(&b, &Listener::OnRaise);
    for (raise = 0; raise < 5; ++raise) {
        SCOPED_TRACE(raise);
        calls.clear();
        ev.Invoke();
        // Every raise calls all it started with: b too, when the raise before added it.
        const bool withB = raise == 0 || (raise - 1) % 2 == 0;
        // Raise 0 finds the b added before the loop, raises 1 and 3 the one added by the raise
        // before; 2 and 4 log the lambda alone.
        EXPECT_EQ(calls, withB ? (std::vector<std::string>{"once" + std::to_string(raise), "b"})
                               : (std::vector<std::string>{"once" + std::to_string(raise)}));
        EXPECT_EQ(ev.Count(), raise % 2 == 0 ? 2u : 1u);
    }
    ev.Clear();
    EXPECT_EQ(ev.Count(), 0u);
    calls.clear();
    ev.Invoke();
    EXPECT_TRUE(calls.empty());
}

struct LivingTarget : engine::Object {
    int calls = 0;
    void Hit() { ++calls; }
};

// A guarded delegate calls its object while it lives and does nothing once it is gone, also
// from a raise that still holds it; it unsubscribes as the plain delegate of the same object.
TEST(Event, AGuardedDelegateCallsOnlyALivingObject) {
    engine::Event<> ev;
    auto target = std::make_unique<LivingTarget>();
    auto other = std::make_unique<LivingTarget>();
    ev.Add(engine::Delegate<>::Guarded(target.get(), &LivingTarget::Hit));
    // Destroys the first entry's object in the middle of the first raise, after that entry was
    // called. In later raises the pointer is already null and the reset does nothing.
    ev.Add(engine::Delegate<>([&] { target.reset(); }));
    ev.Add(engine::Delegate<>::Guarded(other.get(), &LivingTarget::Hit));
    ev.Invoke();
    EXPECT_EQ(target, nullptr);
    EXPECT_EQ(other->calls, 1);
    ev.Invoke(); // the first entry's object is gone: nothing happens
    EXPECT_EQ(other->calls, 2);
    ev.Remove(other.get(), &LivingTarget::Hit);
    ev.Invoke();
    EXPECT_EQ(other->calls, 2) << "removed by its plain delegate";
    // The dead target's entry and the lambda are left: losing its object silences an entry but
    // does not take it off the list.
    EXPECT_EQ(ev.Count(), 2u);
}

// Has no engine::Object base, so Guarded is also given a weak pointer that tells whether the
// object still lives.
struct SharedTarget {
    int calls = 0;
    void Hit() { ++calls; }
};

TEST(Event, ADelegateGuardedByASharedOwnerStopsWithIt) {
    engine::Event<> ev;
    auto target = std::make_shared<SharedTarget>();
    SharedTarget* raw = target.get();
    const engine::Delegate<> guarded =
        engine::Delegate<>::Guarded(std::weak_ptr<const void>(target), raw, &SharedTarget::Hit);
    ev.Add(guarded);
    ev.Invoke();
    EXPECT_EQ(target->calls, 1);
    // The test holds the only shared_ptr and the delegate just a weak one, so this destroys the
    // target and leaves `raw` dangling.
    target.reset();
    ev.Invoke(); // the sanitizer reports a call that reaches the freed target
    ev.Remove(guarded);
    EXPECT_EQ(ev.Count(), 0u);
}

TEST(Event, ACopyKeepsItsOwnEntries) {
    std::vector<std::string> calls;
    Listener a{&calls, "a"}, b{&calls, "b"};
    engine::Event<> original;
    original.Add(&a, &Listener::OnRaise);
    engine::Event<> copy = original;
    copy.Add(&b, &Listener::OnRaise);
    // Takes a from the original alone: its raise logs nothing, and the whole log comes from the
    // copy, which still has a and b.
    original.Remove(&a, &Listener::OnRaise);
    original.Invoke();
    copy.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(original.Count(), 0u);
    EXPECT_EQ(copy.Count(), 2u);
}

struct Reader {
    int value = 0;
    void Read(std::vector<int>* out) const { out->push_back(value); }
};
int g_freeCalls = 0;
void FreeFunction() { ++g_freeCalls; }

TEST(Event, ConstMemberAndFreeFunctionDelegatesCallAndCompareByIdentity) {
    const Reader first{1};
    const Reader second{2};
    std::vector<int> out;
    engine::Event<std::vector<int>*> ev;
    ev.Add(&first, &Reader::Read);
    ev.Add(&second, &Reader::Read);
    ev.Invoke(&out);
    // Both entries use the same method and differ only in the object, so the second raise adds
    // just the 2 of `second`.
    ev.Remove(&first, &Reader::Read);
    ev.Invoke(&out);
    EXPECT_EQ(out, (std::vector<int>{1, 2, 2}));

    engine::Event<> plain;
    plain += engine::Delegate<>(&FreeFunction);
    plain += engine::Delegate<>(&FreeFunction);
    plain.Invoke();
    plain -= engine::Delegate<>(&FreeFunction);
    plain.Invoke();
    // Two calls from the first raise and one from the second. Delegates made separately from one
    // function are equal, unlike those made from separate lambdas.
    EXPECT_EQ(g_freeCalls, 3);
}

// A delegate made for the subscription is moved into the list; one passed by name is copied
// and stays usable (and equal to the entry, so it unsubscribes it).
TEST(Event, ADelegateMadeForTheCallIsMovedInAndANamedOneCopied) {
    struct Counted {
        int* copies;
        int* calls;
        Counted(int* c, int* k) : copies(c), calls(k) {}
        Counted(const Counted& other) : copies(other.copies), calls(other.calls) { ++*copies; }
        // The copy constructor above suppresses the implicit move, so without this line a
        // temporary would be copied and the check for 0 copies would fail.
        Counted(Counted&&) noexcept = default;
        void operator()() const { ++*calls; }
    };
    int copies = 0;
    int calls = 0;
    engine::Event<> ev;
    ev.Add(engine::Delegate<>(Counted(&copies, &calls)));
    ev += engine::Delegate<>(Counted(&copies, &calls));
    EXPECT_EQ(copies, 0);
    const engine::Delegate<> named(Counted(&copies, &calls));
    ev.Add(named);
    // The one copy is the entry itself; building `named` moved its temporary in.
    EXPECT_EQ(copies, 1);
    ev.Invoke();
    EXPECT_EQ(calls, 3);
    ev.Remove(named);
    ev.Invoke();
    EXPECT_EQ(calls, 5);
    // Removing the entry does not touch the delegate the test holds, which can still be called.
    named();
    EXPECT_EQ(calls, 6);
}

TEST(Event, AnEmptyDelegateIsFalseAndThrowsWhenCalled) {
    const engine::Delegate<> empty;
    EXPECT_FALSE(empty);
    EXPECT_THROW(empty(), std::bad_function_call);
    EXPECT_TRUE(engine::Delegate<>([] {}));
    // An empty std::function makes the delegate false even when it is built with Keyed.
    EXPECT_FALSE(engine::Delegate<>::Keyed(nullptr, 1, std::function<void()>()));
}

} // namespace
