/*
 * Tests a move-only callable wrapper that keeps small callables within its own bytes and puts
 * larger ones on the heap. Where a callable lives is found by letting it return its own address;
 * how long it lives is read from the use count of a shared pointer it captured. The remaining
 * tests cover argument passing and the ways to end up empty.
 */
#include <array>
#include <functional>
#include <memory>
#include <utility>

#include <gtest/gtest.h>

#include "platform/core/inline_function.h"

namespace platform {
namespace {

// Answers where it lives, so a test can tell inside storage from a heap block.
template <size_t Size>
struct Locator {
    // Sets the callable's size, which decides between the two kinds of storage: 24 bytes fit a
    // capacity of 32, 200 do not.
    std::array<char, Size> payload{};
    const void* operator()() const { return this; }
};

template <class F>
bool LivesInside(const F& function, const void* where) {
    // Compares against the wrapper's own byte range, end excluded, so an address just past the
    // object counts as outside.
    const auto* begin = reinterpret_cast<const char*>(&function);
    const auto* at = static_cast<const char*>(where);
    return at >= begin && at < begin + sizeof(function);
}

TEST(InlineFunction, KeepsASmallCallableInsideAndALargeOneOnTheHeap) {
    InlineFunction<const void*(), 32> small = Locator<24>{};
    EXPECT_TRUE(LivesInside(small, small()));
    InlineFunction<const void*(), 32> large = Locator<200>{};
    EXPECT_FALSE(LivesInside(large, large()));

    // Moving carries each along: the small one into the new storage, the large one's block as it is.
    const void* block = large();
    // The block's address was noted before this move. A heap-held callable must answer with that
    // address afterwards, while the small one has to be rebuilt inside its new owner.
    InlineFunction<const void*(), 32> movedSmall = std::move(small);
    InlineFunction<const void*(), 32> movedLarge = std::move(large);
    EXPECT_TRUE(LivesInside(movedSmall, movedSmall()));
    EXPECT_EQ(movedLarge(), block);
    EXPECT_FALSE(small);
    EXPECT_FALSE(large);
}

TEST(InlineFunction, PassesArgumentsAndReturnsResults) {
    int calls = 0;
    InlineFunction<int(int, const int&)> add = [&calls](int a, const int& b) {
        ++calls;
        return a + b;
    };
    EXPECT_EQ(add(2, 40), 42);
    // A unique_ptr cannot be copied, so this compiles only if the wrapper moves its arguments
    // along. The earlier add left calls at 1, and 10 more makes 11.
    InlineFunction<void(std::unique_ptr<int>)> sink = [&calls](std::unique_ptr<int> value) {
        calls += *value;
    };
    sink(std::make_unique<int>(10));
    EXPECT_EQ(calls, 11);
}

TEST(InlineFunction, EndsWhatItHoldsExactlyOnce) {
    const auto alive = std::make_shared<int>(0);
    {
        InlineFunction<void()> first = [alive] {};
        EXPECT_EQ(alive.use_count(), 2);
        InlineFunction<void()> second = std::move(first);
        EXPECT_EQ(alive.use_count(), 2) << "a move takes the capture over, it does not copy it";
        // Assigning nullptr must destroy the capture at once, not when the wrapper dies.
        second = nullptr;
        EXPECT_EQ(alive.use_count(), 1);
        second = [alive] {};
        // The array pushes this callable onto the heap. The owners are now alive, second and
        // third; the move assignment below drops third's old capture and takes over second's,
        // leaving two.
        InlineFunction<void()> third = [alive, big = std::array<char, 100>{}] { (void)big; };
        EXPECT_EQ(alive.use_count(), 3);
        third = std::move(second);
        EXPECT_EQ(alive.use_count(), 2) << "the heap-held callable was ended when replaced";
    }
    EXPECT_EQ(alive.use_count(), 1);
}

TEST(InlineFunction, IsEmptyWhenMadeFromNothing) {
    // Both sources are themselves empty. Wrapping them as ordinary callables would make the
    // wrapper test true and hide that there is nothing to call.
    const std::function<void()> emptyFunction;
    void (*nullPointer)() = nullptr;
    const InlineFunction<void()> cases[] = {InlineFunction<void()>(), InlineFunction<void()>(nullptr),
                                            InlineFunction<void()>(emptyFunction),
                                            InlineFunction<void()>(nullPointer)};
    for (const auto& function : cases) {
        EXPECT_FALSE(function);
        EXPECT_THROW(function(), std::bad_function_call);
    }
    int calls = 0;
    const InlineFunction<void()> wrapped = std::function<void()>([&calls] { ++calls; });
    ASSERT_TRUE(wrapped);
    wrapped();
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace platform
