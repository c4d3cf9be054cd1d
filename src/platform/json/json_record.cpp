/*
 * Turns records into compact JSON text and reads that text back, for storage in a process's
 * preferences. Writing first tries DirectWriter, which appends to the caller's string as it walks
 * the fields; if that declines, the partial text is replaced by a dump of the JSON tree. Both
 * routes must give identical bytes, so number format, member order and reference form have to
 * change together. Reading parses into a separate tree first and touches the record only once the
 * whole text has parsed.
 */
#include "platform/json/json_record.h"

#include <array>
#include <string_view>

#include <fmt/format.h>

#include "platform/json/field_json.h"
#include "platform/scene/process.h"
#include "platform/scene/resources/asset_registry.h"

namespace platform {

namespace {

// Saved data never holds addresses or handles: both differ from run to run.
int ReferenceIndex(const RefBase& reference, const AssetRegistry* assets) {
    // A null reference, or one to an object that is not an Asset, makes the cast give null and
    // falls through to -1. So does having no registry.
    if (const auto* asset = dynamic_cast<const Asset*>(reference.GetObject()); asset && assets) {
        return assets->IndexOf(*asset);
    }
    return -1;
}

// The slower route, which handles all records, including those with escapes, repeated names or
// more than 64 fields. The reference object built here has to match the text DirectWriter writes
// for a reference.
std::string WriteRecordTree(const TypeInfo& type, const void* record, const AssetRegistry* assets) {
    const ReferenceWriter writeReference = [assets](const RefBase& reference, const FieldType&) {
        Json written = Json::object();
        written["instanceID"] = ReferenceIndex(reference, assets);
        return written;
    };
    return DumpJson(WriteFieldsJson(type, record, writeReference));
}

// Writes a record's text straight into a buffer, without building the JSON tree first: the same bytes as
// dumping the tree, for the records that are saved every time they change. Returns false for what only
// the tree writes faithfully (a text needing escapes, a name declared twice in one hierarchy); the caller
// then writes the tree.
class DirectWriter {
public:
    DirectWriter(std::string& out, const AssetRegistry* assets) : mOut(out), mAssets(assets) {}

    // Called for the top record and again for nested ones. After a false result the buffer holds
    // broken text that must be thrown away, since nothing is rolled back.
    bool Fields(const TypeInfo& type, const void* self) {
        // A member named twice keeps its first place and its last value in the tree; rare enough to leave
        // to it. One pointer is captured, so the visitor fits in the function's own storage.
        struct Members {
            DirectWriter* writer;
            // Each call has its own array, so the limit of 64 and the check for repeats apply to
            // one object's fields, inherited ones included, and not to nested records. The views
            // are not copies: the names must outlive the walk.
            std::array<std::string_view, 64> names;
            size_t count = 0;
            bool ok = true;
        } members{this, {}};
        mOut.push_back('{');
        ForEachField(type, const_cast<void*>(self),
                     [state = &members](const FieldInfo& field, void* address) {
                         // The visitor returns nothing that could end the walk, so after a failure
                         // the remaining fields are visited but passed over.
                         if (!state->ok)
                             return;
                         // A 65th field has no room in the array, so the whole record goes to the
                         // tree instead.
                         if (state->count == state->names.size()) {
                             state->ok = false;
                             return;
                         }
                         for (size_t i = 0; i < state->count; ++i) {
                             if (state->names[i] == field.name) {
                                 state->ok = false;
                                 return;
                             }
                         }
                         state->names[state->count] = field.name;
                         std::string& out = state->writer->mOut;
                         // Increments after the test, so the first field gets no comma and later
                         // ones do.
                         if (state->count++ > 0)
                             out.push_back(',');
                         // Names go through the same check as text values; a field name that needs
                         // an escape also sends the record to the tree.
                         state->ok = state->writer->Text(field.name);
                         if (state->ok) {
                             out.push_back(':');
                             state->ok = state->writer->Value(*field.type, address);
                         }
                     });
        mOut.push_back('}');
        return members.ok;
    }

private:
    // Mirrors WriteFieldJson kind by kind. Only Text, List and Record can fail, and a list or
    // record does so because of something inside it, such as a quote in a text three levels down.
    bool Value(const FieldType& type, const void* value) {
        switch (type.kind) {
            case FieldKind::Int:
                fmt::format_to(std::back_inserter(mOut), "{}", *static_cast<const int32_t*>(value));
                return true;
            case FieldKind::Float:
                Float(*static_cast<const float*>(value));
                return true;
            case FieldKind::Bool:
                mOut.append(*static_cast<const bool*>(value) ? "true" : "false");
                return true;
            case FieldKind::Text:
                return Text(*static_cast<const std::string*>(value));
            case FieldKind::Vector2: {
                const auto& v = *static_cast<const glm::vec2*>(value);
                Parts<2>({"x", "y"}, {v.x, v.y});
                return true;
            }
            case FieldKind::Vector3: {
                const auto& v = *static_cast<const glm::vec3*>(value);
                Parts<3>({"x", "y", "z"}, {v.x, v.y, v.z});
                return true;
            }
            case FieldKind::Vector4: {
                const auto& v = *static_cast<const glm::vec4*>(value);
                Parts<4>({"x", "y", "z", "w"}, {v.x, v.y, v.z, v.w});
                return true;
            }
            case FieldKind::Colour: {
                const auto& c = *static_cast<const Colour*>(value);
                Parts<4>({"r", "g", "b", "a"}, {c.r, c.g, c.b, c.a});
                return true;
            }
            case FieldKind::Curve: {
                mOut.append("{\"keys\":[");
                bool first = true;
                for (const CurveKey& key : static_cast<const Curve*>(value)->keys) {
                    if (!first)
                        mOut.push_back(',');
                    first = false;
                    Parts<4>({"time", "value", "inTangent", "outTangent"},
                             {key.time, key.value, key.inTangent, key.outTangent});
                }
                mOut.append("]}");
                return true;
            }
            case FieldKind::Reference:
                // Doubled braces are how fmt writes a literal brace, so index 0 comes out as
                // {"instanceID":0}.
                fmt::format_to(std::back_inserter(mOut), "{{\"instanceID\":{}}}",
                               ReferenceIndex(*static_cast<const RefBase*>(value), mAssets));
                return true;
            case FieldKind::List: {
                void* list = const_cast<void*>(value);
                const size_t size = type.listSize(list);
                mOut.push_back('[');
                for (size_t i = 0; i < size; ++i) {
                    if (i > 0)
                        mOut.push_back(',');
                    // Leaves the bracket open on failure, which does no harm because
                    // WriteRecordInto replaces the whole text.
                    if (!Value(*type.element, type.listAt(list, i)))
                        return false;
                }
                mOut.push_back(']');
                return true;
            }
            case FieldKind::Record:
                return Fields(*type.target, value);
        }
        mOut.append("null");
        return true;
    }

