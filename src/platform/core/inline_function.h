#pragma once

#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace platform {

template <class Signature, size_t Capacity = 48>
class InlineFunction;

namespace detail {
template <class F>
inline constexpr bool kIsStdFunction = false;
template <class Signature>
inline constexpr bool kIsStdFunction<std::function<Signature>> = true;
}  // namespace detail

/// A move-only callable that keeps what it wraps inside itself when that fits in `Capacity` bytes (and
/// moves without throwing), so that work started every frame (a tween's getter, setter and callbacks)
/// makes no heap block. Larger callables still work: they go to the heap, as a std::function's would.
/// Empty when default-made, made from nullptr, or made from an empty std::function or null function
/// pointer; calling an empty one is a programmer error (it throws std::bad_function_call).
template <class R, class... Args, size_t Capacity>
class InlineFunction<R(Args...), Capacity> {
public:
    InlineFunction() noexcept = default;
    InlineFunction(std::nullptr_t) noexcept {}

    template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, InlineFunction> &&
             std::is_invocable_r_v<R, std::decay_t<F>&, Args...>) InlineFunction(F&& callable) {
        using Stored = std::decay_t<F>;
        if (IsEmpty(callable)) {
            return;
        }
        if constexpr (kFitsInline<Stored>) {
            ::new (static_cast<void*>(mStorage)) Stored(std::forward<F>(callable));
            mOps = &kInlineOps<Stored>;
        } else {
            *reinterpret_cast<Stored**>(mStorage) = new Stored(std::forward<F>(callable));
            mOps = &kHeapOps<Stored>;
        }
    }

    InlineFunction(InlineFunction&& other) noexcept { TakeFrom(other); }
    InlineFunction& operator=(InlineFunction&& other) noexcept {
        if (this != &other) {
            Reset();
            TakeFrom(other);
        }
        return *this;
    }
    InlineFunction& operator=(std::nullptr_t) noexcept {
        Reset();
        return *this;
    }
    InlineFunction(const InlineFunction&) = delete;
    InlineFunction& operator=(const InlineFunction&) = delete;
    ~InlineFunction() { Reset(); }

    explicit operator bool() const noexcept { return mOps != nullptr; }

    R operator()(Args... args) const {
        if (!mOps) {
            throw std::bad_function_call();
        }
        return mOps->call(const_cast<std::byte*>(mStorage), std::forward<Args>(args)...);
    }

    /// Whether a callable of type F is kept inside (no heap block).
    template <class F>
    static constexpr bool kFitsInline =
        sizeof(F) <= Capacity &&
        alignof(F) <= alignof(std::max_align_t) && std::is_nothrow_move_constructible_v<F>;

private:
    struct Ops {
        R (*call)(std::byte* storage, Args&&... args);
        // Moves the callable from `from` into the empty `to` and ends it in `from`.
        void (*relocate)(std::byte* from, std::byte* to) noexcept;
        void (*destroy)(std::byte* storage) noexcept;
    };

    template <class F>
    static bool IsEmpty(const F& callable) {
        if constexpr (std::is_pointer_v<F> || std::is_member_pointer_v<F>) {
            return callable == nullptr;
        } else if constexpr (detail::kIsStdFunction<F>) {
            return !callable;
        } else {
            return false;
        }
    }

    template <class F>
    static constexpr Ops kInlineOps{
        [](std::byte* storage, Args&&... args) -> R {
            return std::invoke(*std::launder(reinterpret_cast<F*>(storage)), std::forward<Args>(args)...);
        },
        [](std::byte* from, std::byte* to) noexcept {
            F* source = std::launder(reinterpret_cast<F*>(from));
            ::new (static_cast<void*>(to)) F(std::move(*source));
            source->~F();
        },
        [](std::byte* storage) noexcept { std::launder(reinterpret_cast<F*>(storage))->~F(); },
    };

    template <class F>
    static constexpr Ops kHeapOps{
        [](std::byte* storage, Args&&... args) -> R {
            return std::invoke(**reinterpret_cast<F**>(storage), std::forward<Args>(args)...);
        },
        [](std::byte* from, std::byte* to) noexcept {
            *reinterpret_cast<F**>(to) = *reinterpret_cast<F**>(from);
        },
        [](std::byte* storage) noexcept { delete *reinterpret_cast<F**>(storage); },
    };

    void TakeFrom(InlineFunction& other) noexcept {
        if (other.mOps) {
            other.mOps->relocate(other.mStorage, mStorage);
            mOps = other.mOps;
            other.mOps = nullptr;
        }
    }
    void Reset() noexcept {
        if (const Ops* ops = std::exchange(mOps, nullptr)) {
            ops->destroy(mStorage);
        }
    }

    alignas(std::max_align_t) std::byte mStorage[Capacity < sizeof(void*) ? sizeof(void*) : Capacity];
    const Ops* mOps = nullptr;
};

}  // namespace platform
