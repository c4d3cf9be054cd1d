/*
 * Checks that a list returned to the pool is lent again empty but with its memory, and that
 * overlapping loans get separate lists.
 */
#include <gtest/gtest.h>

#include "platform/core/vector_pool.h"

namespace platform {
namespace {

TEST(VectorPool, AListGivenBackIsLentAgainEmptyWithItsMemory) {
    VectorPool<int> pool;
    const int* storage = nullptr;
    {
        auto loan = pool.Borrow();
        loan->assign(100, 7);
        storage = loan->data();
    }
    EXPECT_EQ(pool.FreeCount(), 1u);
    auto again = pool.Borrow();
    EXPECT_TRUE(again->empty());
    EXPECT_GE(again->capacity(), 100u);
    // Moving a vector hands over its buffer, so the same address shows that nothing was allocated
    // anew.
    EXPECT_EQ(again->data(), storage);
    EXPECT_EQ(pool.FreeCount(), 0u);
}

TEST(VectorPool, LoansTakenWhileAnotherIsOutGetListsOfTheirOwn) {
    VectorPool<int> pool;
    {
        auto outer = pool.Borrow();
        outer->push_back(1);
        {
            auto inner = pool.Borrow();
            EXPECT_TRUE(inner->empty());
            inner->push_back(2);
            // Compares the addresses of the lists themselves, not their contents.
            EXPECT_NE(&*inner, &*outer);
        }
        EXPECT_EQ(*outer, std::vector<int>{1}) << "the inner loan did not touch the outer list";
    }
    EXPECT_EQ(pool.FreeCount(), 2u);
}

}  // namespace
}  // namespace platform
