/*
 * Turns the summary of one autoplay into text in three forms: a JSON report, a single JSON line
 * for the events file and a summary in plain words. The functions only read their arguments and
 * share no state, so they can be called in any order. Times are rounded by Seconds for JSON and
 * shown as minutes and seconds by Clock for people. DecisionJson gives a stall in the report and a
 * decision line the same fields. The ordered JSON type keeps insertion order, so moving a field in
 * the code moves it in the output.
 */
#include "app/autoplay_report.h"

#include <cmath>
#include <iterator>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace app {

namespace {

using Json = nlohmann::ordered_json;

/// Seconds to the millisecond: frame times are sums of 1/fps, and their last digits say nothing.
double Seconds(double seconds) {
    // 1.23456 is scaled to 1234.56, rounded to 1235 and divided back to 1.235.
    return std::round(seconds * 1000.0) / 1000.0;
}

Json DecisionJson(const Decision& decision) {
    return Json{{"goal", decision.goal}, {"target", decision.target}, {"reason", decision.reason}};
}

// Uses find because the map is const here and because an event that never came must read as 0.
uint64_t Count(const AutoplaySummary& summary, const std::string& service, const std::string& name) {
    const auto events = summary.events.find(service);
    if (events == summary.events.end())
        return 0;
    const auto count = events->second.find(name);
    return count == events->second.end() ? 0 : count->second;
}

std::string Clock(double seconds) {
    // Minutes are not split into hours: 3725.9 is cut to 3725 and printed as 62:05.
    const auto whole = static_cast<int64_t>(std::floor(seconds));
    return fmt::format("{}:{:02}", whole / 60, whole % 60);
}

}  // namespace

std::string FormatAutoplayReport(const AutoplaySummary& summary) {
    const PilotRecord& record = summary.record;
    Json constructions = Json::array();
    for (const PilotConstruction& built : record.constructions) {
        Json entry{{"name", built.name}, {"price", built.price}, {"seconds", Seconds(built.seconds)}};
        // The key is left out when there are no products, so a reader of the report must take a
        // missing key as none.
        if (!built.products.empty())
            entry["products"] = built.products;
        constructions.push_back(std::move(entry));
    }
    // Hires and upgrades are both lists of PilotHire, so one function gives them the same shape.
    const auto purchases = [](const std::vector<PilotHire>& bought) {
        Json list = Json::array();
        for (const PilotHire& one : bought)
            list.push_back(Json{{"name", one.name}, {"price", one.price}, {"seconds", Seconds(one.seconds)}});
        return list;
    };
    Json curve = Json::array();
    for (const auto& [seconds, money] : record.moneyCurve)
        curve.push_back(Json::array({Seconds(seconds), money}));
    // A list of pairs that each start with a string becomes a JSON object. A missing take-off or
    // stall is written as null, so those keys are present in every report. The ratio is play time
    // over real time, 7200 s in 60 s giving 120, and is 0 when no real time was measured, which
    // avoids a division by zero.
    Json report{
        {"scene", summary.scene},
        {"seed", summary.seed},
        {"result", summary.result},
        {"gameSeconds", Seconds(summary.gameSeconds)},
        {"wallSeconds", summary.wallSeconds},
        {"ratio", summary.wallSeconds > 0 ? summary.gameSeconds / summary.wallSeconds : 0.0},
        {"takeOffSeconds", record.takeOffSeconds ? Json(Seconds(*record.takeOffSeconds)) : Json(nullptr)},
        {"constructions", std::move(constructions)},
        {"hires", purchases(record.hires)},
        {"upgrades", purchases(record.upgrades)},
        {"stall", record.stall ? DecisionJson(*record.stall) : Json(nullptr)},
        {"money", summary.money},
        {"moneyCurve", std::move(curve)},
        {"idleSeconds", Seconds(record.idleSeconds)},
        {"walked", Seconds(record.walked)},
        {"driven", Seconds(record.driven)},
        {"income", record.income},
        {"decisions", record.decisions},
        {"ads", Json{{"watchChance", summary.adsWatched},
                     {"requested", Count(summary, "ads", "ShowRewarded")},
                     {"answered", summary.adsAnswered},
                     {"shown", summary.adsShown},
                     {"interstitials", Count(summary, "ads", "ShowInterstitial")}}},
        {"events", summary.events},
    };
    // One field a line, each value on its line: a long money curve stays one line, and diffs stay short.
    std::string text = "{\n";
    // dump without an indent puts a whole value on one line, and passing the key through it adds
    // the quotes and escapes. The last field gets no comma, which JSON forbids there.
    for (auto field = report.begin(); field != report.end(); ++field) {
        text += fmt::format("  {}: {}{}\n", Json(field.key()).dump(), field.value().dump(),
                            std::next(field) == report.end() ? "" : ",");
    }
    return text + "}\n";
}

std::string FormatDecisionLine(double seconds, const Decision& decision) {
    // The time is added to the shared fields and so comes last in the object. The returned text
    // has no newline at its end.
    Json bot = DecisionJson(decision);
    bot["time"] = Seconds(seconds);
    return Json{{"bot", std::move(bot)}}.dump();
}

std::string FormatAutoplayText(const AutoplaySummary& summary) {
    const PilotRecord& record = summary.record;
    std::string text = fmt::format("autoplay of scene '{}' with seed {}: ", summary.scene, summary.seed);
    // Tested in the same order as the result in RunAutoplay, so the text and the report name the
    // same outcome.
    if (record.takeOffSeconds) {
        text += fmt::format("took off at {} of play", Clock(*record.takeOffSeconds));
    } else if (record.stall) {
        const Decision& stall = *record.stall;
        text += fmt::format("stalled at {} of play, goal {}{}: {}", Clock(summary.gameSeconds), stall.goal,
                            stall.target.empty() ? "" : " " + stall.target, stall.reason);
    } else {
        text += fmt::format("no take-off within {} of play", Clock(summary.gameSeconds));
    }
    text += fmt::format(" ({:.1f} s of real time)\n", summary.wallSeconds);
    // The lists follow one another by kind, each in the order of the record; they are not merged
    // by time.
    for (const PilotConstruction& built : record.constructions)
        text += fmt::format("built {} at {}\n", built.name, Clock(built.seconds));
    for (const PilotHire& hire : record.hires)
        text += fmt::format("hired at {} at {}\n", hire.name, Clock(hire.seconds));
    for (const PilotHire& upgrade : record.upgrades)
        text += fmt::format("bought {} at {}\n", upgrade.name, Clock(upgrade.seconds));
    text += fmt::format("money {}, idle {}, walked {:.0f} units, drove {:.0f}\n", summary.money,
                        Clock(record.idleSeconds), record.walked, record.driven);
    return text;
}

}  // namespace app
