#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/json/json_text.h"
#include "platform/scene/reflection/type_info.h"

namespace platform {

/// JSON for one reference held in a field whose reference type is `type` (its target names the class).
using ReferenceWriter = std::function<Json(const RefBase& reference, const FieldType& type)>;

/// Sets `reference` from `value`, or appends a problem at `path` and leaves the reference as it was.
/// Called during a read; it may look at the objects being read into but must not change other fields.
using ReferenceReader = std::function<void(const Json& value, const FieldType& type, RefBase& reference,
                                           const std::string& path, std::vector<JsonProblem>& problems)>;

/// How a JSON value is read into reflected fields.
struct FieldReadOptions {
    /// Scene files treat a member that names no field as a typo; stored records skip it (a field that an
    /// older or newer build has and this one does not).
    bool unknownMembersAreErrors = false;
    /// Reads references; when empty, reference members are skipped whatever they hold.
    ReferenceReader readReference;
};

/// JSON of one value of `type` at `value`: the single mapping between reflected values and JSON.
/// Int and Bool as such, Float as the shortest text that reads back as the same float (non-finite as 0),
/// Text as strings, vectors as {"x","y","z","w"}, colours as {"r","g","b","a"}, curves as
/// {"keys": [{"time","value","inTangent","outTangent"}]}, lists as arrays, records as objects.
Json WriteFieldJson(const FieldType& type, const void* value, const ReferenceWriter& writeReference);

/// An object with every registered field (public and authored private) of an instance of `type`, named as
/// the fields and in declaration order, inherited fields first.
Json WriteFieldsJson(const TypeInfo& type, const void* self, const ReferenceWriter& writeReference);

/// Reads `json` into one value of `type`. Never throws: a part of the wrong kind, null, a non-finite or
/// out-of-range number keeps its current value and is reported at its JSON path; missing members keep
/// theirs. Returns true when nothing was reported.
bool ReadFieldJson(const Json& json, const FieldType& type, void* value, const FieldReadOptions& options,
                   const std::string& path, std::vector<JsonProblem>& problems);

/// Reads the members of an object into the fields of an instance of `type` (public and authored private
/// fields, inherited ones included), as ReadFieldJson does for records.
bool ReadFieldsJson(const Json& json, const TypeInfo& type, void* self, const FieldReadOptions& options,
                    const std::string& path, std::vector<JsonProblem>& problems);

/// The JSON number for a float: its shortest round-trip text read as a double, so 4.63f is written 4.63.
Json FloatToJson(float value);

}  // namespace platform
