#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Event.h"

namespace {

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
    EXPECT_THROW(ev.Invoke(), std::runtime_error);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "t"}));
}

TEST(Event, LambdaDelegatesAreEqualOnlyToTheirCopies) {
    int hits = 0;
    engine::Event<int> ev;
    engine::Delegate<int> d([&](int v) { hits += v; });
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
        if (std::exchange(nested, true)) return;
        ev.Add(late);
        ev.Invoke();
    }));
    ev.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"outer", "outer", "late"}));
}

TEST(Event, ACopyKeepsItsOwnEntries) {
    std::vector<std::string> calls;
    Listener a{&calls, "a"}, b{&calls, "b"};
    engine::Event<> original;
    original.Add(&a, &Listener::OnRaise);
    engine::Event<> copy = original;
    copy.Add(&b, &Listener::OnRaise);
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
    ev.Remove(&first, &Reader::Read);
    ev.Invoke(&out);
    EXPECT_EQ(out, (std::vector<int>{1, 2, 2}));

    engine::Event<> plain;
    plain += engine::Delegate<>(&FreeFunction);
    plain += engine::Delegate<>(&FreeFunction);
    plain.Invoke();
    plain -= engine::Delegate<>(&FreeFunction);
    plain.Invoke();
    EXPECT_EQ(g_freeCalls, 3);
}

TEST(Event, AnEmptyDelegateIsFalseAndThrowsWhenCalled) {
    const engine::Delegate<> empty;
    EXPECT_FALSE(empty);
    EXPECT_THROW(empty(), std::bad_function_call);
    EXPECT_TRUE(engine::Delegate<>([] {}));
    EXPECT_FALSE(engine::Delegate<>::Keyed(nullptr, 1, std::function<void()>()));
}

} // namespace
