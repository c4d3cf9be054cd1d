/*
 * Parses JSON text into ordered values and phrases what is wrong with them. ParseJson lets the
 * library's event parser drive a TreeBuilder, which keeps a stack of open containers and grows the
 * tree through the innermost one; a handler that returns false stops the parse. Problems found by
 * the builder carry their own message, while the parser's errors get theirs afterwards from its
 * error text and byte position. The path, description and summary helpers keep no state and turn
 * problems and values into readable text.
 */
#include "platform/json/json_text.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <unordered_set>

#include <fmt/format.h>

namespace platform {

namespace {

// Builds the value from parser events so that we see every container open before it is filled: nesting is
// refused at the limit instead of after the fact, duplicate members are caught, and an error can name the
// JSON path the parser had reached. The parser itself keeps its own stack, so nothing here recurses.
class TreeBuilder {
public:
    TreeBuilder(Json& root, int maxDepth) : mRoot(root), mMaxDepth(maxDepth) {}

    // Add returns the address of the stored value, which is never null, so scalars never stop the
    // parse; only key, Open and parse_error can return false.
    bool null() { return Add(Json(nullptr)) != nullptr; }
    bool boolean(bool value) { return Add(Json(value)) != nullptr; }
    bool number_integer(Json::number_integer_t value) { return Add(Json(value)) != nullptr; }
    bool number_unsigned(Json::number_unsigned_t value) { return Add(Json(value)) != nullptr; }
    bool number_float(Json::number_float_t value, const Json::string_t&) {
        return Add(Json(value)) != nullptr;
    }
    bool string(Json::string_t& value) { return Add(Json(std::move(value))) != nullptr; }
    bool binary(Json::binary_t& value) { return Add(Json(std::move(value))) != nullptr; }

    bool start_object(std::size_t) { return Open(Json::object(), false); }
    bool key(Json::string_t& name) {
        Frame& frame = mFrames.back();
        // The repeated name is stored before Fail because CurrentPath reads it from the frame:
        // {"a":1,"a":2} is reported at /a, not at the enclosing object.
        if (IsDuplicate(frame, name)) {
            frame.key = std::move(name);
            frame.hasKey = true;
            Fail("this member is written twice in the same object");
            return false;
        }
        frame.key = std::move(name);
        frame.hasKey = true;
        return true;
    }
    bool end_object() {
        mFrames.pop_back();
        return true;
    }
    bool start_array(std::size_t) { return Open(Json::array(), true); }
    bool end_array() {
        mFrames.pop_back();
        return true;
    }

    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& error) {
        mErrorPosition = position;
        mParserMessage = error.what();
        if (mProblem.message.empty())
            mProblem.path = CurrentPath();
        return false;
    }

    const JsonProblem& Problem() const { return mProblem; }
    bool Failed() const { return !mProblem.message.empty() || !mParserMessage.empty(); }
    const std::string& ParserMessage() const { return mParserMessage; }
    std::size_t ErrorPosition() const { return mErrorPosition; }

private:
    // One open container. hasKey is true from the moment a member name is read until its value is
    // stored, which is how a path knows whether to name that member.
    struct Frame {
        Json* container = nullptr;
        bool isArray = false;
        bool hasKey = false;
        std::string key;
        // Where the container sits in its parent, for paths in messages; the parent's member list does not
        // change while this container is open, so the pointer stays valid.
        const std::string* keyInParent = nullptr;
        size_t indexInParent = 0;
        // Built once an object grows past a few members, so that huge objects stay linear.
        std::unique_ptr<std::unordered_set<std::string>> seen;
    };
    static constexpr size_t kLinearMemberScan = 16;