    void Float(float value) {
        // The number the tree holds, in the tree's own number format.
        const double number = FloatToJson(value).get<double>();
        std::array<char, 64> buffer{};
        // The library's own number formatter keeps the bytes equal to a dump: zero becomes 0.0,
        // not 0. It adds no terminator, so the length comes from the returned end pointer.
        char* end = nlohmann::detail::to_chars(buffer.data(), buffer.data() + buffer.size(), number);
        mOut.append(buffer.data(), static_cast<size_t>(end - buffer.data()));
    }

    // The names are appended unchecked, so they must be plain literals that need no escape.
    template <size_t N>
    void Parts(const std::array<std::string_view, N>& names, const std::array<float, N>& values) {
        mOut.push_back('{');
        for (size_t i = 0; i < N; ++i) {
            if (i > 0)
                mOut.push_back(',');
            mOut.push_back('"');
            mOut.append(names[i]);
            mOut.append("\":");
            Float(values[i]);
        }
        mOut.push_back('}');
    }

    // Only text that needs no escape and is plain ASCII is written here.
    bool Text(std::string_view text) {
        // Accepts bytes 0x20 to 0x7e except the quote and the backslash. Everything is checked
        // before the first byte is appended. An empty text passes and becomes a pair of quotes.
        for (const char c : text) {
            const auto byte = static_cast<unsigned char>(c);
            if (byte < 0x20 || byte > 0x7e || c == '"' || c == '\\')
                return false;
        }
        mOut.push_back('"');
        mOut.append(text);
        mOut.push_back('"');
        return true;
    }

    std::string& mOut;
    const AssetRegistry* mAssets;
};

// Being in the unnamed namespace, this type cannot be named by another source file to reach the
// same buffer.
struct KeptRecordText {
    std::string text;
};

}  // namespace

void WriteRecordInto(std::string& text, const TypeInfo& type, const void* record,
                     const AssetRegistry* assets) {
    // DirectWriter only appends, so the old text has to go first.
    text.clear();
    // Assigning the tree's text also discards whatever the direct attempt had already appended.
    if (!DirectWriter(text, assets).Fields(type, record))
        text = WriteRecordTree(type, record, assets);
}

std::string WriteRecord(const TypeInfo& type, const void* record, const AssetRegistry* assets) {
    std::string text;
    WriteRecordInto(text, type, record, assets);
    return text;
}

void StoreRecord(Process& process, std::string_view key, const TypeInfo& type, const void* record,
                 const AssetRegistry* assets) {
    // One buffer serves all keys of a process, so its content lasts only until the next
    // StoreRecord call there.
    std::string& text = process.Statics<KeptRecordText>().text;
    WriteRecordInto(text, type, record, assets);
    process.Prefs().SetString(key, text);
}

bool ReadRecord(std::string_view text, const TypeInfo& type, void* record, std::string* error) {
    std::vector<JsonProblem> problems;
    Json parsed;
    JsonProblem parseProblem;
    // Parsing fills `parsed`, not the record, so a syntax error near the end of the text cannot
    // leave the record half read.
    if (!ParseJson(text, parsed, parseProblem)) {
        problems.push_back(std::move(parseProblem));
    } else {
        // Default options skip unknown members and, having no reference reader, skip references
        // too. The result is ignored because `problems` carries the same answer.
        ReadFieldsJson(parsed, type, record, FieldReadOptions{}, std::string(), problems);
    }
    if (problems.empty())
        return true;
    // `error` may be null, and it is written only on failure; after a success it still holds what
    // the caller left in it.
    if (error)
        *error = SummariseProblems(problems);
    return false;
}

}  // namespace platform
