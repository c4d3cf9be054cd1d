#include "platform/json/json_record.h"

#include "platform/json/field_json.h"
#include "platform/scene/resources/asset_registry.h"

namespace platform {

std::string WriteRecord(const TypeInfo& type, const void* record, const AssetRegistry* assets) {
    // Saved data never holds addresses or handles: both differ from run to run.
    const ReferenceWriter writeReference = [assets](const RefBase& reference, const FieldType&) {
        int index = -1;
        if (const auto* asset = dynamic_cast<const Asset*>(reference.GetObject()); asset && assets) {
            index = assets->IndexOf(*asset);
        }
        Json written = Json::object();
        written["instanceID"] = index;
        return written;
    };
    return DumpJson(WriteFieldsJson(type, record, writeReference));
}

bool ReadRecord(std::string_view text, const TypeInfo& type, void* record, std::string* error) {
    std::vector<JsonProblem> problems;
    Json parsed;
    JsonProblem parseProblem;
    if (!ParseJson(text, parsed, parseProblem)) {
        problems.push_back(std::move(parseProblem));
    } else {
        ReadFieldsJson(parsed, type, record, FieldReadOptions{}, std::string(), problems);
    }
    if (problems.empty())
        return true;
    if (error)
        *error = SummariseProblems(problems);
    return false;
}

}  // namespace platform
