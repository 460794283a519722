// The busy, fully bought cafe over an hour of game time, headless: the whole
// frame and each of its parts (game logic, physics, navigation, routines,
// tweens, destroy flush), median, p99 and max, and the times real time; and
// a whole game of the built-in player: its longest frame after the first
// second and what the navigation mesh's rebuilds at its purchases cost; and
// how the busy cafe's crowd walks (jams, bodies overlapping).
//   build-rel/bench/bench_full_cafe
// Wall times of single frames: run on an idle machine, or pin it
// (taskset -c 0). The "cpu_x" counters divide game time by the process's
// CPU time, which other processes do not inflate.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "BenchSave.h"
#include "app/GameSession.h"
#include "app/Options.h"
#include "platform/log/LogService.h"
#include "platform/loop/FrameParts.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavSystem.h"
#include "platform/scene/GameObject.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kFrame = 1.0f / 60.0f;

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct Spread {
    double median = 0, p99 = 0, max = 0;
};

Spread SpreadOf(std::vector<double>& v) {
    if (v.empty()) return {};
    std::sort(v.begin(), v.end());
    return {v[v.size() / 2], v[std::min(v.size() - 1, v.size() * 99 / 100)], v.back()};
}

// The game's own information lines (the player's cash count, say) stay
// out of the figures' output.
void Quiet(lc::GameSession& session) { session.world().services().Get<lc::LogService>().SetEcho(false); }

lc::Options Cafe(const char* save) {
    lc::Options o;
    o.headless = true;
    o.quiet = true;
    o.save = lc::bench::FreshSave(save);
    o.scene = std::string(LANCAFE_SOURCE_DIR) + "/assets/scenes/cafe.json";
    return o;
}

void BM_BusyFullCafeHour(benchmark::State& state) {
    lc::Options options = Cafe("lancafe-bench-full-cafe.db");
    options.sets = {{"ComputerCount", 10}, {"LandCount", 2}, {"HelperCount", 3}, {"AutoCashier", 1},
                    {"AutoHelper", 1},     {"Tutorial", 1},  {"CashierTutorial", 1},
                    {"FirstCustomerTutorial", 1}, {"LandPlusTutorial", 1}};
    constexpr int kFrames = 60 * 3600;
    for (auto _ : state) {
        lc::GameSession session(options);
        Quiet(session);
        lc::FrameParts parts;
        session.world().MeasureParts(&parts);
        std::vector<double> whole;
        std::array<std::vector<double>, lc::FrameParts::kCount> byPart;
        whole.reserve(kFrames);
        for (auto& p : byPart) p.reserve(kFrames);
        const double cpuStart = CpuSeconds();
        const auto start = Clock::now();
        for (int i = 0; i < kFrames; ++i) {
            const auto before = Clock::now();
            session.Frame(kFrame);
            whole.push_back(std::chrono::duration<double, std::micro>(Clock::now() - before).count());
            for (int p = 0; p < lc::FrameParts::kCount; ++p)
                byPart[p].push_back(parts.seconds(static_cast<lc::FramePart>(p)) * 1e6);
        }
        const double wall = std::chrono::duration<double>(Clock::now() - start).count();
        const double cpu = CpuSeconds() - cpuStart;
        session.world().MeasureParts(nullptr);

        const Spread w = SpreadOf(whole);
        std::printf("\n%-16s %10s %10s %10s   (microseconds, %d frames)\n", "part", "median", "p99", "max", kFrames);
        std::printf("%-16s %10.2f %10.2f %10.1f\n", "whole frame", w.median, w.p99, w.max);
        for (int p = 0; p < lc::FrameParts::kCount; ++p) {
            const Spread s = SpreadOf(byPart[p]);
            std::printf("%-16s %10.2f %10.2f %10.1f\n", lc::FrameParts::Name(static_cast<lc::FramePart>(p)), s.median,
                        s.p99, s.max);
        }
        std::printf("times real time: %.0fx (wall), %.0fx (CPU)\n\n", 3600.0 / wall, 3600.0 / cpu);
        state.counters["median_us"] = w.median;
        state.counters["p99_us"] = w.p99;
        state.counters["max_us"] = w.max;
        state.counters["wall_x"] = 3600.0 / wall;
        state.counters["cpu_x"] = 3600.0 / cpu;
    }
    lc::bench::RemoveSave(options.save);
}
BENCHMARK(BM_BusyFullCafeHour)->Unit(benchmark::kSecond)->Iterations(1);

