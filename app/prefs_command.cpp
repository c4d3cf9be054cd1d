/*
 * Carries out one action on a store file: finds the path, opens the store where needed, then reads
 * or edits it. Reading actions print and return from within the switch, while edits leave it for a
 * shared commit. Commit errors arrive through a handler, not a return value. A null store stands
 * for a file that is not there, which the reading actions treat as an empty one.
 */
#include "app/prefs_command.h"

#include <memory>
#include <system_error>

#include <fmt/format.h>

#include "app/exit_code.h"
#include "app/json_text.h"
#include "platform/store/sqlite_store.h"

namespace app {

namespace {

// Differs from PrefValueText in quoting text and in keeping whole floats real: 2.0f is "2.0" here
// and "2" there.
std::string PrefValueJson(const platform::PrefValue& value) {
    if (const auto* integer = std::get_if<int32_t>(&value))
        return fmt::format("{}", *integer);
    if (const auto* real = std::get_if<float>(&value))
        return JsonReal(*real);
    return JsonString(std::get<std::string>(value));
}

bool Reads(PrefsAction action) {
    return action == PrefsAction::Get || action == PrefsAction::List;
}

}  // namespace

std::string PrefValueText(const platform::PrefValue& value) {
    if (const auto* integer = std::get_if<int32_t>(&value))
        return fmt::format("{}", *integer);
    if (const auto* real = std::get_if<float>(&value))
        return ShortestDecimal(*real);
    return std::get<std::string>(value);
}

int RunPrefs(const PrefsOptions& options, ProgramContext& context) {
    const auto path = options.store ? options.store : DefaultStorePath(context.environment);
    if (!path) {
        context.err
            << "oilport: no --store given, and neither XDG_DATA_HOME nor HOME says where the default one "
               "lives\n";
        return kExitUsage;
    }

    // Looking at, or removing from, a store that does not exist must not create one.
    std::error_code ignored;
    std::unique_ptr<platform::SqliteStore> store;
    // Set may go on without a file, as it is the one action allowed to create it. Given an error
    // code, exists() returns false on failure instead of throwing.
    if (std::filesystem::exists(*path, ignored) || options.action == PrefsAction::Set) {
        try {
            store = platform::SqliteStore::Open(*path);
        } catch (const std::exception& failure) {
            context.err << "oilport: " << failure.what() << '\n';
            return kExitBadData;
        }
    } else if (!Reads(options.action)) {
        // Delete and Clear have nothing to remove, so they succeed. Past this point every editing
        // action has gone through Open, which is why the cases below use the store without a null
        // check.
        return kExitOk;
    }
    // The handler overwrites this text, so the last message it receives is the one printed.
    std::string commitError;
    if (store)
        store->SetErrorHandler([&](const std::string& message) { commitError = message; });

    switch (options.action) {
        case PrefsAction::Get: {
            const auto entry = store ? store->Find(options.key) : std::nullopt;
            // A missing key and a missing store give the same exit code, and nothing is printed.
            if (!entry)
                return kExitMissingKey;
            context.out << PrefValueText(entry->value) << '\n';
            return kExitOk;
        }
        case PrefsAction::List: {
            const auto entries = store ? store->List() : std::vector<platform::PrefEntry>{};
            if (options.json) {
                // An empty or missing store still gives a valid object, "{}".
                std::string text = "{";
                for (size_t i = 0; i < entries.size(); ++i) {
                    text += fmt::format("{}{}: {}", i == 0 ? "" : ", ", JsonString(entries[i].key),
                                        PrefValueJson(entries[i].value));
                }
                context.out << text << "}\n";
            } else {
                for (const platform::PrefEntry& entry : entries) {
                    context.out << entry.key << '\t' << platform::KindName(entry.Kind()) << '\t'
                                << PrefValueText(entry.value) << '\n';
                }
            }
            return kExitOk;
        }
        case PrefsAction::Set:
            std::visit(
                [&](const auto& value) {
                    using Held = std::decay_t<decltype(value)>;
                    // The kind typed on the command line became the variant's type, and that type
                    // now chooses the setter.
                    if constexpr (std::is_same_v<Held, int32_t>) {
                        store->SetInt(options.key, value);
                    } else if constexpr (std::is_same_v<Held, float>) {
                        store->SetFloat(options.key, value);
                    } else {
                        store->SetString(options.key, value);
                    }
                },
                options.value);
            break;
        case PrefsAction::Delete:
            store->DeleteKey(options.key);
            break;
        case PrefsAction::Clear:
            store->DeleteAll();
            break;
    }
    // Set, Delete and Clear meet here. The test after it also catches a message that the handler
    // received during the edit itself.
    store->Commit();
    if (!commitError.empty()) {
        context.err << "oilport: " << commitError << '\n';
        return kExitBadData;
    }
    return kExitOk;
}

}  // namespace app
