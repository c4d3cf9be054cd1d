/*
 * Drives the fake publisher, attribution and crash services through the process's OutsideServices
 * and checks what comes out the other side. Calls go in through Services(), and results are read
 * back from a ServiceRecorder, from the fakes behind ServiceFakes(), or from the log. A recorder
 * has to exist before the calls it is meant to see, so the tests create theirs first. Remote
 * values take a separate path: they are loaded into Remote() and read through the publisher, and
 * those reads leave no events behind.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/scene/process.h"
#include "platform/services/fake_services.h"
#include "platform/testing/service_recorder.h"
#include "platform/testing/test_world.h"

namespace platform {
namespace {

using testing::ServiceRecorder;
using testing::TestWorld;

using Params = std::vector<std::pair<std::string, ParamValue>>;

// The frame on an event is the number of frames run when the call was made. The runs of 1 and 2
// frames therefore put the sends at frames 0, 1 and 3.
TEST(ServiceEvents, AreRecordedInDeliveryOrderAcrossServicesWithParametersAsTheReceiverGotThem) {
    TestWorld test;
    OutsideServices& services = test.GetProcess().Services();
    // Built without a service name, so it hears the three services in one sequence; that is what
    // lets the test check order across them.
    const ServiceRecorder all;

    services.publisher.SendEvent("LevelStarted", 2);
    AnalyticsParams purchase;
    // The plain int 150 is expected back as int64_t, so Set widens integers before storing them.
    purchase.Set("item", "drill").Set("price", 150).Set("share", 0.25).Set("total", int64_t{1} << 40);
    // Setting a key again keeps its place: the receiver sees the set as it finally stood.
    purchase.Set("item", std::string("pump"));
    services.publisher.SendEvent("Purchase", 3, purchase);
    test.RunFrames(1);
    services.attribution.TrackEvent("x7kq2m");
    // The repeated "level" is deliberate. This call takes a plain list of pairs and must deliver
    // both, unlike AnalyticsParams, where setting a key again replaces the earlier value.
    services.crash.LogEvent(
        "Level",
        {{"level", int64_t{4}}, {"level", int64_t{4}}, {"name", std::string("Harbour")}, {"seconds", 12.5}});
    services.publisher.SendEvent("PlayTime", 1, AnalyticsParams{});
    test.RunFrames(2);
    services.crash.LogEvent("app_open");

    struct Expected {
        uint64_t frame;
        const char* service;
        const char* name;
        // Empty for attribution and crash events, which carry no level; an empty optional differs
        // from level 0.
        std::optional<int> level;
        Params params;
    };
    const Expected expected[] = {
        {0, "publisher", "LevelStarted", 2, {}},
        {0,
         "publisher",
         "Purchase",
         3,
         {{"item", std::string("pump")},
          {"price", int64_t{150}},
          {"share", 0.25},
          {"total", int64_t{1} << 40}}},
        {1, "attribution", "x7kq2m", std::nullopt, {}},
        {1,
         "crash",
         "Level",
         std::nullopt,
         {{"level", int64_t{4}}, {"level", int64_t{4}}, {"name", std::string("Harbour")}, {"seconds", 12.5}}},
        {1, "publisher", "PlayTime", 1, {}},
        {3, "crash", "app_open", std::nullopt, {}},
    };
    const std::vector<ServiceEvent> events = all.Events();
    // Must stop the test on a mismatch, because the loop below indexes expected by the position in
    // events.
    ASSERT_EQ(events.size(), std::size(expected)) << all.Describe();
    for (size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i].frame, expected[i].frame) << i;
        EXPECT_EQ(events[i].service, expected[i].service) << i;
        EXPECT_EQ(events[i].name, expected[i].name) << i;
        EXPECT_EQ(events[i].level, expected[i].level) << i;
        EXPECT_EQ(events[i].params, expected[i].params) << i;
    }
    EXPECT_EQ(ServiceRecorder("publisher").Count("Purchase"), 0u) << "a recorder sees only what follows it";
    EXPECT_EQ(all.Last("Purchase")->level, 3);
}

TEST(PublisherAnalytics, ReadsRemoteValuesAtEachUseFallingBackToTheCallersDefaults) {
    TestWorld test;
    PublisherAnalytics& publisher = test.GetProcess().Services().publisher;
    std::string error;
    ASSERT_TRUE(test.GetProcess().Remote().LoadJson(
        R"({"interstitial-interval": 30, "hitchance": 0.35, "blacklist": "shop,garage", "huge": 9000000000})",
        error))
        << error;
    // A value of the wrong kind yields the caller's default. 0.35 is no int, so that read gives
    // -1, and 9000000000 is above the int maximum of 2147483647, so it gives -1 as an int but 9e9
    // as a float.
    struct Case {
        const char* key;
        int asInt;
        float asFloat;
        const char* asText;
    };
    // Defaults are -1, -2.5 and "none": anything else came from the remote values.
    const Case cases[] = {
        {"interstitial-interval", 30, 30.0f, "none"},
        {"hitchance", -1, 0.35f, "none"},
        {"blacklist", -1, -2.5f, "shop,garage"},
        {"huge", -1, 9e9f, "none"},
        {"absent", -1, -2.5f, "none"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(publisher.GetRemoteInt(c.key, -1), c.asInt) << c.key;
        EXPECT_FLOAT_EQ(publisher.GetRemoteFloat(c.key, -2.5f), c.asFloat) << c.key;
        EXPECT_EQ(publisher.GetRemoteString(c.key, "none"), c.asText) << c.key;
    }

    // A fetch that lands later is what the next read sees: nothing is cached.
    test.GetProcess().Remote().Set("interstitial-interval", int64_t{45});
    EXPECT_EQ(publisher.GetRemoteInt("interstitial-interval", -1), 45);
    // Reads are counted per key whatever type is asked for: the loop made one int, one float and
    // one string read, and the read after the update makes 4.
    EXPECT_EQ(test.GetProcess().ServiceFakes().GetPublisher().RemoteReads("interstitial-interval"), 4);
    EXPECT_EQ(test.GetProcess().ServiceFakes().GetPublisher().RemoteReads("never-read"), 0);
    EXPECT_TRUE(test.GetProcess().ServiceEvents().Events().empty()) << "reads are not events";
}

TEST(Attribution, RecordsEveryTokenInOrderAndWarnsOfMalformedOnes) {
    TestWorld test;
    const ServiceRecorder recorded("attribution");
    struct Case {
        const char* token;
        bool wellFormed;
    };
    const Case cases[] = {
        {"x7kq2m", true},  {"ABC123", true}, {"abc", false},
        {"abc-12", false}, {"", false},      {"x7kq2mz", false},
    };
    std::vector<std::string> tokens;
    for (const Case& c : cases) {
        // The log keeps growing across cases, so each case compares the count before and after its
        // own call.
        const size_t warningsBefore = test.LogCount("[ATTRIBUTION]");
        test.GetProcess().Services().attribution.TrackEvent(c.token);
        tokens.emplace_back(c.token);
        EXPECT_EQ(test.LogCount("[ATTRIBUTION]") - warningsBefore, c.wellFormed ? 0u : 1u) << c.token;
    }
    // Malformed tokens, even the empty one, are still recorded and kept by the fake; the warning
    // does not drop them.
    EXPECT_EQ(recorded.Names(), tokens);
    EXPECT_EQ(test.GetProcess().ServiceFakes().GetAttribution().Tokens(), tokens);
    EXPECT_TRUE(test.LogContains("[ATTRIBUTION] event token 'abc-12' is not 6 letters or digits"));
}

}  // namespace
}  // namespace platform
