#include "app/prefs_command.h"

#include <memory>
#include <system_error>

#include <fmt/format.h>

#include "app/exit_code.h"
#include "app/file_status.h"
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
    // Only a file that is not there is no store: one we cannot look at may well hold the player's progress.
    const FileStatus status = StatusOf(*path);
    if (status.state == FileStatus::State::Unreachable) {
        context.err << fmt::format("oilport: preferences file '{}' cannot be reached ({})\n", path->string(),
                                   status.reason);
        return kExitBadData;
    }

    if (Reads(options.action)) {
        // Reading writes nothing, creates nothing, and works on a store the user may not write.
        platform::PrefMap values;
        try {
            values = platform::SqliteStore::ReadValues(*path);
        } catch (const std::exception& failure) {
            context.err << "oilport: " << failure.what() << '\n';
            return kExitBadData;
        }
        if (options.action == PrefsAction::Get) {
            const auto it = values.find(options.key);
            if (it == values.end())
                return kExitMissingKey;
            context.out << PrefValueText(it->second) << '\n';
            return kExitOk;
        }
        if (options.json) {
            std::string text = "{";
            for (const auto& [key, value] : values)
                text += fmt::format("{}{}: {}", text.size() == 1 ? "" : ", ", JsonString(key),
                                    PrefValueJson(value));
            context.out << text << "}\n";
        } else {
            // Escaped, so that a tab or line break inside a key or value cannot split its row.
            for (const auto& [key, value] : values) {
                context.out << EscapedText(key, TextEscapes::Line) << '\t'
                            << platform::KindName(static_cast<platform::PrefKind>(value.index())) << '\t'
                            << EscapedText(PrefValueText(value), TextEscapes::Line) << '\n';
            }
        }
        return kExitOk;
    }

    // Removing from a store that does not exist must not create one.
    if (status.state == FileStatus::State::Missing && options.action != PrefsAction::Set)
        return kExitOk;
    std::unique_ptr<platform::SqliteStore> store;
    try {
        store = platform::SqliteStore::Open(*path);
    } catch (const std::exception& failure) {
        context.err << "oilport: " << failure.what() << '\n';
        return kExitBadData;
    }
    // A failed commit is said here, once, in the command's own words.
    store->SetErrorHandler([](const std::string&) {});
    switch (options.action) {
        case PrefsAction::Set:
            std::visit(
                [&](const auto& value) {
                    using Held = std::decay_t<decltype(value)>;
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
        default:
            store->DeleteAll();
            break;
    }
    store->Commit();
    if (store->PendingCount() > 0) {
        // There is no next commit for a command that ends here: the change is dropped, and said to be.
        context.err << fmt::format(
            "oilport: preferences file '{}': the change could not be saved ({}); the "
            "store is as it was\n",
            path->string(), store->LastFailure());
        store->DiscardPending();
        return kExitBadData;
    }
    return kExitOk;
}

}  // namespace app
