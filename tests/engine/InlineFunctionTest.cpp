/*
 * Takes a function wrapper through construction, copy, move, assignment and clearing, and reads a
 * shared_ptr's use count to see how many callables are alive after each step. The typed suite
 * repeats the same steps for a small and a large callable. The plain tests cover empty sources,
 * arguments, state kept between calls and a callable that clears its own holder while being
 * destroyed.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "engine/base/InlineFunction.h"

namespace {

using engine::InlineFunction;

// A callable that counts its live copies through a shared counter and carries `Pad` bytes,
// so the same checks run on one kept inside the function and on one that goes to the heap.
template <std::size_t Pad>
struct Counted {
    // Each live callable holds one reference and the test one more, so a use count of 3 means two
    // callables.
    std::shared_ptr<int> calls;
    std::array<char, Pad> pad{};
    int operator()(int add) const { return *calls += add; }
};

template <class T>
class InlineFunctionStorageTest : public ::testing::Test {};
using Storages = ::testing::Types<Counted<8>, Counted<200>>;
TYPED_TEST_SUITE(InlineFunctionStorageTest, Storages);

TYPED_TEST(InlineFunctionStorageTest, CopiesMovesAndDestroysTheCallableOnce) {
    auto calls = std::make_shared<int>(0);
    {
        InlineFunction<int(int)> f(TypeParam{calls});
        EXPECT_EQ(calls.use_count(), 2);
        // Copies share one total, so the results run on: 2, 5, 6 and finally 10.
        EXPECT_EQ(f(2), 2);

        InlineFunction<int(int)> copy(f);
        EXPECT_EQ(calls.use_count(), 3);
        EXPECT_EQ(copy(3), 5);

        InlineFunction<int(int)> moved(std::move(f));
        EXPECT_FALSE(f);
        EXPECT_EQ(calls.use_count(), 3);
        EXPECT_EQ(moved(1), 6);

        copy = moved;
        // The callable that `copy` held is destroyed as the new one arrives, so the count does not
        // rise.
        EXPECT_EQ(calls.use_count(), 3);
        copy = std::move(moved);
        EXPECT_FALSE(moved);
        EXPECT_EQ(calls.use_count(), 2);

        copy = nullptr;
        EXPECT_FALSE(copy);
        EXPECT_EQ(calls.use_count(), 1);

        copy = TypeParam{calls};
        copy = copy; // self-assignment keeps it
        EXPECT_EQ(copy(4), 10);
    }
    EXPECT_EQ(calls.use_count(), 1);
}

int Twice(int value) { return value * 2; }

TEST(InlineFunctionTest, EmptySourcesGiveAnEmptyFunctionThatThrowsWhenCalled) {
    int (*none)(int) = nullptr;
    const InlineFunction<int(int)> cases[] = {{}, nullptr, none, std::function<int(int)>()};
    for (const auto& f : cases) {
        EXPECT_FALSE(f);
        EXPECT_THROW(f(1), std::bad_function_call);
    }
}

TEST(InlineFunctionTest, CallsFunctionsStdFunctionsAndMutableLambdasWithTheirArguments) {
    EXPECT_EQ(InlineFunction<int(int)>(&Twice)(4), 8);
    EXPECT_EQ(InlineFunction<int(int)>(std::function<int(int)>(&Twice))(5), 10);

    int total = 0;
    InlineFunction<void(const std::string&)> sink = [&total, seen = 0](const std::string& text) mutable {
        total += static_cast<int>(text.size()) + ++seen;
    };
    // `seen` lives in the stored lambda and goes on from 1 to 2: 3 + 1, then 2 + 2.
    sink("abc");
    sink("de");
    EXPECT_EQ(total, 3 + 1 + 2 + 2);
}

TEST(InlineFunctionTest, AFunctionClearedFromItsOwnCallableDestructorIsLeftEmpty) {
    // The callable's destructor reaches back into the function that holds it.
    struct ClearsOwner {
        InlineFunction<void()>* owner;
        std::shared_ptr<int> alive;
        void operator()() const {}
        ~ClearsOwner() {
            // The declared destructor suppresses the implicit move, so handing this to f makes
            // copies. A temporary one sees a count above 1 and leaves f alone; the last one,
            // inside f, clears f again while `f = nullptr` is still running.
            if (owner != nullptr && alive && alive.use_count() == 1) *owner = nullptr;
        }
    };
    InlineFunction<void()> f;
    f = ClearsOwner{&f, std::make_shared<int>(0)};
    f = nullptr;
    EXPECT_FALSE(f);
}

} // namespace
