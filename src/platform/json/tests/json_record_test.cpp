/*
 * Checks the text form of records from three sides: values survive a round trip, the directly
 * written text equals the dump of the JSON tree, and bad input is refused with a path while other
 * members keep their values. The fixture registers a small set of types before each test, and the
 * tests then go through the typed WriteRecord and ReadRecord helpers. Many checks rely on the
 * default values of JsonContainer, above all the capacity of 10, to tell an untouched field from
 * one that was read.
 */
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/json/field_json.h"
#include "platform/json/json_record.h"
#include "platform/scene/resources/asset_registry.h"

namespace platform {
namespace {

// An Asset subclass, because only assets can have an index in the registry; it is what the
// container's reference points at.
class JsonBarrel : public Asset {
public:
    int price = 0;
};

// Used both as a list element and as a nested record, so it covers the two ways a record can sit
// inside another. The defaulted comparison lets whole lists be compared at once.
struct JsonItem {
    std::string product;
    int amount = 0;
    float weight = 0.0f;

    friend bool operator==(const JsonItem&, const JsonItem&) = default;
};

// Has fields of all the kinds the writer handles, including a list of lists. A new field must also
// be added to RegisterJsonTypes, or it will be neither written nor read.
struct JsonContainer {
    // Not zero on purpose of the checks: a refused read must leave 10 here, which a zeroed field
    // would not show.
    int capacity = 10;
    float fill = 0.0f;
    bool open = false;
    std::string label = "tank";
    glm::vec2 offset{0.0f};
    glm::vec3 position{0.0f};
    glm::vec4 bounds{0.0f};
    Colour tint;
    Curve flow;
    Ref<JsonBarrel> barrel;
    std::vector<JsonItem> productItems;
    std::vector<std::vector<int>> slots;
    JsonItem featured;
};

// Field order on purpose not alphabetical, and split over a base: the text must follow the declarations.
struct JsonDrillerBase {
    int yield = 0;
};
struct JsonDriller : JsonDrillerBase {
    int zeta = 0;
    float alpha = 0.0f;
    bool mid = false;
};

// Field order in these chains sets the member order in the text, and the expected strings below
// depend on it. "label" is registered as private, to show that such fields are written and read
// like the public ones.
void RegisterJsonTypes() {
    Register<JsonBarrel>("JsonBarrel").Field("price", &JsonBarrel::price);
    Register<JsonItem>("JsonItem")
        .Field("product", &JsonItem::product)
        .Field("amount", &JsonItem::amount)
        .Field("weight", &JsonItem::weight);
    Register<JsonContainer>("JsonContainer")
        .Field("capacity", &JsonContainer::capacity)
        .Field("fill", &JsonContainer::fill)
        .Field("open", &JsonContainer::open)
        .PrivateField("label", &JsonContainer::label)
        .Field("offset", &JsonContainer::offset)
        .Field("position", &JsonContainer::position)
        .Field("bounds", &JsonContainer::bounds)
        .Field("tint", &JsonContainer::tint)
        .Field("flow", &JsonContainer::flow)
        .Field("barrel", &JsonContainer::barrel)
        .Field("productItems", &JsonContainer::productItems)
        .Field("slots", &JsonContainer::slots)
        .Field("featured", &JsonContainer::featured);
    Register<JsonDrillerBase>("JsonDrillerBase").Field("yield", &JsonDrillerBase::yield);
    Register<JsonDriller>("JsonDriller")
        .Base<JsonDrillerBase>()
        .Field("zeta", &JsonDriller::zeta)
        .Field("alpha", &JsonDriller::alpha)
        .Field("mid", &JsonDriller::mid);
}

class JsonRecord : public ::testing::Test {
protected:
    // Runs before each test, so the same types are registered repeatedly within one process.
    void SetUp() override { RegisterJsonTypes(); }
};

TEST_F(JsonRecord, ANestedRecordOfEveryKindReadsBackAsWritten) {
    AssetRegistry assets;
    JsonBarrel* barrel = assets.AddAsset("Products/Barrel", std::make_unique<JsonBarrel>());
    JsonContainer written;
    // Written as a subtraction because 2147483648 does not fit an int, so the lowest int has no
    // literal of its own. It tests the lower edge of ReadInt's range.
    written.capacity = -2147483647 - 1;
    written.fill = 0.1f;
    written.open = true;
    // The quotes and the non-ASCII bytes make DirectWriter decline, so this round trip goes
    // through the JSON tree.
    written.label = "crude \"north\" tank \xE2\x9B\xBD";
    written.offset = {1.5f, -2.25f};
    written.position = {3.0f, 1e-7f, -4.63f};
    // The last part is the largest finite float, which must get past the float limit in ReadFloat.
    written.bounds = {1.0f, 2.0f, 3.0f, 3.4028235e38f};
    written.tint = {0.25f, 0.5f, 0.75f, 0.9f};
    written.flow = Curve{{{0.0f, 1.0f, 0.5f, -0.5f}, {2.0f, 3.0f, 0.0f, 1.25f}}};
    written.barrel = barrel;
    // Covers an empty text, a negative amount, and weights that are very small and very large.
    written.productItems = {{"barrel", 3, 4.63f}, {"plastic", 0, 0.001f}, {"", -7, 1e10f}};
    // The empty inner list must come back as an element of its own, not vanish.
    written.slots = {{1, 2}, {}, {3}};
    written.featured = {"fuel", 9, 0.3f};

    const std::string text = WriteRecord(written, &assets);
    JsonContainer read;
    std::string error;
    // On failure the written text is printed too, since the error alone names a path but not the
    // input.
    ASSERT_TRUE(ReadRecord(text, read, &error)) << error << "\n" << text;
    EXPECT_EQ(read.capacity, written.capacity);
    EXPECT_EQ(read.fill, written.fill);
    EXPECT_EQ(read.open, written.open);
    EXPECT_EQ(read.label, written.label);
    EXPECT_EQ(read.offset, written.offset);
    EXPECT_EQ(read.position, written.position);
    EXPECT_EQ(read.bounds, written.bounds);
    EXPECT_EQ(read.tint, written.tint);
    EXPECT_EQ(read.flow, written.flow);
    EXPECT_EQ(read.productItems, written.productItems);
    EXPECT_EQ(read.slots, written.slots);
    EXPECT_EQ(read.featured, written.featured);
    EXPECT_FALSE(read.barrel) << "references in stored records are not read back";
    // The registry holds a single asset, so its index is 0.
    EXPECT_NE(text.find(R"("barrel":{"instanceID":0})"), std::string::npos) << text;
    // Neither call passes a registry, so both references become -1. That makes the texts
    // comparable even though `read` has no barrel and `written` has one.
    EXPECT_EQ(WriteRecord(read), WriteRecord(written));
}

TEST_F(JsonRecord, MembersFollowTheDeclarationOrderWithInheritedFieldsFirst) {
    JsonDriller driller;
    driller.yield = 12;
    driller.zeta = 3;
    driller.alpha = 4.63f;
    driller.mid = true;
    // "yield" belongs to the base and comes first; sorting by name would have put "alpha" ahead of
    // it.
    EXPECT_EQ(WriteRecord(driller), R"({"yield":12,"zeta":3,"alpha":4.63,"mid":true})");
}

TEST_F(JsonRecord, FloatsAreWrittenInTheirShortestFormAndNonFiniteOnesAsZero) {
    JsonItem item;
    item.weight = 4.63f;
    EXPECT_EQ(WriteRecord(item), R"({"product":"","amount":0,"weight":4.63})");
    // Includes the largest float, the smallest normal one and 16777217, which has no float of its
    // own and is already rounded to 16777216 before writing. The comparison is by value, so it
    // does not tell -0.0 from 0.0.
    for (float value : {0.1f, 1e-7f, 16777217.0f, 3.4028235e38f, -0.0f, 1.17549435e-38f}) {
        item.weight = value;
        JsonItem read;
        ASSERT_TRUE(ReadRecord(WriteRecord(item), read));
        EXPECT_EQ(read.weight, value) << WriteRecord(item);
    }
    // NaN compares unequal even to itself, so the text is compared here instead of a value read
    // back.
    item.weight = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(WriteRecord(item), R"({"product":"","amount":0,"weight":0.0})");
    item.weight = -std::numeric_limits<float>::infinity();
    EXPECT_EQ(WriteRecord(item), R"({"product":"","amount":0,"weight":0.0})");
}

TEST_F(JsonRecord, ReferencesAreWrittenAsTheAssetsIndexInThePathSortedRegistry) {
    AssetRegistry assets;
    // Added first but sorted second, since "Products/Fuel" comes before "Products/Oil". The
    // expected index 1 therefore shows that path order counts, not the order of adding.
    JsonBarrel* later = assets.AddAsset("Products/Oil", std::make_unique<JsonBarrel>());
    assets.AddAsset("Products/Fuel", std::make_unique<JsonBarrel>());
    // An asset that was never added to the registry, which must be written as -1, just like a null
    // reference.
    JsonBarrel stray;
    JsonContainer container;
    container.barrel = later;
    EXPECT_NE(WriteRecord(container, &assets).find(R"("barrel":{"instanceID":1})"), std::string::npos);
    // The asset is registered, but without a registry to ask there is no index to write.
    EXPECT_NE(WriteRecord(container).find(R"("barrel":{"instanceID":-1})"), std::string::npos);
    container.barrel = &stray;
    EXPECT_NE(WriteRecord(container, &assets).find(R"("barrel":{"instanceID":-1})"), std::string::npos);
    container.barrel = nullptr;
    EXPECT_NE(WriteRecord(container, &assets).find(R"("barrel":{"instanceID":-1})"), std::string::npos);
}

// The text the JSON tree of the record dumps to: what a record's text has always been.
std::string TreeText(const JsonContainer& container, const AssetRegistry* assets) {
    // Builds the reference object by itself rather than sharing code with the record writer, so a
    // change to the form there shows up as a difference.
    const ReferenceWriter writeReference = [assets](const RefBase& reference, const FieldType&) {
        const auto* asset = dynamic_cast<const Asset*>(reference.GetObject());
        Json written = Json::object();
        written["instanceID"] = asset && assets ? assets->IndexOf(*asset) : -1;
        return written;
    };
    return DumpJson(WriteFieldsJson(TypeOf<JsonContainer>(), &container, writeReference));
}

TEST_F(JsonRecord, TheTextIsTheTreesTextByteForByte) {
    AssetRegistry assets;
    JsonBarrel* barrel = assets.AddAsset("Products/Barrel", std::make_unique<JsonBarrel>());
    // Chosen for the places where number formats tend to differ: signed zero, whole numbers, tiny
    // and huge exponents, the smallest subnormal, and the non-finite values that become 0.
    const float floats[] = {0.0f,
                            -0.0f,
                            1.0f,
                            -2.5f,
                            0.1f,
                            4.63f,
                            1e-7f,
                            1e-30f,
                            16777216.0f,
                            1e10f,
                            3.4028235e38f,
                            1.17549435e-38f,
                            1e-45f,
                            123456.789f,
                            std::numeric_limits<float>::quiet_NaN(),
                            std::numeric_limits<float>::infinity()};
    // The empty text and "tank" can be written directly, while the other labels force the tree.
    // The one with a zero byte needs its length of 6 given, or the string would end at that byte.
    // The last label is not valid UTF-8, so it also covers the replacement of bad bytes.
    const std::string labels[] = {"",
                                  "tank",
                                  "crude \"north\" tank",
                                  "a\\b",
                                  "line\nbreak",
                                  "tab\t",
                                  std::string("nul\0in", 6),
                                  "\x7f",
                                  "fuel \xE2\x9B\xBD",
                                  "bad \xff byte"};
    // Combines 16 floats with 10 labels, giving 160 records, each compared with and without a
    // registry.
    for (const float value : floats) {
        for (const std::string& label : labels) {
            JsonContainer container;
            container.capacity = -2147483647 - 1;
            container.fill = value;
            container.label = label;
            container.offset = {value, -value};
            container.position = {3.0f, value, -4.63f};
            container.bounds = {value, 2.0f, 3.0f, 0.5f};
            container.tint = {0.25f, value, 0.75f, 0.9f};
            container.flow = Curve{{{0.0f, value, 0.5f, -0.5f}, {2.0f, 3.0f, 0.0f, value}}};
            container.barrel = barrel;
            // The label sits inside a list element as well, where a refusal has to pass up through
            // the item, the list and the container before the tree takes over.
            container.productItems = {{label, 3, value}, {"plastic", 0, 0.001f}};
            container.slots = {{1, 2}, {}, {3}};
            container.featured = {"fuel", 9, value};
            EXPECT_EQ(WriteRecord(container, &assets), TreeText(container, &assets)) << value << " " << label;
            EXPECT_EQ(WriteRecord(container), TreeText(container, nullptr)) << value << " " << label;
        }
    }
}

TEST_F(JsonRecord, WritingIntoABufferReplacesItsTextAndKeepsItsCapacity) {
    JsonDriller driller;
    driller.yield = 12;
    // Longer than the record's text, so leftover x characters would show if the old content were
    // not dropped.
    std::string text(500, 'x');
    const size_t capacity = text.capacity();
    WriteRecordInto(text, TypeOf<JsonDriller>(), &driller);
    EXPECT_EQ(text, WriteRecord(driller));
    // Holds because this record has nothing that needs an escape and is appended in place; the
    // tree route would assign a newly built string instead.
    EXPECT_EQ(text.capacity(), capacity);
}

TEST_F(JsonRecord, MissingMembersKeepTheirValuesAndUnknownOnesAreSkipped) {
    JsonContainer read;
    // Set to something other than the default, so the final check shows the existing value was
    // kept and not reset to 10.
    read.capacity = 77;
    std::string error;
    // "addedLater" names no field, and "barrel" holds a string where a reference is written as an
    // object. Both are skipped without making the read fail.
    ASSERT_TRUE(ReadRecord(R"({"label":"silo","addedLater":{"x":[1,2]},"barrel":"whatever"})", read, &error))
        << error;
    EXPECT_EQ(read.label, "silo");
    EXPECT_EQ(read.capacity, 77);
}

TEST_F(JsonRecord, AWrongMemberKeepsItsValueWhileTheOthersAreRead) {
    JsonContainer read;
    std::string error;
    EXPECT_FALSE(ReadRecord(
        R"({"capacity":"ten","label":"silo","productItems":[{"amount":1},{"amount":true}]})", read, &error));
    EXPECT_EQ(read.capacity, 10);
    EXPECT_EQ(read.label, "silo");
    // The second element is counted although its amount was refused, because the list is resized
    // before the elements are read.
    ASSERT_EQ(read.productItems.size(), 2u);
    EXPECT_EQ(read.productItems[0].amount, 1);
    EXPECT_EQ(read.productItems[1].amount, 0);
    // Problems are listed in the order they were met. The first is spelled out, and the bad amount
    // at /productItems/1/amount is the one more.
    EXPECT_EQ(error, "/capacity: expected an integer, got a string (and 1 more problem)");
}

// Opens `depth` nested objects and leaves them open, ending where a value is due. A depth of 2
// gives {"featured":{"featured": so the caller appends an innermost value and closing braces, or
// leaves the text truncated.
std::string DeepText(size_t depth) {
    std::string text;
    for (size_t i = 0; i < depth; ++i)
        text += R"({"featured":)";
    return text;
}

// Both `path` and `expected` are searched for inside the error, so a case can give just the
// telling part of a long message.
struct HostileCase {
    const char* what;
    std::string text;
    const char* path;      // the JSON path the error must name
    const char* expected;  // and what it says was expected or wrong
};

TEST_F(JsonRecord, HostileTextIsRefusedWithTheJsonPathAndNeverCrashes) {
    // Mixes two sorts of failure. Broken syntax, a member written twice, 1e999 and too much
    // nesting are refused while parsing, before the record is touched. Wrong kinds and
    // out-of-range values parse well and are refused field by field. DeepText(64) followed by {}
    // makes 65 levels, one more than allowed. The two largest inputs are over a million bytes
    // each, so a parser that recursed once per level could run out of stack on them.
    const std::vector<HostileCase> cases = {
        {"a number where a list belongs", R"({"productItems": 5})", "/productItems",
         "expected an array, got 5"},
        {"a string where an integer belongs", R"({"capacity": "ten"})", "/capacity",
         "expected an integer, got a string"},
        {"null member", R"({"capacity": null})", "/capacity", "got null"},
        {"integer beyond 32 bits", R"({"capacity": 4294967296})", "/capacity",
         "between -2147483648 and 2147483647"},
        {"negative integer beyond 32 bits", R"({"capacity": -2147483649})", "/capacity", "between"},
        {"fraction for an integer", R"({"capacity": 2.5})", "/capacity", "expected an integer, got 2.5"},
        {"number beyond the float range", R"({"fill": 1e39})", "/fill", "float range"},
        {"number just past the largest float", R"({"fill": 3.4028236e38})", "/fill", "float range"},
        {"number beyond the double range", R"({"fill": 1e999})", "/fill", "number overflow"},
        {"deep element of the wrong kind", R"({"productItems":[{"amount":1},{"amount":2},{"amount":"3"}]})",
         "/productItems/2/amount", "expected an integer, got a string"},
        {"truncated text", R"({"productItems":[{"amount":)", "/productItems/0/amount", "not valid JSON"},
        {"missing comma", R"({"label": "a" "open": true})", "line 1, column", "not valid JSON"},
        {"NaN literal", R"({"fill": NaN})", "/fill", "not valid JSON"},
        {"top-level null", "null", "the top level", "expected an object, got null"},
        {"top-level array", "[1, 2]", "the top level", "expected an object, got an array"},
        {"empty text", "", "the top level", "not valid JSON"},
        {"number for a bool", R"({"open": 1})", "/open", "expected true or false, got 1"},
        {"string in a colour", R"({"tint": {"r": "red"}})", "/tint/r", "expected a number, got a string"},
        {"list for a vector", R"({"position": [1, 2, 3]})", "/position",
         "expected an object with members x, y, z"},
        {"bad curve key", R"({"flow": {"keys": [{"time": 0}, {"time": true}]}})", "/flow/keys/1/time",
         "expected a number"},
        {"string for a nested record", R"({"featured": "fuel"})", "/featured",
         "expected an object, got a string"},
        {"wrong element in a list of lists", R"({"slots": [[1], [2, "x"]]})", "/slots/1/1",
         "expected an integer"},
        {"member written twice", R"({"capacity": 1, "capacity": 2})", "/capacity", "written twice"},
        {"invalid UTF-8", "{\"label\": \"\xC3\x28\"}", "/label", "not valid JSON"},
        {"nesting just past the limit", DeepText(64) + "{}", "/featured/featured", "deeper than 64 levels"},
        {"a megabyte of brackets", std::string(1 << 20, '['), "/0/0/0", "deeper than 64 levels"},
        {"a megabyte of nested objects", DeepText(90000), "/featured/featured/featured",
         "deeper than 64 levels"},
    };
    for (const HostileCase& hostile : cases) {
        SCOPED_TRACE(hostile.what);
        // A new record for each case, so that no value read in one case can affect the next.
        JsonContainer read;
        std::string error;
        EXPECT_FALSE(ReadRecord(hostile.text, read, &error));
        EXPECT_NE(error.find(hostile.path), std::string::npos) << error;
        EXPECT_NE(error.find(hostile.expected), std::string::npos) << error;
        // Also checks that a member written twice leaves neither 1 nor 2 behind, since that text
        // is refused as a whole.
        EXPECT_EQ(read.capacity, 10) << "a refused or wrong member keeps its value";
    }
}

TEST_F(JsonRecord, NestingUpToTheLimitIsRead) {
    // 63 nested records plus the top level: the deepest depth a record may have.
    std::string text = DeepText(63) + R"({"amount":5})" + std::string(63, '}');
    // Only the outermost "featured" names a field. JsonItem has none of that name, so everything
    // deeper is skipped as unknown and the amount of 5 reaches no field. What is tested is that 64
    // levels parse and the skipping causes no problem.
    JsonContainer read;
    std::string error;
    EXPECT_TRUE(ReadRecord(text, read, &error)) << error;
}

}  // namespace
}  // namespace platform
