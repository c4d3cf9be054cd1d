#pragma once

#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>

#include <fmt/core.h>

#include "platform/testing/temp_dir.h"

namespace platform::testing {

/// Runs `sql` on the database at `path` with plain SQLite, the way another program or a hand edit would.
inline void ExecSql(const std::filesystem::path& path, const std::string& sql) {
    sqlite3* db = nullptr;
    int code = sqlite3_open(path.c_str(), &db);
    char* error = nullptr;
    if (code == SQLITE_OK) {
        code = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    }
    const std::string message = error ? error : sqlite3_errmsg(db);
    sqlite3_free(error);
    sqlite3_close(db);
    if (code != SQLITE_OK) {
        throw std::runtime_error(fmt::format("'{}' on {}: {}", sql, path.string(), message));
    }
}

}  // namespace platform::testing

#include <ostream>
#include <variant>

#include "platform/store/pref_entry.h"
#include "platform/store/preferences_store.h"

namespace platform {

/// Lets failing expectations print entries readably.
inline void PrintTo(const PrefEntry& entry, std::ostream* out) {
    *out << '"' << entry.key << "\" = ";
    std::visit([out](const auto& value) { *out << value; }, entry.value);
    *out << " (" << KindName(entry.Kind()) << ')';
}

}  // namespace platform

namespace platform::testing {

/// Stores `value` under `key` with the setter of its kind.
inline void Write(PreferencesStore& store, std::string_view key, const PrefValue& value) {
    if (const auto* number = std::get_if<int32_t>(&value)) {
        store.SetInt(key, *number);
    } else if (const auto* real = std::get_if<float>(&value)) {
        store.SetFloat(key, *real);
    } else {
        store.SetString(key, std::get<std::string>(value));
    }
}

}  // namespace platform::testing
