/*
 * Pins down how RemoteConfig reads typed values and how it treats bad input. Values enter through
 * LoadJson or Set, and a getter hands back the caller's default when the stored value does not fit
 * the requested type. A failed load reports through the error string and leaves earlier values
 * alone.
 */
#include "platform/services/remote_config.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(RemoteConfig, ReadsEachValueOnlyAsItsOwnKind) {
    RemoteConfig config;
    std::string error;
    ASSERT_TRUE(config.LoadJson(R"({"interstitial-interval": 30, "ratio": 0.75, "flag": true, "title": "Oil",
        "huge": 3000000000, "far": 1e300, "list": [1], "none": null})",
                                error))
        << error;
    // A number must also fit the type: 3000000000 is above the int maximum but readable as a
    // float, while 1e300 exceeds the float maximum of about 3.4e38, so both reads give defaults.
    struct Case {
        const char* key;
        int asInt;
        float asFloat;
        bool asBool;
        const char* asString;
    };
    // Defaults below are -1, -1.5f, false and "default": any other result came from the file.
    const Case cases[] = {
        {"interstitial-interval", 30, 30.0f, false, "default"},
        {"ratio", -1, 0.75f, false, "default"},
        {"flag", -1, -1.5f, true, "default"},
        {"title", -1, -1.5f, false, "Oil"},
        {"huge", -1, 3e9f, false, "default"},
        {"far", -1, -1.5f, false, "default"},
        {"list", -1, -1.5f, false, "default"},
        {"none", -1, -1.5f, false, "default"},
        {"absent", -1, -1.5f, false, "default"},
    };
    for (const Case& c : cases) {
        // A list or a null counts as present even though no typed getter can read it.
        EXPECT_EQ(config.Has(c.key), std::string_view(c.key) != "absent") << c.key;
        EXPECT_EQ(config.GetInt(c.key, -1), c.asInt) << c.key;
        // Exact comparison works here because 30, 0.75 and 3e9 are exactly representable as
        // floats.
        EXPECT_EQ(config.GetFloat(c.key, -1.5f), c.asFloat) << c.key;
        EXPECT_EQ(config.GetBool(c.key, false), c.asBool) << c.key;
        EXPECT_EQ(config.GetString(c.key, "default"), c.asString) << c.key;
    }
}

TEST(RemoteConfig, RefusesTextThatIsNotAnObjectAndKeepsWhatItHad) {
    struct Case {
        std::string text;
        std::string errorFragment;
    };
    const Case cases[] = {
        {"[1, 2]", "expected a JSON object of remote values, got an array"},
        {"\"interval\"", "got text"},
        {"{\"a\": ", "not valid JSON"},
        {std::string(5000, '{'), "nests deeper than 64"},
    };
    for (const Case& c : cases) {
        RemoteConfig config;
        // Stored before the failing load, so its survival shows that a refusal does not clear the
        // config.
        config.Set("kept", int64_t{5});
        std::string error;
        EXPECT_FALSE(config.LoadJson(c.text, error));
        EXPECT_NE(error.find(c.errorFragment), std::string::npos) << error;
        EXPECT_EQ(config.GetInt("kept"), 5);
    }
}

}  // namespace
}  // namespace platform
