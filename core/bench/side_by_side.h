#pragma once
// Runs an operation of ours and the Debian tool doing the same job several times, alternating, so
// that both meet the same load and cache; reports the minimum and median wall time of each, the
// CPUs each kept busy (CPU time over wall time, from getrusage: this process for ours unless it
// runs as a process of its own, the children for the tool), the cores the run may use and the
// ratio of the medians, and the machine's load at the start and at the end. Each run times the
// whole operation.

#include <benchmark/benchmark.h>
#include <sched.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace bench {

struct SideFigures {
  double minSeconds = 0;
  double medianSeconds = 0;
  double cpus = 0;  // CPU seconds per wall second, over all runs
};

struct SideBySide {
  SideFigures ours;
  SideFigures tool;
  std::string failure;  // empty when every run succeeded
  double loadAtStart = 0;  // the machine's load average over a minute when the first run began

  // Median speed of ours over the tool's: above 1 when ours is faster.
  double Ratio() const {
    return ours.medianSeconds > 0 ? tool.medianSeconds / ours.medianSeconds : 0;
  }
};

namespace detail {

inline double CpuSeconds(int who) {
  rusage usage{};
  getrusage(who, &usage);
  auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

inline SideFigures Summarise(std::vector<double> seconds, double cpuSeconds) {
  SideFigures figures;
  if (seconds.empty()) return figures;
  std::sort(seconds.begin(), seconds.end());
  figures.minSeconds = seconds.front();
  const size_t middle = seconds.size() / 2;
  figures.medianSeconds =
      seconds.size() % 2 ? seconds[middle] : (seconds[middle - 1] + seconds[middle]) / 2;
  double total = 0;
  for (double s : seconds) total += s;
  figures.cpus = total > 0 ? cpuSeconds / total : 0;
  return figures;
}

}  // namespace detail

// An operation: prepare runs untimed (a fresh target, say), run is timed; each returns an empty
// text on success, else what failed. A run that starts a process of its own (child) is counted
// by the children's CPU time, else by this process's.
struct TimedOperation {
  std::function<std::string()> prepare;
  std::function<std::string()> run;
  bool child = false;
};

// runs rounds of both sides, ours first in the even rounds and the tool first in the odd ones;
// stops at the first failure.
inline SideBySide RunSideBySide(unsigned rounds, const TimedOperation& ours,
                                const TimedOperation& tool) {
  SideBySide result;
  getloadavg(&result.loadAtStart, 1);
  std::vector<double> oursSeconds, toolSeconds;
  double oursCpu = 0, toolCpu = 0;
  auto timed = [&](const TimedOperation& operation, int who, std::vector<double>& seconds,
                   double& cpu) {
    if (operation.prepare) result.failure = operation.prepare();
    if (!result.failure.empty()) return false;
    const double cpuBefore = detail::CpuSeconds(who);
    const auto start = std::chrono::steady_clock::now();
    result.failure = operation.run();
    seconds.push_back(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    cpu += detail::CpuSeconds(who) - cpuBefore;
    return result.failure.empty();
  };
  auto runOurs = [&] {
    return timed(ours, ours.child ? RUSAGE_CHILDREN : RUSAGE_SELF, oursSeconds, oursCpu);
  };
  auto runTool = [&] { return timed(tool, RUSAGE_CHILDREN, toolSeconds, toolCpu); };
  // Each side goes first in every other round, so that neither always meets what the other
  // left behind (dirty pages still being written back, a cooler cache).
  for (unsigned round = 0; round < rounds; ++round) {
    const bool done = round % 2 == 0 ? runOurs() && runTool() : runTool() && runOurs();
    if (!done) break;
  }
  result.ours = detail::Summarise(oursSeconds, oursCpu);
  result.tool = detail::Summarise(toolSeconds, toolCpu);
  return result;
}

// A shell command as the tool's run: an empty text when it exits with 0.
inline std::string ShellStep(const std::string& command, const std::string& what) {
  return std::system(command.c_str()) == 0 ? "" : what + " failed";
}

// What a comparison reports: one line with MB/s (10^6 bytes of the given amount per second) at
// the minimum and the median, the CPUs used, the ratio of the medians and the goal (none for 0),
// and the machine's load; and the medians as the benchmark's counters.
struct Comparison {
  const char* what;
  double megabytes;
  const char* ours;
  const char* tool;
  double goal = 0;
};

inline void ReportSideBySide(benchmark::State& state, const Comparison& comparison,
                             const SideBySide& result) {
  for (auto _ : state) {
  }
  if (!result.failure.empty()) {
    state.SkipWithError(result.failure.c_str());
    return;
  }
  auto rate = [&](double seconds) { return seconds > 0 ? comparison.megabytes / seconds : 0; };
  state.counters["ours MB/s"] = rate(result.ours.medianSeconds);
  state.counters["tool MB/s"] = rate(result.tool.medianSeconds);
  state.counters["ours CPUs"] = result.ours.cpus;
  state.counters["ratio"] = result.Ratio();
  double load[3] = {};
  getloadavg(load, 3);
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  const int cores = sched_getaffinity(0, sizeof allowed, &allowed) == 0 ? CPU_COUNT(&allowed) : 0;
  char goal[40] = "";
  if (comparison.goal > 0)
    std::snprintf(goal, sizeof goal, " (goal: at least %.2f)", comparison.goal);
  std::printf(
      "\n%s, %.0f MB: %s %.0f MB/s best, %.0f median, %.1f CPUs; %s %.0f MB/s best, %.0f "
      "median, %.1f CPUs; ratio of medians %.2f%s; load %.1f at the start, %.1f at the end, on "
      "%d cores allowed\n",
      comparison.what, comparison.megabytes, comparison.ours, rate(result.ours.minSeconds),
      rate(result.ours.medianSeconds), result.ours.cpus, comparison.tool,
      rate(result.tool.minSeconds), rate(result.tool.medianSeconds), result.tool.cpus,
      result.Ratio(), goal, result.loadAtStart, load[0], cores);
}

}  // namespace bench
