/*
 * Gives the fixed names that SqliteStore writes as a value's kind and compares when loading.
 */
#include "platform/store/pref_entry.h"

namespace platform {

std::string_view KindName(PrefKind kind) {
    switch (kind) {
        case PrefKind::Int:
            return "int";
        case PrefKind::Float:
            return "float";
        case PrefKind::Text:
            return "text";
    }
    return "unknown";
}

}  // namespace platform
