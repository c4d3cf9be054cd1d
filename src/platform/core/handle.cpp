#include "platform/core/handle.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <cxxabi.h>

namespace platform {
namespace {

struct Slot {
    Object* object = nullptr;
    uint32_t generation = 0;
};

struct Table {
    std::vector<Slot> slots;
    std::vector<uint32_t> freeSlots;
    size_t live = 0;
};

// Handles outlive worlds and processes (a test may keep one past a restart), so the table is never
// torn down with them; it is process-lifetime state of the program itself, not of the game.
Table& TheTable() {
    static Table table;
    return table;
}

// The readable class name; the mangled one when the runtime cannot demangle it.
std::string ReadableName(const std::type_info& type) {
    int status = 0;
    const std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    return status == 0 && demangled ? demangled.get() : type.name();
}

}  // namespace

void detail::DereferencedDeadRef(const std::type_info& type, Handle handle) {
    std::fprintf(stderr,
                 "dereferenced a dead Ref<%s> (handle %u:%u): its target was destroyed; code that may meet a "
                 "destroyed target asks Get() and handles null\n",
                 ReadableName(type).c_str(), handle.index, handle.generation);
    std::fflush(stderr);
    std::abort();
}

Object::Object() : mHandle(HandleTable::Register(this)) {}

Object::~Object() {
    HandleTable::Release(mHandle);
}

Handle HandleTable::Register(Object* object) {
    Table& table = TheTable();
    uint32_t index;
    if (!table.freeSlots.empty()) {
        index = table.freeSlots.back();
        table.freeSlots.pop_back();
    } else {
        index = static_cast<uint32_t>(table.slots.size());
        table.slots.push_back({});
    }
    Slot& slot = table.slots[index];
    slot.object = object;
    // Skip 0 on wrap-around: it means "none".
    if (++slot.generation == 0)
        slot.generation = 1;
    ++table.live;
    return {index, slot.generation};
}

void HandleTable::Release(Handle handle) {
    Table& table = TheTable();
    if (!handle || handle.index >= table.slots.size())
        return;
    Slot& slot = table.slots[handle.index];
    if (slot.generation != handle.generation || !slot.object)
        return;
    slot.object = nullptr;
    table.freeSlots.push_back(handle.index);
    --table.live;
}

Object* HandleTable::Resolve(Handle handle) {
    const Table& table = TheTable();
    if (!handle || handle.index >= table.slots.size())
        return nullptr;
    const Slot& slot = table.slots[handle.index];
    return slot.generation == handle.generation ? slot.object : nullptr;
}

size_t HandleTable::LiveCount() {
    return TheTable().live;
}

}  // namespace platform
