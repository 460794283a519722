// The save file's write path. While a pad drains, the game writes "Score"
// and the pad's remaining price every frame: up to 120 writes a second.
// Each write benchmark reports the median, 99th percentile and worst single
// write in microseconds (median_us, p99_us, max_us); the median is the
// figure to compare run to run (the Time column also holds pacing costs).
//
//   build/bench/bench_prefs
//   build/bench/bench_prefs --benchmark_filter=Paced   (about 18 s, at the game's pace)
//   build/bench/bench_prefs --benchmark_filter=DrainFrame   (a frame's two writes saved as one)
//
// Paced runs write every 1/120 s. Between writes the thread either sleeps
// (idle: a frame that waits for the display) or spins (busy: a frame full of
// work). Caches gone cold between writes cost far more than the write on
// some machines; two floors at the same pace show how much: one bare 1 KB
// write() with no SQLite (BM_FileWriteFloorPaced), and the same SQLite
// update on a database in memory, with no file at all (BM_SqliteNoFileFloorPaced).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/prefs/MemoryPrefStore.h"
#include "state/SaveKeys.h"
#include "platform/prefs/SqlitePrefStore.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr std::chrono::nanoseconds kFrame{1000000000 / 120};
constexpr int kPacedWrites = 360;

class ScratchFolder {
public:
    ScratchFolder() {
        std::string name = (fs::temp_directory_path() / "lancafe-bench-prefs-XXXXXX").string();
        if (mkdtemp(name.data()) != nullptr) path_ = name;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        if (!path_.empty()) fs::remove_all(path_, ignored);
    }
    std::string File(const char* name) const { return (path_ / name).string(); }
    bool ok() const { return !path_.empty(); }

private:
    fs::path path_;
};

// Waits for the next write's moment, outside the timing.
class Pacer {
public:
    enum Mode { kNone, kIdle, kBusy };
    explicit Pacer(Mode mode) : mode_(mode), next_(Clock::now()) {}
    void Wait(benchmark::State& state) {
        if (mode_ == kNone) return;
        next_ += kFrame;
        state.PauseTiming();
        if (mode_ == kIdle)
            std::this_thread::sleep_until(next_);
        else
            while (Clock::now() < next_) {
            }
        state.ResumeTiming();
    }

private:
    Mode mode_;
    Clock::time_point next_;
};

