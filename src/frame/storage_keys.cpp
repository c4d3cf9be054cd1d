/*
 * Composes storage keys as plain text: a name is chained onto its scope's key, and fixed prefixes
 * or suffixes mark which value is meant. Child and WithSuffix do the shared joining. Nothing here
 * touches the store or checks its input, so an empty part still leaves its separator or suffix in
 * the key.
 */
#include "frame/storage_keys.h"

#include "frame/storage_scope.h"

std::string StorageKeys::Scoped(const StorageScope* scope, std::string_view name) {
    return scope ? Child(scope->StorageKey(), name) : std::string(name);
}

std::string StorageKeys::Child(std::string_view scopeKey, std::string_view name) {
    std::string key(scopeKey);
    key.append(kSeparator).append(name);
    return key;
}

std::string StorageKeys::WithSuffix(std::string_view key, std::string_view suffix) {
    std::string composed(key);
    composed.append(suffix);
    return composed;
}

std::string StorageKeys::PaymentPointName(std::string_view siteName) {
    return WithSuffix(siteName, kPaymentPointSuffix);
}

std::string StorageKeys::RemainingMoney(std::string_view paymentPointKey) {
    return WithSuffix(paymentPointKey, kMoneySuffix);
}

// The suffix goes on after scoping: site "Dock" in a scope keyed "Bay" gives "Bay_Dock_focused",
// without a scope "Dock_focused".
std::string StorageKeys::Focused(const StorageScope* scope, std::string_view siteName) {
    return WithSuffix(Scoped(scope, siteName), kFocusedSuffix);
}

std::string StorageKeys::MoneyStackTotal(std::string_view stackKey) {
    std::string key(kMoneyStackPrefix);
    key.append(stackKey).append(kMoneyStackSuffix);
    return key;
}

std::string StorageKeys::Unlock(std::string_view padKey) {
    return WithSuffix(padKey, kUnlockSuffix);
}

std::string StorageKeys::ZoneWritten(std::string_view zoneName) {
    std::string key(kZonePrefix);
    key.append(zoneName).append(kZoneWrittenSuffix);
    return key;
}

std::string StorageKeys::SmallTankVolume(std::string_view machineName) {
    std::string key(kSmallTankPrefix);
    key.append(machineName).append(kSmallTankSuffix);
    return key;
}

// Layout key "Shelf" with name "Left" gives "Sequencer_Shelf_Left".
std::string StorageKeys::SequencerCount(std::string_view layoutKey, std::string_view uniqueName) {
    std::string key(kSequencerPrefix);
    key.append(Child(layoutKey, uniqueName));
    return key;
}
