#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform {

/// A JSON value whose object members keep the order they were written in (declaration order for ours).
using Json = nlohmann::ordered_json;

/// One thing wrong with a JSON text or value: where, as a JSON pointer ("/productItems/2/amount"; empty for
/// the whole text), and what was expected.
struct JsonProblem {
    std::string path;
    std::string message;
};

/// Deepest nesting of arrays and objects that ParseJson accepts unless told otherwise.
constexpr int kMaxJsonDepth = 64;

/// Parses a whole JSON text into `out` without throwing. False, with `problem` naming the path reached and
/// what went wrong, on a syntax error, truncated text, a number too large for a double, a member written
/// twice in one object, or nesting deeper than `maxDepth`. Runs in time linear in the text.
bool ParseJson(std::string_view text, Json& out, JsonProblem& problem, int maxDepth = kMaxJsonDepth);

/// `path` extended by an object member, escaped as a JSON pointer needs ("~" and "/").
std::string JsonPathMember(std::string_view path, std::string_view member);
/// `path` extended by an array index.
std::string JsonPathIndex(std::string_view path, size_t index);
/// `path` as a message shows it: the pointer itself, or "the top level" for the whole value.
std::string DescribeJsonPath(std::string_view path);
/// How a value reads in a message: "a string", "null", "an object", "true", "2.5".
std::string DescribeJson(const Json& value);
/// Text of a value: compact unless `indent` is given; bytes that are not UTF-8 are replaced, never thrown on.
std::string DumpJson(const Json& value, int indent = -1);

/// "path: message" for the first problem, with a count of the rest; empty when there are none.
std::string SummariseProblems(const std::vector<JsonProblem>& problems);

}  // namespace platform
