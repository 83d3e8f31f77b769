#pragma once
// What the copy benchmarks share: timing CopyPartition between two image files and a Debian
// tool's command, and reporting both as MB/s of the source's used data.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>

#include "fsproc/generic/partition_api.h"
#include "fsproc/generic/partition_parameters.h"
#include "imaging/bench/bench_support.h"
#include "tools/bench/bench_volume.h"

namespace bench {

// The Debian tools live in the sbin folders.
inline const char kToolPath[] = "PATH=$PATH:/usr/sbin:/sbin ";

// Why a source volume cannot be made in directory with tool, or "".
inline std::string SourceFailure(const WorkDirectory& directory, const std::string& tool) {
  if (directory.path().empty()) return "cannot make the work directory";
  if (!Run(std::string(kToolPath) + "command -v " + tool + " >/dev/null 2>&1"))
    return tool + " is not installed";
  return "";
}

// The benchmark program's one source volume, made on first use; a Volume whose failure is not
// empty skips the benchmark with it.
template <class Volume>
const Volume* SourceOrSkip(benchmark::State& state) {
  static const Volume source;
  if (source.failure.empty()) return &source;
  state.SkipWithError(source.failure.c_str());
  return nullptr;
}

// Rate counters of usedMegabytes per iteration; figure takes the rate over the timed seconds.
inline void ReportRate(benchmark::State& state, double seconds, double usedMegabytes,
                       double& figure) {
  const double megabytes = double(state.iterations()) * usedMegabytes;
  state.SetBytesProcessed(int64_t(megabytes * 1e6));
  state.counters["MB/s"] = benchmark::Counter(megabytes, benchmark::Counter::kIsRate);
  state.counters["used MB"] = usedMegabytes;
  if (seconds > 0) figure = megabytes / seconds;
}

// CopyPartition of the fsType volume in source into a fresh image of targetBytes at target,
// timed; checker (a command given the target's path) must pass on the last copy.
inline void TimeCopy(benchmark::State& state, const std::filesystem::path& source,
                     const std::filesystem::path& target, uint64_t targetBytes, uint32_t fsType,
                     const std::string& checker, double usedMegabytes, double& figure) {
  double seconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (!MakeEmptyImage(target, targetBytes)) {
      state.SkipWithError("cannot make the target image");
      return;
    }
    ImageFileDisk sourceDisk(source);
    ImageFileDisk targetDisk(target);
    resizer::PartitionParameters from = WholeDisk(sourceDisk);
    from.fsType = fsType;
    resizer::GetPartitionParameters(from);
    resizer::PartitionParameters to = WholeDisk(targetDisk);
    resizer::FormatParameters format;
    resizer::InitFormatParameters(format);
    format.fsType = fsType;
    uint8_t changed = 0;
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    if (resizer::ErrorText failed = resizer::CopyPartition(to, from, format, &changed)) {
      state.SkipWithError(resizer::ErrorDescription(failed));
      return;
    }
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  if (!Run(std::string(kToolPath) + checker + " " + Quoted(target) + " >/dev/null 2>&1")) {
    state.SkipWithError("the checker finds errors in the copy");
    return;
  }
  ReportRate(state, seconds, usedMegabytes, figure);
}

// A Debian tool's command, timed; prepare runs untimed before each.
inline void TimeTool(benchmark::State& state, const std::string& tool, const std::string& prepare,
                     const std::string& command, double usedMegabytes, double& figure) {
  if (!Run(std::string(kToolPath) + "command -v " + tool + " >/dev/null 2>&1")) {
    state.SkipWithError((tool + " is not installed").c_str());
    return;
  }
  double seconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (!Run(prepare)) {
      state.SkipWithError("cannot prepare the tool's target");
      return;
    }
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    if (!Run(std::string(kToolPath) + command + " >/dev/null 2>&1")) {
      state.SkipWithError((tool + " failed").c_str());
      return;
    }
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  ReportRate(state, seconds, usedMegabytes, figure);
}

}  // namespace bench