// The built-in player's game from a fresh save to forty minutes, by when it
// has bought everything. A frame that rebuilds the navigation mesh is one of
// a purchase (a computer, a piece of land; a piece of land over a few
// frames); what it costs over the frame median is what the purchase adds. Prints the frame's median, p99 and max
// after the first second, and where the longest frame's time went.
void BM_AutoplayGame(benchmark::State& state) {
    lc::Options options = Cafe("lancafe-bench-autoplay.db");
    options.autoplay = true;
    options.seed = 1;
    constexpr int kFrames = 60 * 60 * 40;
    constexpr int kFirstSecond = 60;
    for (auto _ : state) {
        lc::GameSession session(options);
        Quiet(session);
        lc::NavSystem& nav = session.world().System<lc::NavSystem>();
        lc::FrameParts parts;
        session.world().MeasureParts(&parts);
        std::array<double, lc::FrameParts::kCount> longestParts{};
        int longestFrame = 0, longestTiles = 0;
        double longestOutside = 0;
        // By the thread's CPU time, which a loaded machine's other work does
        // not add to as it does to wall time.
        double longestCpu = 0;
        int longestCpuAt = 0;
        bool longestCpuRebuilt = false;  // the session's own work before the world's frame: the built-in player
        bool longestRebuilt = false;
        std::vector<double> frames, buildFrames;
        frames.reserve(kFrames);
        const double cpuStart = CpuSeconds();
        const auto start = Clock::now();
        for (int i = 0; i < kFrames; ++i) {
            const std::int64_t tiles = nav.tilesBuilt();
            const double cpuBefore = ThreadCpuSeconds();
            const auto before = Clock::now();
            session.Frame(kFrame);
            const double us = std::chrono::duration<double, std::micro>(Clock::now() - before).count();
            const double cpuUs = (ThreadCpuSeconds() - cpuBefore) * 1e6;
            if (i < kFirstSecond) continue;
            if (cpuUs > longestCpu) {
                longestCpu = cpuUs;
                longestCpuAt = i;
                longestCpuRebuilt = nav.tilesBuilt() != tiles;
            }
            const bool rebuilt = nav.tilesBuilt() != tiles;
            if (frames.empty() || us > frames[static_cast<std::size_t>(longestFrame)]) {
                longestFrame = static_cast<int>(frames.size());
                for (int p = 0; p < lc::FrameParts::kCount; ++p)
                    longestParts[static_cast<std::size_t>(p)] = parts.seconds(static_cast<lc::FramePart>(p)) * 1e3;
                longestOutside = us / 1000.0;
                for (int p = 0; p < lc::FrameParts::kCount; ++p) longestOutside -= longestParts[static_cast<std::size_t>(p)];
                longestRebuilt = rebuilt;
                longestTiles = rebuilt ? nav.lastTilesBuilt() : 0;
            }
            frames.push_back(us);
            if (rebuilt) buildFrames.push_back(us);
        }
        const double wall = std::chrono::duration<double>(Clock::now() - start).count();
        const double cpu = CpuSeconds() - cpuStart;
        session.world().MeasureParts(nullptr);
        const double builds = static_cast<double>(buildFrames.size());
        const Spread b = SpreadOf(buildFrames);
        const Spread f = SpreadOf(frames);
        double extra = 0;
        for (const double us : buildFrames) extra += us - f.median;
        std::printf("\nautoplay, seed 1, 40 min, after the first second: frame median %.1f us, p99 %.1f us, "
                    "max %.3f ms (at %.1f s of game time%s)\n",
                    f.median, f.p99, f.max / 1000.0, (longestFrame + kFirstSecond + 1) / 60.0,
                    longestRebuilt ? ", a navigation rebuild" : "");
        std::printf("the longest frame by part (ms):");
        for (int p = 0; p < lc::FrameParts::kCount; ++p)
            std::printf("  %s %.3f", lc::FrameParts::Name(static_cast<lc::FramePart>(p)),
                        longestParts[static_cast<std::size_t>(p)]);
        std::printf("  built-in player %.3f", longestOutside);
        if (longestRebuilt) std::printf("  (%d navigation tiles built)", longestTiles);
        std::printf("\nthe longest frame by CPU time: %.3f ms (at %.1f s%s)", longestCpu / 1000.0,
                    (longestCpuAt + 1) / 60.0, longestCpuRebuilt ? ", a navigation rebuild" : "");
        std::printf("\nnavigation: %d changes built over %.0f frames, %.0f tiles built in all, mesh of %d tiles\n\n",
                    nav.buildCount(), builds, static_cast<double>(nav.tilesBuilt()), nav.tileCount());
        state.counters["max_frame_ms"] = f.max / 1000.0;
        state.counters["max_frame_cpu_ms"] = longestCpu / 1000.0;
        state.counters["median_us"] = f.median;
        state.counters["p99_us"] = f.p99;
        state.counters["rebuild_frames"] = builds;
        state.counters["rebuild_max_ms"] = b.max / 1000.0;
        state.counters["ms_per_rebuild"] = builds > 0 ? extra / builds / 1000.0 : 0.0;
        state.counters["rebuild_ms_total"] = extra / 1000.0;
        state.counters["wall_x"] = kFrames / 60.0 / wall;
        state.counters["cpu_x"] = kFrames / 60.0 / cpu;
    }
    lc::bench::RemoveSave(options.save);
}
BENCHMARK(BM_AutoplayGame)->Unit(benchmark::kSecond)->Iterations(1);

