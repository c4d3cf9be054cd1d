#pragma once

#include <utility>
#include <vector>

namespace platform {

/// Working lists lent out and taken back, so that work done again and again (instantiating, destroying,
/// activating objects) reuses the lists' memory instead of growing new ones each time. A loan may be taken
/// while another is out, as hooks run in the middle of such work start more of it; the pool then lends
/// another list. Not shared between threads.
template <class T>
class VectorPool {
public:
    /// An empty list for the loan's lifetime; given back, emptied, when the loan ends.
    class Loan {
    public:
        explicit Loan(VectorPool& pool) : mPool(&pool) {
            if (!pool.mFree.empty()) {
                mList = std::move(pool.mFree.back());
                pool.mFree.pop_back();
            }
        }
        ~Loan() {
            mList.clear();
            // A pool that cannot grow its free list lets this list go instead.
            try {
                mPool->mFree.push_back(std::move(mList));
            } catch (...) {
            }
        }
        Loan(const Loan&) = delete;
        Loan& operator=(const Loan&) = delete;

        std::vector<T>& operator*() { return mList; }
        std::vector<T>* operator->() { return &mList; }

    private:
        VectorPool* mPool;
        std::vector<T> mList;
    };

    Loan Borrow() { return Loan(*this); }
    /// Lists waiting to be lent.
    size_t FreeCount() const { return mFree.size(); }

private:
    std::vector<std::vector<T>> mFree;
};

}  // namespace platform
