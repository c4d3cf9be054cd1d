/*
 * Maps reflected values to JSON and back, driven by the kind stored in a FieldType. Writing
 * recurses from WriteFieldsJson to WriteFieldJson for lists and nested records and builds one
 * ordered tree. Reading mirrors it through ReadFieldsJson and ReadFieldJson, which change the
 * caller's object in place and append what does not fit to a shared problem list. Success is
 * judged by whether that list grew during the call, so problems from earlier calls do not count.
 * The JSON path is extended on the way down, so a problem names the exact member or element.
 */
#include "platform/json/field_json.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>

#include <fmt/format.h>

#include "platform/core/text.h"

namespace platform {

namespace {

struct FieldSlot {
    const FieldInfo* field;
    void* address;
};

// Flattens the field walk into a list, so that JSON members arriving in any order can be looked up
// by name. The slots point at the FieldInfo objects and into the instance itself, so both must
// stay alive and in place while the list is used.
std::vector<FieldSlot> SlotsOf(const TypeInfo& type, void* self) {
    std::vector<FieldSlot> slots;
    ForEachField(type, self, [&](const FieldInfo& field, void* address) {
        slots.push_back({&field, address});
    });
    return slots;
}

void Report(std::vector<JsonProblem>& problems, const std::string& path, std::string message) {
    problems.push_back({path, std::move(message)});
}

std::string Expected(std::string_view what, const Json& got) {
    return fmt::format("expected {}, got {}", what, DescribeJson(got));
}

// Takes an integer from whichever of the library's three number forms the value is stored in. On
// failure `out` is left alone and `why` is filled.
bool ReadInt(const Json& json, int32_t& out, std::string& why) {
    constexpr int64_t kLowest = std::numeric_limits<int32_t>::min();
    constexpr int64_t kHighest = std::numeric_limits<int32_t>::max();
    const std::string outOfRange =
        fmt::format("expected an integer between {} and {}, got {}", kLowest, kHighest, DescribeJson(json));
    // The library's integer test is true for unsigned values too, hence the second condition.
    // Parsed text lands here when it is negative, so -2147483649 is refused by this branch.
    if (json.is_number_integer() && !json.is_number_unsigned()) {
        const int64_t value = json.get<int64_t>();
        if (value < kLowest || value > kHighest) {
            why = outOfRange;
            return false;
        }
        out = static_cast<int32_t>(value);
        return true;
    }
    // Parsed non-negative integers are stored unsigned. Reading them as int64_t would wrap the
    // largest ones: 18446744073709551615 would turn into -1 and pass the range check. 4294967296
    // is refused here because it exceeds 2147483647.
    if (json.is_number_unsigned()) {
        const uint64_t value = json.get<uint64_t>();
        if (value > static_cast<uint64_t>(kHighest)) {
            why = outOfRange;
            return false;
        }
        out = static_cast<int32_t>(value);
        return true;
    }
    if (json.is_number_float()) {
        // Other tools write whole numbers as 3.0; those are still integers.
        const double value = json.get<double>();
        // Infinity equals its own truncation, so it needs the separate finite check. 3.0 passes,
        // while 2.5 truncates to 2 and is refused.
        if (!std::isfinite(value) || std::trunc(value) != value) {
            why = Expected("an integer", json);
            return false;
        }
        // Both limits are exact as doubles, so the comparison has no rounding error. It must come
        // before the cast, since converting an out-of-range double to int32_t is undefined.
        if (value < static_cast<double>(kLowest) || value > static_cast<double>(kHighest)) {
            why = outOfRange;
            return false;
        }
        out = static_cast<int32_t>(value);
        return true;
    }
    why = Expected("an integer", json);
    return false;
}

// Accepts integers as well as fractions, but not null or a numeric string. The range is checked on
// the double, before narrowing; `out` changes only on success.
bool ReadFloat(const Json& json, float& out, std::string& why) {
    if (!json.is_number()) {
        why = Expected("a number", json);
        return false;
    }
    // Anything from here on would round to infinity as a float.
    constexpr double kFloatLimit = 0x1.ffffffp+127;
    // The limit lies halfway between the largest float and 2 to the power 128, and a tie rounds up
    // to infinity, hence the >= below. 3.4028235e38 still passes, while 3.4028236e38 is refused.
    const double value = json.get<double>();
    if (!std::isfinite(value) || std::fabs(value) >= kFloatLimit) {
        why = Expected("a finite number within the float range", json);
        return false;
    }
    out = static_cast<float>(value);
    return true;
}

// Writes straight into the member, which keeps its value when ReadFloat refuses the number.
void ReadFloatMember(const Json& json, float& out, const std::string& path,
                     std::vector<JsonProblem>& problems) {
    std::string why;
    if (!ReadFloat(json, out, why))
        Report(problems, path, std::move(why));
}

// Vectors, colours and curve keys: a fixed set of float members, any of which may be left out.
template <size_t N>
void ReadFloatParts(const Json& json, const std::array<std::string_view, N>& names,
                    const std::array<float*, N>& parts, const FieldReadOptions& options,
                    const std::string& path, std::vector<JsonProblem>& problems) {
    const std::vector<std::string_view> listed(names.begin(), names.end());
    if (!json.is_object()) {
        Report(problems, path, Expected(fmt::format("an object with members {}", Join(listed)), json));
        return;
    }
    // Walks the members that are present rather than the expected names, so a part left out is
    // never touched. {"y": 2} read into a vector changes y alone.
    for (const auto& [key, member] : json.items()) {
        size_t i = 0;
        // Ends with i equal to N when no name matches, which marks the member as unknown below.
        while (i < N && names[i] != key)
            ++i;
        const std::string memberPath = JsonPathMember(path, key);
        if (i < N) {
            ReadFloatMember(member, *parts[i], memberPath, problems);
        } else if (options.unknownMembersAreErrors) {
            Report(problems, memberPath, fmt::format("unknown member '{}' (expected {})", key, Join(listed)));
        }
    }
}

void WriteFloatParts(Json& object, std::initializer_list<std::pair<const char*, float>> parts) {
    for (const auto& [name, value] : parts)
        object[name] = FloatToJson(value);
}

// A curve is an object with the single member "keys". A wrong part is reported and reading goes
// on, so one bad key does not stop the keys after it from being read.
void ReadCurve(const Json& json, Curve& curve, const FieldReadOptions& options, const std::string& path,
               std::vector<JsonProblem>& problems) {
    if (!json.is_object()) {
        Report(problems, path, Expected("an object with member keys", json));
        return;
    }
    for (const auto& [key, member] : json.items()) {
        const std::string memberPath = JsonPathMember(path, key);
        if (key != "keys") {
            if (options.unknownMembersAreErrors) {
                Report(problems, memberPath, fmt::format("unknown member '{}' (expected keys)", key));
            }
            continue;
        }
        if (!member.is_array()) {
            Report(problems, memberPath, Expected("an array of keys", member));
            continue;
        }
        // Resizing rather than clearing keeps the keys already at the surviving indices, so a key
        // object that leaves out "value" keeps the old value at that index. Added keys start
        // value-initialised, and an empty array empties the curve.
        curve.keys.resize(member.size());
        for (size_t i = 0; i < member.size(); ++i) {
            CurveKey& curveKey = curve.keys[i];
            ReadFloatParts<4>(member[i], {"time", "value", "inTangent", "outTangent"},
                              {&curveKey.time, &curveKey.value, &curveKey.inTangent, &curveKey.outTangent},
                              options, JsonPathIndex(memberPath, i), problems);
        }
    }
}

}  // namespace

// Goes from float to text to double, because widening directly exposes the float's rounding error:
// 4.63f widens to about 4.6300001144, whereas its shortest text "4.63" parses to the double that
// prints as 4.63.
Json FloatToJson(float value) {
    // JSON has no notation for NaN or infinity. A zero keeps the member a number that ReadFloat
    // accepts when the text is read again.
    if (!std::isfinite(value))
        return Json(0.0);
    // fmt writes the shortest text that reads back as the same float; as a double that text stays short.
    char buffer[32];
    const auto written = fmt::format_to_n(buffer, sizeof(buffer), "{}", value);
    // Starts as the plain widened value, which from_chars leaves unchanged if it cannot parse the
    // text.
    double shortest = static_cast<double>(value);
    std::from_chars(buffer, written.out, shortest);
    return Json(shortest);
}

// The casts are unchecked: `value` must point at an object of exactly the C++ type that
// `type.kind` stands for. DirectWriter in json_record.cpp produces the same text without a tree,
// so a change of format here must be made there too.
Json WriteFieldJson(const FieldType& type, const void* value, const ReferenceWriter& writeReference) {
    switch (type.kind) {
        case FieldKind::Int:
            return Json(static_cast<int64_t>(*static_cast<const int32_t*>(value)));
        case FieldKind::Float:
            return FloatToJson(*static_cast<const float*>(value));
        case FieldKind::Bool:
            return Json(*static_cast<const bool*>(value));
        case FieldKind::Text:
            return Json(*static_cast<const std::string*>(value));
        case FieldKind::Vector2: {
            const auto& v = *static_cast<const glm::vec2*>(value);
            Json object = Json::object();
            WriteFloatParts(object, {{"x", v.x}, {"y", v.y}});
            return object;
        }
        case FieldKind::Vector3: {
            const auto& v = *static_cast<const glm::vec3*>(value);
            Json object = Json::object();
            WriteFloatParts(object, {{"x", v.x}, {"y", v.y}, {"z", v.z}});
            return object;
        }
        case FieldKind::Vector4: {
            const auto& v = *static_cast<const glm::vec4*>(value);
            Json object = Json::object();
            WriteFloatParts(object, {{"x", v.x}, {"y", v.y}, {"z", v.z}, {"w", v.w}});
            return object;
        }
        case FieldKind::Colour: {
            const auto& c = *static_cast<const Colour*>(value);
            Json object = Json::object();
            WriteFloatParts(object, {{"r", c.r}, {"g", c.g}, {"b", c.b}, {"a", c.a}});
            return object;
        }
        case FieldKind::Curve: {
            Json keys = Json::array();
            for (const CurveKey& key : static_cast<const Curve*>(value)->keys) {
                Json written = Json::object();
                WriteFloatParts(written, {{"time", key.time},
                                          {"value", key.value},
                                          {"inTangent", key.inTangent},
                                          {"outTangent", key.outTangent}});
                keys.push_back(std::move(written));
            }
            Json object = Json::object();
            object["keys"] = std::move(keys);
            return object;
        }
        // With an empty writer the member is still written, as null, so the object keeps its full
        // set of names.
        case FieldKind::Reference:
            return writeReference ? writeReference(*static_cast<const RefBase*>(value), type) : Json(nullptr);
        case FieldKind::List: {
            Json array = Json::array();
            // The list accessors are shared with reading, which fills elements through the
            // pointers they return, so they are handed a non-const pointer. Nothing is modified
            // through it here.
            void* list = const_cast<void*>(value);
            const size_t size = type.listSize(list);
            for (size_t i = 0; i < size; ++i) {
                // Recursion on the element type covers lists of lists and lists of records alike;
                // an empty list gives [].
                array.push_back(WriteFieldJson(*type.element, type.listAt(list, i), writeReference));
            }
            return array;
        }
        case FieldKind::Record:
            return WriteFieldsJson(*type.target, value, writeReference);
    }
    // Reached only when `kind` holds a value that has no case above.
    return Json(nullptr);
}

// Assigning by name means that a name visited twice keeps its first position in the object but
// takes the last value.
Json WriteFieldsJson(const TypeInfo& type, const void* self, const ReferenceWriter& writeReference) {
    Json object = Json::object();
    ForEachField(type, const_cast<void*>(self), [&](const FieldInfo& field, void* address) {
        object[field.name] = WriteFieldJson(*field.type, address, writeReference);
    });
    return object;
}

// Scalars are converted first and stored only on success. Compound kinds are read part by part, so
// a false result can still leave some parts updated. `problems` may already hold entries from the
// caller's other members.
bool ReadFieldJson(const Json& json, const FieldType& type, void* value, const FieldReadOptions& options,
                   const std::string& path, std::vector<JsonProblem>& problems) {
    const size_t problemsBefore = problems.size();
    std::string why;
    switch (type.kind) {
        case FieldKind::Int: {
            // A local receives the number, so the field is written only once the whole conversion
            // has succeeded.
            int32_t read = 0;
            if (ReadInt(json, read, why)) {
                *static_cast<int32_t*>(value) = read;
            } else {
                Report(problems, path, std::move(why));
            }
            break;
        }
        case FieldKind::Float: {
            float read = 0.0f;
            if (ReadFloat(json, read, why)) {
                *static_cast<float*>(value) = read;
            } else {
                Report(problems, path, std::move(why));
            }
            break;
        }
        case FieldKind::Bool:
            if (json.is_boolean()) {
                *static_cast<bool*>(value) = json.get<bool>();
            } else {
                Report(problems, path, Expected("true or false", json));
            }
            break;
        case FieldKind::Text:
            if (json.is_string()) {
                *static_cast<std::string*>(value) = json.get_ref<const std::string&>();
            } else {
                Report(problems, path, Expected("a string", json));
            }
            break;
        case FieldKind::Vector2: {
            auto& v = *static_cast<glm::vec2*>(value);
            ReadFloatParts<2>(json, {"x", "y"}, {&v.x, &v.y}, options, path, problems);
            break;
        }
        case FieldKind::Vector3: {
            auto& v = *static_cast<glm::vec3*>(value);
            ReadFloatParts<3>(json, {"x", "y", "z"}, {&v.x, &v.y, &v.z}, options, path, problems);
            break;
        }
        case FieldKind::Vector4: {
            auto& v = *static_cast<glm::vec4*>(value);
            ReadFloatParts<4>(json, {"x", "y", "z", "w"}, {&v.x, &v.y, &v.z, &v.w}, options, path, problems);
            break;
        }
        case FieldKind::Colour: {
            auto& c = *static_cast<Colour*>(value);
            ReadFloatParts<4>(json, {"r", "g", "b", "a"}, {&c.r, &c.g, &c.b, &c.a}, options, path, problems);
            break;
        }
        case FieldKind::Curve:
            ReadCurve(json, *static_cast<Curve*>(value), options, path, problems);
            break;
        // Without a reader the member is passed over without a problem, even if it holds something
        // that could not be a reference.
        case FieldKind::Reference:
            if (options.readReference) {
                options.readReference(json, type, *static_cast<RefBase*>(value), path, problems);
            }
            break;
        case FieldKind::List: {
            if (!json.is_array()) {
                Report(problems, path, Expected("an array", json));
                break;
            }
            // The list takes the array's length before its elements are read, so a bad element
            // still occupies its place. Reading [{"amount":1},{"amount":true}] leaves two items,
            // with one problem reported at index 1.
            type.listResize(value, json.size());
            for (size_t i = 0; i < json.size(); ++i) {
                ReadFieldJson(json[i], *type.element, type.listAt(value, i), options, JsonPathIndex(path, i),
                              problems);
            }
            break;
        }
        case FieldKind::Record:
            ReadFieldsJson(json, *type.target, value, options, path, problems);
            break;
    }
    // Compares sizes instead of testing for empty, because the list is shared by the whole read.
    return problems.size() == problemsBefore;
}

// Looks up each JSON member among the instance's fields. Fields that no member names are never
// visited, which is how they keep their values.
bool ReadFieldsJson(const Json& json, const TypeInfo& type, void* self, const FieldReadOptions& options,
                    const std::string& path, std::vector<JsonProblem>& problems) {
    if (!json.is_object()) {
        Report(problems, path, Expected("an object", json));
        return false;
    }
    const size_t problemsBefore = problems.size();
    // Gathered once per object, so the reflection walk is not repeated for each member.
    const std::vector<FieldSlot> slots = SlotsOf(type, self);
    for (const auto& [key, member] : json.items()) {
        const FieldSlot* slot = nullptr;
        for (const FieldSlot& candidate : slots) {
            // The first field with the name takes the value, in the order ForEachField visits
            // them.
            if (candidate.field->name == key) {
                slot = &candidate;
                break;
            }
        }
        const std::string memberPath = JsonPathMember(path, key);
        if (slot) {
            ReadFieldJson(member, *slot->field->type, slot->address, options, memberPath, problems);
        } else if (options.unknownMembersAreErrors) {
            // The list of names is put together only when a message needs it; skipped members do
            // not pay for it.
            std::vector<std::string_view> names;
            for (const FieldSlot& candidate : slots)
                names.push_back(candidate.field->name);
            const std::string className = type.name.empty() ? std::string("this class") : type.name;
            Report(problems, memberPath,
                   names.empty()
                       ? fmt::format("{} has no field named '{}' (it has no fields)", className, key)
                       : fmt::format("{} has no field named '{}' (its fields: {})", className, key,
                                     Join(names)));
        }
    }
    return problems.size() == problemsBefore;
}

}  // namespace platform