// How the crowd of the busy cafe walks, over twenty minutes of game time
// after the first ten: `jammed_pct`, the walker steps (agents on their way,
// more than a metre from the end, so not braking) that move at under 30 %
// of their speed; `overlap_pct`, the agent-frames in which an agent's body
// overlaps another's by more than 5 cm (`overlap_walking_pct`: of those,
// the ones where one of the two is on its way, not both standing). No
// overlap is acceptable: bodies never walk through one another. The
// places (metre squares) with the most jammed steps and overlaps are
// printed, to show where to look.
void Agents(lc::GameObject& o, std::vector<const lc::NavMeshAgent*>& into) {
    if (!o.activeInHierarchy() || o.isTemplate()) return;
    if (const auto* a = o.GetComponent<lc::NavMeshAgent>())
        if (a->isOnNavMesh() && a->radius > 0 && a->height > 0) into.push_back(a);
    for (lc::GameObject* c : o.children()) Agents(*c, into);
}

std::pair<int, int> Square(const lc::Vec3& p) {
    return {static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.z))};
}

void PrintPlaces(const char* what, const std::map<std::pair<int, int>, long>& at) {
    std::vector<std::pair<long, std::pair<int, int>>> most;
    for (const auto& [square, n] : at) most.emplace_back(n, square);
    std::stable_sort(most.begin(), most.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::printf("%s, most at:", what);
    for (std::size_t i = 0; i < std::min<std::size_t>(3, most.size()); ++i)
        std::printf(" x %d..%d z %d..%d (%ld)", most[i].second.first, most[i].second.first + 1, most[i].second.second,
                    most[i].second.second + 1, most[i].first);
    std::printf("%s\n", most.empty() ? " nowhere" : "");
}

void BM_BusyCafeCrowd(benchmark::State& state) {
    lc::Options options = Cafe("lancafe-bench-crowd.db");
    options.sets = {{"ComputerCount", 10}, {"LandCount", 2}, {"HelperCount", 3}, {"AutoCashier", 1},
                    {"AutoHelper", 1},     {"Tutorial", 1},  {"CashierTutorial", 1},
                    {"FirstCustomerTutorial", 1}, {"LandPlusTutorial", 1}};
    constexpr int kWarmUp = 60 * 600;
    constexpr int kWatched = 60 * 1200;
    constexpr float kOverlap = 0.05f;
    for (auto _ : state) {
        lc::GameSession session(options);
        Quiet(session);
        for (int i = 0; i < kWarmUp; ++i) session.Frame(kFrame);
        std::vector<const lc::NavMeshAgent*> agents;
        agents.reserve(64);
        long steps = 0, jammed = 0, agentFrames = 0, overlapping = 0, overlappingAWalker = 0;
        std::map<std::pair<int, int>, long> jamsAt, overlapsAt;
        for (int i = 0; i < kWatched; ++i) {
            session.Frame(kFrame);
            agents.clear();
            for (lc::GameObject* root : session.world().scene().roots()) Agents(*root, agents);
            for (const lc::NavMeshAgent* a : agents) {
                ++agentFrames;
                const lc::Vec3 p = a->transform().position();
                bool overlaps = false, withAWalker = false;
                for (const lc::NavMeshAgent* b : agents) {
                    if (a == b) continue;
                    const lc::Vec3 q = b->transform().position();
                    const float d = std::hypot(p.x - q.x, p.z - q.z);
                    if (d >= a->radius + b->radius - kOverlap || std::fabs(p.y - q.y) >= 0.5f * (a->height + b->height))
                        continue;
                    overlaps = true;
                    withAWalker = withAWalker || a->hasPath() || b->hasPath();
                }
                overlapping += overlaps ? 1 : 0;
                overlappingAWalker += withAWalker ? 1 : 0;
                if (overlaps) ++overlapsAt[Square(p)];
                if (!a->hasPath() || a->isStopped || a->speed <= 0 || a->remainingDistance() < a->stoppingDistance + 1.0f)
                    continue;
                ++steps;
                const lc::Vec3 v = a->velocity();
                if (std::hypot(v.x, v.z) < 0.3f * a->speed) {
                    ++jammed;
                    ++jamsAt[Square(p)];
                }
            }
        }
        state.counters["jammed_pct"] = steps ? 100.0 * static_cast<double>(jammed) / static_cast<double>(steps) : 0.0;
        state.counters["overlap_pct"] =
            agentFrames ? 100.0 * static_cast<double>(overlapping) / static_cast<double>(agentFrames) : 0.0;
        state.counters["overlap_walking_pct"] =
            agentFrames ? 100.0 * static_cast<double>(overlappingAWalker) / static_cast<double>(agentFrames) : 0.0;
        PrintPlaces("jammed steps", jamsAt);
        PrintPlaces("overlapping agent-frames", overlapsAt);
        state.counters["agents_per_frame"] = static_cast<double>(agentFrames) / kWatched;
    }
    lc::bench::RemoveSave(options.save);
}
BENCHMARK(BM_BusyCafeCrowd)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
