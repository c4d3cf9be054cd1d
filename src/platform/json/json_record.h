#pragma once

#include <string>
#include <string_view>

#include "platform/scene/reflection/type_info.h"
// Where TypeOf<R>() learns what kind of class R is; the templates below need it.
#include "platform/scene/component.h"

namespace platform {

class AssetRegistry;
class Process;

/// Compact JSON text of a record for the preferences store: members named as its fields (public and
/// authored private) in declaration order, inherited first; lists as arrays; floats in their shortest form,
/// non-finite ones as 0. A reference becomes {"instanceID": N}, N being the asset's index in `assets`
/// (AssetRegistry::IndexOf), or -1 when it names no asset there.
std::string WriteRecord(const TypeInfo& type, const void* record, const AssetRegistry* assets = nullptr);

/// WriteRecord into `text`, replacing what it held but keeping its capacity, so that a record written
/// again and again through one buffer allocates nothing once the buffer has grown.
void WriteRecordInto(std::string& text, const TypeInfo& type, const void* record,
                     const AssetRegistry* assets = nullptr);

/// Writes the record's text (as WriteRecord) under `key` in the process's preferences, through a buffer
/// the process keeps: how a record saved every time it changes is saved.
void StoreRecord(Process& process, std::string_view key, const TypeInfo& type, const void* record,
                 const AssetRegistry* assets = nullptr);

/// Reads JSON text into a record without ever throwing. Missing members keep their current values; members
/// this build does not know are skipped; references are ignored. Returns false with one message naming the
/// JSON path and what was expected in `error` when the text is not valid JSON, is nested too deeply, or a
/// member is of the wrong kind, null or out of range; such a member keeps its current value while the
/// others are still read. Invalid text changes nothing.
bool ReadRecord(std::string_view text, const TypeInfo& type, void* record, std::string* error = nullptr);

/// WriteRecord for a registered record type R.
template <class R>
std::string WriteRecord(const R& record, const AssetRegistry* assets = nullptr) {
    return WriteRecord(TypeOf<R>(), &record, assets);
}

/// StoreRecord for a registered record type R.
template <class R>
void StoreRecord(Process& process, std::string_view key, const R& record,
                 const AssetRegistry* assets = nullptr) {
    StoreRecord(process, key, TypeOf<R>(), &record, assets);
}

/// ReadRecord for a registered record type R.
template <class R>
bool ReadRecord(std::string_view text, R& record, std::string* error = nullptr) {
    return ReadRecord(text, TypeOf<R>(), &record, error);
}

}  // namespace platform
