#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>
#include <typeinfo>

#include "platform/core/block_cache.h"

namespace platform {

struct TypeInfo;

/// Identity of a live engine object: slot index plus the slot's generation when it was issued.
/// Generation 0 never names anything, so a default handle is "none".
struct Handle {
    uint32_t index = 0;
    uint32_t generation = 0;

    explicit operator bool() const { return generation != 0; }
    friend bool operator==(Handle, Handle) = default;
};

/// Base of everything a handle can name (objects, transforms, components). Registers itself in the
/// process-wide handle table on construction and frees its slot on destruction, which makes every
/// handle to it read as none from then on.
class Object {
public:
    Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    // Scene objects and components come and go all through play (products, ships, money tiles): their
    // memory comes from the block cache, so a steady stream of them makes no heap block. Over-aligned
    // classes go to the heap as usual.
    static void* operator new(std::size_t size) { return BlockCache::Allocate(size); }
    static void operator delete(void* block, std::size_t size) noexcept { BlockCache::Release(block, size); }
    static void* operator new(std::size_t size, std::align_val_t alignment) {
        return ::operator new(size, alignment);
    }
    // The global sized forms are not declared by every compiler's default settings (clang leaves sized
    // deallocation off): the aligned form without the size frees the same block.
    static void operator delete(void* block, std::size_t, std::align_val_t alignment) noexcept {
        ::operator delete(block, alignment);
    }

    Handle GetHandle() const { return mHandle; }
    /// The object's own class, as registered for reflection.
    virtual const TypeInfo& GetType() const = 0;

private:
    Handle mHandle;
};

/// The table behind handles. Slots are reused with a bumped generation, so a stale handle never
/// resolves to a newer object that happens to sit at the same address or index.
class HandleTable {
public:
    static Handle Register(Object* object);
    static void Release(Handle handle);
    /// The live object the handle names, or null.
    static Object* Resolve(Handle handle);
    static size_t LiveCount();
};

namespace detail {
/// Stops the program with a message naming the class and the handle: a dead reference was dereferenced.
[[noreturn]] void DereferencedDeadRef(const std::type_info& type, Handle handle);
}  // namespace detail

/// Untyped part of Ref<T>, which reflection reads and rewrites when templates are cloned.
struct RefBase {
    Handle handle;

    Object* GetObject() const { return HandleTable::Resolve(handle); }
};

/// A checked reference to an engine object. Reads as none once its target has been destroyed. `->` and `*`
/// are for targets known to be alive and stop the program, in every build, when the target is gone; code
/// that may meet a dead target asks `Get()` and handles null. Hold these, never raw pointers, past a call.
template <class T>
class Ref : public RefBase {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {
        if (target) {
            if constexpr (std::is_base_of_v<Object, T>) {
                handle = target->GetHandle();
            } else {
                // Interfaces reach the handle through the object that implements them.
                if (auto* object = dynamic_cast<const Object*>(target))
                    handle = object->GetHandle();
            }
        }
    }
    template <class U>
    requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>) Ref(const Ref<U>& other)
        : Ref(other.Get()) {}

    /// The target, or null when it is gone.
    T* Get() const {
        Object* object = GetObject();
        if (!object)
            return nullptr;
        if constexpr (std::is_base_of_v<Object, T>) {
            return static_cast<T*>(object);
        } else {
            return dynamic_cast<T*>(object);
        }
    }
    /// The live target; stops the program when it is gone.
    T* operator->() const {
        T* target = Get();
        // A member call through null would be undefined in exactly the builds players run: a bug found
        // loudly everywhere beats one that only a debug build would show.
        if (!target) [[unlikely]]
            detail::DereferencedDeadRef(typeid(T), handle);
        return target;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool Alive() const { return Get() != nullptr; }
    void Reset() { handle = {}; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.handle == b.handle; }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }
};

/// Typed view of another reference; none when the target is not a T.
template <class T, class U>
Ref<T> RefCast(const Ref<U>& ref) {
    return Ref<T>(dynamic_cast<T*>(ref.Get()));
}

}  // namespace platform