    // With 15 or fewer members present the names are scanned. The 17th name finds 16 members, so
    // the set is built from them and answers from then on; insert both tests and records the name,
    // second being false for a repeat.
    bool IsDuplicate(Frame& frame, const std::string& name) {
        const auto& members = frame.container->get_ref<const Json::object_t&>();
        if (!frame.seen && members.size() < kLinearMemberScan) {
            return std::any_of(members.begin(), members.end(),
                               [&](const auto& member) { return member.first == name; });
        }
        if (!frame.seen) {
            frame.seen = std::make_unique<std::unordered_set<std::string>>();
            for (const auto& member : members)
                frame.seen->insert(member.first);
        }
        return !frame.seen->insert(name).second;
    }

    // The limit counts containers already open: with a limit of 2, [[ is accepted and a third [ is
    // refused. An accepted container is first stored in its parent and then pushed as the new
    // innermost frame.
    bool Open(Json value, bool isArray) {
        if (static_cast<int>(mFrames.size()) >= mMaxDepth) {
            Fail(fmt::format("arrays and objects are nested deeper than {} levels", mMaxDepth));
            return false;
        }
        Frame frame;
        if (!mFrames.empty()) {
            const Frame& parent = mFrames.back();
            // Read before Add, since the array's size is the new element's index only until the
            // element is appended.
            frame.indexInParent = parent.isArray ? parent.container->size() : 0;
        }
        frame.container = Add(std::move(value));
        if (!mFrames.empty() && !mFrames.back().isArray) {
            // Add has just moved the name into the parent's member list, so the last member there
            // holds it; the new frame is not pushed yet and back() is still the parent.
            frame.keyInParent = &mFrames.back().container->get_ref<const Json::object_t&>().back().first;
        }
        frame.isArray = isArray;
        mFrames.push_back(std::move(frame));
        return true;
    }

    // Values go into the innermost open container; the containers further out are not touched until it
    // closes, so the pointers held by the frames stay valid.
    Json* Add(Json value) {
        if (mFrames.empty()) {
            mRoot = std::move(value);
            return &mRoot;
        }
        Frame& frame = mFrames.back();
        if (frame.isArray) {
            frame.container->push_back(std::move(value));
            return &frame.container->back();
        }
        // Straight onto the member list: the duplicate check already ran in key().
        auto& members = frame.container->get_ref<Json::object_t&>();
        // Moving the name out leaves frame.key unusable, so hasKey is cleared right after and a
        // later error names the object instead of a finished member.
        members.emplace_back(std::move(frame.key), std::move(value));
        frame.hasKey = false;
        if (frame.seen)
            frame.seen->insert(members.back().first);
        return &members.back().second;
    }

    // Frame 0 is the root and adds nothing. While the value of id is being read in
    // {"items":[{"id": the frames give /items, then /items/0, and the pending key makes it
    // /items/0/id.
    std::string CurrentPath() const {
        std::string path;
        for (size_t i = 1; i < mFrames.size(); ++i) {
            const Frame& frame = mFrames[i];
            path = frame.keyInParent ? JsonPathMember(path, *frame.keyInParent)
                                     : JsonPathIndex(path, frame.indexInParent);
        }
        // Inside the innermost container: the element or member being read when it stopped.
        if (!mFrames.empty()) {
            const Frame& innermost = mFrames.back();
            if (innermost.isArray) {
                path = JsonPathIndex(path, innermost.container->size());
            } else if (innermost.hasKey) {
                path = JsonPathMember(path, innermost.key);
            }
        }
        return path;
    }

    void Fail(std::string message) {
        mProblem.path = CurrentPath();
        mProblem.message = std::move(message);
    }

