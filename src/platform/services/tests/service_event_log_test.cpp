/*
 * Checks how the log stamps events and when it keeps them, using a test world whose ticks advance
 * the clock. A sink copies what is streamed, so the tests can compare it with what Events()
 * retains.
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

    // Recorded before the first tick, so the stamp itself yields frame 0 and time 0.
    events.Record({0, 0, "attribution", "Started", std::nullopt, {}});
    world.RunFrames(3);
    events.Record({0, 0, "publisher", "LevelStarted", 2, {{"level", int64_t{2}}}});
    // A frame other than 0 marks the event as already stamped, so both 99 and 9.5 must come
    // through unchanged.
    events.Record({99, 9.5, "publisher", "Replayed", std::nullopt, {}});

    ASSERT_EQ(events.Events().size(), 3u);
    EXPECT_EQ(events.Events()[1].name, "LevelStarted");
    EXPECT_EQ(events.Events()[1].params,
              (std::vector<std::pair<std::string, ParamValue>>{{"level", int64_t{2}}}));
    ASSERT_EQ(streamed.size(), 3u);
    EXPECT_EQ(streamed[0], std::make_pair(uint64_t{0}, 0.0));
    EXPECT_EQ(streamed[1].first, 3u);
    // Three frames at 60 per second make 0.05 seconds.
    EXPECT_DOUBLE_EQ(streamed[1].second, 3.0 / 60.0);
    EXPECT_EQ(streamed[2], std::make_pair(uint64_t{99}, 9.5));
}

TEST(ServiceEventLog, AReusedEventIsStampedEachTimeAndKeptOnlyWhileEventsAreRetained) {
    // The same calls run with and without retention; the sink must receive three events either
    // way.
    for (const bool retain : {true, false}) {
        testing::TestWorld world;
        ServiceEventLog& events = world.GetProcess().ServiceEvents();
        events.SetRetainEvents(retain);
        std::vector<ServiceEvent> streamed;
        events.SetSink([&](const ServiceEvent& event) { streamed.push_back(event); });

        // Starts with every field filled, so anything Refill failed to reset would show. Frame 5
        // left in place would stop the log from stamping the event.
        ServiceEvent reused{5, 1.0, "crash", "Stale", 4, {{"stale", true}}};
        world.RunFrames(2);
        reused.Refill("publisher", "PlayTime", 1);
        reused.params.emplace_back("progress", int64_t{3});
        events.RecordInPlace(reused);
        world.RunFrames(1);
        // The first recording stamped frame 2 into this same object. Refill sets it back to 0, so
        // the next stamp can be 3, and drops the "progress" parameter.
        reused.Refill("publisher", "PlayTime", 2);
        events.RecordInPlace(reused);
        // With retention off, Record hands over to RecordInPlace, so this event still reaches the
        // sink.
        events.Record({0, 0, "attribution", "Started", std::nullopt, {}});

        ASSERT_EQ(streamed.size(), 3u) << "retained " << retain;
        EXPECT_EQ(streamed[0].frame, 2u) << "refilled events are stamped again";
        EXPECT_EQ(streamed[0].service, "publisher");
        EXPECT_EQ(streamed[0].params,
                  (std::vector<std::pair<std::string, ParamValue>>{{"progress", int64_t{3}}}));
        EXPECT_EQ(streamed[1].frame, 3u);
        EXPECT_EQ(streamed[1].level, 2);
        EXPECT_TRUE(streamed[1].params.empty());
        EXPECT_EQ(streamed[2].name, "Started");
        ASSERT_EQ(events.Events().size(), retain ? 3u : 0u);
        if (retain) {
            // `reused` has been refilled without parameters since, yet the first kept event must
            // still hold "progress" 3.
            EXPECT_EQ(events.Events()[0].params, streamed[0].params) << "the kept event is a copy of its own";
        }
    }
}

}  // namespace
}  // namespace platform