class WriteTimes {
public:
    explicit WriteTimes(const benchmark::State& state) {
        micros_.reserve(state.max_iterations > 0 ? static_cast<std::size_t>(state.max_iterations) : 0);
    }
    void Add(Clock::time_point start, Clock::time_point end) {
        micros_.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    void Report(benchmark::State& state) {
        if (micros_.empty()) return;
        std::sort(micros_.begin(), micros_.end());
        auto at = [this](double q) {
            return micros_[static_cast<std::size_t>(q * static_cast<double>(micros_.size() - 1))];
        };
        state.counters["median_us"] = at(0.5);
        state.counters["p99_us"] = at(0.99);
        state.counters["max_us"] = micros_.back();
    }

private:
    std::vector<double> micros_;
};

// The drain's pair of keys, a new value each write.
void WriteLikeADrain(benchmark::State& state, lc::PrefStore& store, Pacer::Mode mode) {
    const std::string score(lc::keys::Score);
    const std::string price(lc::keys::ComputerBuyPrice);
    WriteTimes times(state);
    Pacer pacer(mode);
    int value = 0;
    for (auto _ : state) {
        const std::string& key = (value & 1) ? price : score;
        const auto start = Clock::now();
        store.SetInt(key, ++value);
        times.Add(start, Clock::now());
        pacer.Wait(state);
    }
    times.Report(state);
}

std::unique_ptr<lc::SqlitePrefStore> FilledStore(const ScratchFolder& dir) {
    auto store = lc::SqlitePrefStore::Open(dir.File("prefs.db"));
    for (std::string_view key : lc::keys::All) store->SetInt(key, 1);
    return store;
}

void BM_SqliteWrite(benchmark::State& state) {
    ScratchFolder dir;
    if (!dir.ok()) return state.SkipWithError("no scratch folder");
    auto store = FilledStore(dir);
    WriteLikeADrain(state, *store, Pacer::kNone);
}
BENCHMARK(BM_SqliteWrite)->Unit(benchmark::kMicrosecond);

void BM_SqliteWritePaced(benchmark::State& state) {
    ScratchFolder dir;
    if (!dir.ok()) return state.SkipWithError("no scratch folder");
    auto store = FilledStore(dir);
    WriteLikeADrain(state, *store, state.range(0) ? Pacer::kBusy : Pacer::kIdle);
}
BENCHMARK(BM_SqliteWritePaced)
    ->ArgName("busy")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(kPacedWrites)
    ->Unit(benchmark::kMicrosecond);

// No SQLite: one 1 KB append to a file, at the same pace.
void BM_FileWriteFloorPaced(benchmark::State& state) {
    ScratchFolder dir;
    if (!dir.ok()) return state.SkipWithError("no scratch folder");
    const int fd = ::open(dir.File("floor.bin").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return state.SkipWithError("cannot open a scratch file");
    char page[1024] = {};
    WriteTimes times(state);
    Pacer pacer(state.range(0) ? Pacer::kBusy : Pacer::kIdle);
    for (auto _ : state) {
        const auto start = Clock::now();
        benchmark::DoNotOptimize(::write(fd, page, sizeof page));
        times.Add(start, Clock::now());
        pacer.Wait(state);
    }
    ::close(fd);
    times.Report(state);
}
BENCHMARK(BM_FileWriteFloorPaced)
    ->ArgName("busy")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(kPacedWrites)
    ->Unit(benchmark::kMicrosecond);

// No file: the store's statement on a database in memory, at the same pace.
void BM_SqliteNoFileFloorPaced(benchmark::State& state) {
    sqlite3* db = nullptr;
    sqlite3_open(":memory:", &db);
    sqlite3_exec(db,
                 "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL) WITHOUT ROWID;"
                 "INSERT INTO prefs VALUES('Score', 0), ('ComputerBuyPrice', 0);",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* upsert = nullptr;
    sqlite3_prepare_v3(
        db, "INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value", -1,
        SQLITE_PREPARE_PERSISTENT, &upsert, nullptr);
    WriteTimes times(state);
    Pacer pacer(state.range(0) ? Pacer::kBusy : Pacer::kIdle);
    int value = 0;
    for (auto _ : state) {
        const std::string_view key = (value & 1) ? lc::keys::ComputerBuyPrice : lc::keys::Score;
        const auto start = Clock::now();
        sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(upsert, 2, ++value);
        benchmark::DoNotOptimize(sqlite3_step(upsert));
        sqlite3_reset(upsert);
        times.Add(start, Clock::now());
        pacer.Wait(state);
    }
    sqlite3_finalize(upsert);
    sqlite3_close(db);
    times.Report(state);
}
BENCHMARK(BM_SqliteNoFileFloorPaced)
    ->ArgName("busy")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(kPacedWrites)
    ->Unit(benchmark::kMicrosecond);

// A drain frame as the game runs it: the remaining price and the score
// written inside one frame and saved together when the frame ends. Each
// figure is the whole frame's saving (both keys), to set against two
// BM_SqliteWrite writes.
void BM_SqliteDrainFrame(benchmark::State& state) {
    ScratchFolder dir;
    if (!dir.ok()) return state.SkipWithError("no scratch folder");
    auto store = FilledStore(dir);
    WriteTimes times(state);
    int value = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        store->BeginFrame();
        store->SetInt(lc::keys::ComputerBuyPrice, ++value);
        store->SetInt(lc::keys::Score, value);
        store->EndFrame();
        times.Add(start, Clock::now());
    }
    times.Report(state);
}
BENCHMARK(BM_SqliteDrainFrame)->Unit(benchmark::kMicrosecond);

void BM_SqliteRead(benchmark::State& state) {
    ScratchFolder dir;
    if (!dir.ok()) return state.SkipWithError("no scratch folder");
    auto store = FilledStore(dir);
    const std::string score(lc::keys::Score);
    for (auto _ : state) benchmark::DoNotOptimize(store->GetInt(score));
}
BENCHMARK(BM_SqliteRead);

void BM_MemoryWrite(benchmark::State& state) {
    lc::MemoryPrefStore store;
    WriteLikeADrain(state, store, Pacer::kNone);
}
BENCHMARK(BM_MemoryWrite);

}  // namespace
