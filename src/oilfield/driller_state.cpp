/*
 * Reads and writes one driller's record as text in the preferences store. Load gives either a
 * fully accepted record or plain defaults, and SetData writes the whole struct back under a key
 * the caller keeps between saves.
 */
#include "oilfield/driller_state.h"

#include <cmath>

#include <fmt/format.h>

#include "frame/storage_keys.h"
#include "platform/json/json_record.h"
#include "platform/scene/component.h"
#include "platform/scene/process.h"

using namespace platform;

namespace {

// One NaN or infinity rejects the whole record, before it can spread through positions and oil
// sums.
bool Finite(const DrillerState& state) {
    return std::isfinite(state.position.x) && std::isfinite(state.position.y) &&
           std::isfinite(state.position.z) && std::isfinite(state.oilAmount) &&
           std::isfinite(state.initialAmount);
}

}  // namespace

std::string DrillerState::RecordKey(const std::string& key) {
    return StorageKeys::WithSuffix(key, StorageKeys::kDrillerSuffix);
}

DrillerState DrillerState::Load(const Component& owner, const std::string& key) {
    DrillerState state;
    state.storageKey = key;
    Process* process = owner.GetProcess();
    if (!process)
        return state;
    const std::string recordKey = RecordKey(key);
    if (!process->Prefs().HasKey(recordKey))
        return state;
    // Parsing goes into a separate object, so a record that fails halfway leaves no mixed values
    // in the defaults returned.
    DrillerState read;
    std::string error;
    const std::string text = process->Prefs().GetString(recordKey);
    if (!ReadRecord(text, read, &error) || !Finite(read)) {
        owner.GetLog().Error(
            fmt::format("[TARN] stored driller record '{}' is unreadable ({}); it counts as "
                        "absent",
                        recordKey, error.empty() ? "a value is not finite" : error));
        return state;
    }
    // Replaces whatever key the text held, so later saves go back to the record that was asked
    // for.
    read.storageKey = key;
    return read;
}

void DrillerState::SetData(const Component& owner, KeptRecordKey& kept) const {
    Process* process = owner.GetProcess();
    if (!process)
        return;
    if (kept.key.empty() || kept.of != storageKey) {
        kept.key = RecordKey(storageKey);
        kept.of = storageKey;
    }
    StoreRecord(*process, kept.key, *this);
}