    Json& mRoot;
    int mMaxDepth;
    std::vector<Frame> mFrames;
    JsonProblem mProblem;
    std::string mParserMessage;
    std::size_t mErrorPosition = 0;
};

// "[json.exception.parse_error.101] parse error at line 1, column 5: syntax error ..." -> "syntax error ...".
std::string ParserDetail(std::string_view what) {
    if (what.size() > 0 && what.front() == '[') {
        const size_t close = what.find("] ");
        if (close != std::string_view::npos)
            what.remove_prefix(close + 2);
    }
    if (what.starts_with("parse error")) {
        const size_t column = what.find("column ");
        const size_t colon = what.find(": ", column == std::string_view::npos ? 0 : column);
        if (colon != std::string_view::npos)
            what.remove_prefix(colon + 2);
    }
    return std::string(what);
}

std::string LineAndColumn(std::string_view text, size_t position) {
    position = std::min(position, text.size());
    size_t line = 1;
    size_t lineStart = 0;
    for (size_t i = 0; i < position; ++i) {
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    }
    return fmt::format("line {}, column {}", line, position - lineStart + 1);
}

}  // namespace

bool ParseJson(std::string_view text, Json& out, JsonProblem& problem, int maxDepth) {
    Json parsed;
    TreeBuilder builder(parsed, std::max(maxDepth, 1));
    bool ok = false;
    try {
        ok = Json::sax_parse(text.data(), text.data() + text.size(), &builder);
    } catch (const std::exception& error) {
        // The parser reports through the builder; this is only for running out of memory and the like.
        problem = {{}, fmt::format("could not read the JSON text: {}", error.what())};
        return false;
    }
    if (ok && !builder.Failed()) {
        // The tree is built apart and moved only here, so out keeps its old value on each failure
        // path.
        out = std::move(parsed);
        return true;
    }
    problem = builder.Problem();
    // An empty message means the parser, not the builder, stopped; the path set by parse_error
    // stays and only the message is composed here.
    if (problem.message.empty()) {
        const std::string detail = builder.ParserMessage().empty() ? std::string("the text ends too early")
                                                                   : ParserDetail(builder.ParserMessage());
        problem.message =
            fmt::format("not valid JSON at {}: {}", LineAndColumn(text, builder.ErrorPosition()), detail);
    }
    return false;
}

// Each character is escaped once as it is copied, so the ~ of a produced ~1 is not escaped again:
// member a/b~c under /x gives /x/a~1b~0c.
std::string JsonPathMember(std::string_view path, std::string_view member) {
    std::string extended(path);
    extended.reserve(path.size() + member.size() + 1);
    extended += '/';
    for (char c : member) {
        if (c == '~') {
            extended += "~0";
        } else if (c == '/') {
            extended += "~1";
        } else {
            extended += c;
        }
    }
    return extended;
}

std::string JsonPathIndex(std::string_view path, size_t index) {
    return fmt::format("{}/{}", path, index);
}

std::string DescribeJsonPath(std::string_view path) {
    return path.empty() ? std::string("the top level") : std::string(path);
}

std::string DescribeJson(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::object:
            return "an object";
        case Json::value_t::array:
            return "an array";
        case Json::value_t::string:
            return "a string";
        case Json::value_t::boolean:
            return value.get<bool>() ? "true" : "false";
        case Json::value_t::number_integer:
            return fmt::format("{}", value.get<int64_t>());
        case Json::value_t::number_unsigned:
            return fmt::format("{}", value.get<uint64_t>());
        case Json::value_t::number_float:
            return fmt::format("{}", value.get<double>());
        case Json::value_t::binary:
            return "binary data";
        case Json::value_t::discarded:
            break;
    }
    return "nothing";
}

std::string DumpJson(const Json& value, int indent) {
    return value.dump(indent, ' ', false, Json::error_handler_t::replace);
}

// Three problems give the first one followed by (and 2 more problems).
std::string SummariseProblems(const std::vector<JsonProblem>& problems) {
    if (problems.empty())
        return {};
    std::string summary =
        fmt::format("{}: {}", DescribeJsonPath(problems.front().path), problems.front().message);
    if (problems.size() == 2)
        summary += " (and 1 more problem)";
    if (problems.size() > 2)
        summary += fmt::format(" (and {} more problems)", problems.size() - 1);
    return summary;
}

}  // namespace platform
