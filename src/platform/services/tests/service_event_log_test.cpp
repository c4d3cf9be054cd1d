/*
 * Checks that a recorded event reaches both the stored list and the sink, in order, and that a
 * zero frame and time are filled in from the running world while values set by the caller are
 * kept.
 */
#include "platform/services/service_event.h"

#include <gtest/gtest.h>

#include "platform/testing/test_world.h"

namespace platform {
namespace {

TEST(ServiceEventLog, StampsTheFrameAndPlayTimeOfDeliveryUnlessTheCallerDid) {
    testing::TestWorld world;
    ServiceEventLog& events = world.GetProcess().ServiceEvents();
    std::vector<std::pair<uint64_t, double>> streamed;
    events.SetSink([&](const ServiceEvent& event) { streamed.emplace_back(event.frame, event.time); });

    events.Record({0, 0, "attribution", "Started", std::nullopt, {}});
    world.RunFrames(3);
    events.Record({0, 0, "publisher", "LevelStarted", 2, {{"level", int64_t{2}}}});
    events.Record({99, 9.5, "publisher", "Replayed", std::nullopt, {}});

    ASSERT_EQ(events.Events().size(), 3u);
    EXPECT_EQ(events.Events()[1].name, "LevelStarted");
    EXPECT_EQ(events.Events()[1].params,
              (std::vector<std::pair<std::string, ParamValue>>{{"level", int64_t{2}}}));
    ASSERT_EQ(streamed.size(), 3u);
    EXPECT_EQ(streamed[0], std::make_pair(uint64_t{0}, 0.0));
    EXPECT_EQ(streamed[1].first, 3u);
    // Three frames at 60 per second have run, so the second event carries frame 3 and time 3 / 60
    // = 0.05.
    EXPECT_DOUBLE_EQ(streamed[1].second, 3.0 / 60.0);
    EXPECT_EQ(streamed[2], std::make_pair(uint64_t{99}, 9.5));
}

}  // namespace
}  // namespace platform
