// One paying frame's writes (the balance, a site's remaining price, one container as JSON text) made
// durable, in the preferences store and in the obvious alternative: keep every value in a map and rewrite
// the whole file as JSON after each change (temporary file, fsync, rename over the old one).
//
// Times are wall-clock: the cost that matters is the frame the player waits for, fsync included.
// The files go to $OILPORT_BENCH_DIR when set (to measure a particular disk), else the temp folder.

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <numeric>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include <benchmark/benchmark.h>
#include <fmt/core.h>
#include <nlohmann/json.hpp>

#include "allocation_counter.h"
#include "frame_times.h"
#include "platform/store/sqlite_store.h"
#include "scratch_dir.h"

namespace {

using bench::ScratchDir;

// Keys and values are made before timing starts: building them is the game's work, not the store's.
struct Workload {
    static constexpr int kSites = 20;
    static constexpr int kContainerTexts = 64;

    explicit Workload(int keyCount) {
        for (int i = 0; i < kSites; ++i) {
            siteKeys.push_back(fmt::format("construction/site{}/price", i));
            containerKeys.push_back(fmt::format("containers/rack{}/products", i));
        }
        for (int i = 0; i < kContainerTexts; ++i) {
            containerTexts.push_back(fmt::format(
                R"({{"product":"barrel","count":{},"slots":[{{"x":{},"y":1}},{{"x":{},"y":2}}]}})", i, i % 7,
                i % 5));
        }
        // The rest of a grown save: upgrade levels, unlocked areas, tutorial flags and a few texts.
        for (int i = 0; static_cast<int>(fillerInts.size() + fillerTexts.size()) + 2 * kSites + 1 < keyCount;
             ++i) {
            if (i % 4 == 0) {
                fillerTexts.emplace_back(fmt::format("area/{}/state", i), R"({"unlocked":true,"visited":3})");
            } else {
                fillerInts.emplace_back(fmt::format("upgrade/{}/level", i), i % 9);
            }
        }
    }

    std::vector<std::string> siteKeys;
    std::vector<std::string> containerKeys;
    std::vector<std::string> containerTexts;
    std::vector<std::pair<std::string, int>> fillerInts;
    std::vector<std::pair<std::string, std::string>> fillerTexts;
};

using bench::MicrosSince;
using bench::ReportFrameTimes;

void StoreFrame(benchmark::State& state) {
    const Workload work(static_cast<int>(state.range(0)));
    ScratchDir dir;
    auto store = platform::SqliteStore::Open(dir / "prefs.db");
    store->SetErrorHandler([&state](const std::string& message) { state.SkipWithError(message.c_str()); });
    store->SetInt("money/balance", 0);
    for (int i = 0; i < Workload::kSites; ++i) {
        store->SetInt(work.siteKeys[i], 5000);
        store->SetString(work.containerKeys[i], work.containerTexts[0]);
    }
    for (const auto& [key, value] : work.fillerInts) {
        store->SetInt(key, value);
    }
    for (const auto& [key, value] : work.fillerTexts) {
        store->SetString(key, value);
    }
    store->Commit();

    std::vector<double> micros;
    micros.reserve(static_cast<std::size_t>(state.max_iterations));
    int frame = 0;
    const std::size_t allocationsBefore = bench::AllocationCount();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const int site = frame % Workload::kSites;
        store->SetInt("money/balance", frame * 7);
        store->SetInt(work.siteKeys[site], 5000 - frame % 5000);
        store->SetString(work.containerKeys[site], work.containerTexts[frame % Workload::kContainerTexts]);
        store->Commit();
        micros.push_back(MicrosSince(start));
        ++frame;
    }
    // Ours and SQLite's; the container texts are longer than a short string, so each costs its copy.
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::AllocationCount() - allocationsBefore) / static_cast<double>(frame);
    ReportFrameTimes(state, micros);
}

// The alternative: one JSON text holding every value, rewritten whole and made durable after every change.
class JsonFileSave {
public:
    explicit JsonFileSave(std::filesystem::path file)
        : mFile(std::move(file)), mTemporary(mFile.string() + ".tmp") {}

    template <typename T>
    void Set(const std::string& key, const T& value) {
        mValues[key] = value;
        Save();
    }

    void Save() {
        const std::string text = mValues.dump();
        const int fd = open(mTemporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0) {
            throw std::system_error(errno, std::generic_category(), "open " + mTemporary.string());
        }
        std::size_t written = 0;
        while (written < text.size()) {
            const ssize_t n = write(fd, text.data() + written, text.size() - written);
            if (n < 0) {
                close(fd);
                throw std::system_error(errno, std::generic_category(), "write " + mTemporary.string());
            }
            written += static_cast<std::size_t>(n);
        }
        if (fsync(fd) != 0 || close(fd) != 0) {
            throw std::system_error(errno, std::generic_category(), "fsync " + mTemporary.string());
        }
        std::filesystem::rename(mTemporary, mFile);
    }

private:
    std::filesystem::path mFile;
    std::filesystem::path mTemporary;
    nlohmann::json mValues = nlohmann::json::object();
};

void JsonFileFrame(benchmark::State& state) {
    const Workload work(static_cast<int>(state.range(0)));
    ScratchDir dir;
    JsonFileSave save(dir / "prefs.json");
    save.Set("money/balance", 0);
    for (int i = 0; i < Workload::kSites; ++i) {
        save.Set(work.siteKeys[i], 5000);
        save.Set(work.containerKeys[i], work.containerTexts[0]);
    }
    for (const auto& [key, value] : work.fillerInts) {
        save.Set(key, value);
    }
    for (const auto& [key, value] : work.fillerTexts) {
        save.Set(key, value);
    }

    std::vector<double> micros;
    micros.reserve(static_cast<std::size_t>(state.max_iterations));
    int frame = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const int site = frame % Workload::kSites;
        save.Set("money/balance", frame * 7);
        save.Set(work.siteKeys[site], 5000 - frame % 5000);
        save.Set(work.containerKeys[site], work.containerTexts[frame % Workload::kContainerTexts]);
        micros.push_back(MicrosSince(start));
        ++frame;
    }
    ReportFrameTimes(state, micros);
}

// Fixed frame counts keep the p99 over the same sample size on every run; the store's count spans many
// checkpoints of its log, so their cost is in the figures.
BENCHMARK(StoreFrame)
    ->Name("SqliteStore/frame")
    ->Arg(200)
    ->Arg(2000)
    ->Iterations(20000)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(JsonFileFrame)
    ->Name("JsonFileRewrite/frame")
    ->Arg(200)
    ->Arg(2000)
    ->Iterations(300)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
