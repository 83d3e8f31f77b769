// NTFS copy throughput: a 1 GiB NTFS volume with 4 KiB clusters, 60 % full of files of mixed
// sizes in a few folders (mkntfs and an ntfs-3g mount, made once per run in a work directory
// beside this program), copied through CopyPartition into a fresh image of the same size, of 70 %
// of the size and at 512-byte clusters; beside it partclone.ntfs -b and ntfsclone --overwrite
// copy the same volume. Figures are MB/s of used data; the summary sets the same-size copy
// against the two tools (goal: at least as fast as partclone).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "fsproc/generic/partition_api.h"
#include "fsproc/generic/partition_parameters.h"
#include "fsproc/ntfs/ntfs_processor.h"
#include "imaging/bench/bench_support.h"
#include "tools/bench/bench_volume.h"

namespace {

constexpr uint64_t kVolumeBytes = uint64_t(1) << 30;
constexpr uint64_t kFilledBytes = kVolumeBytes * 6 / 10;

std::filesystem::path workDirectory = ".";

using bench::ImageFileDisk;
using bench::Run;

double usedMegabytes = 0;

struct SourceVolume {
  bench::WorkDirectory directory{workDirectory, "bench_ntfs_copy"};
  std::filesystem::path image;
  std::string failure;

  SourceVolume() {
    if (directory.path().empty()) {
      failure = "cannot make the work directory";
      return;
    }
    if (!Run("PATH=$PATH:/usr/sbin:/sbin command -v mkntfs >/dev/null && command -v ntfs-3g "
             ">/dev/null")) {
      failure = "mkntfs or ntfs-3g is not installed";
      return;
    }
    image = std::filesystem::absolute(directory.path() / "source.img");
    const std::filesystem::path mount = directory.path() / "mnt";
    const std::string quoted = bench::Quoted(image);
    if (!bench::MakeEmptyImage(image, kVolumeBytes) ||
        !Run("PATH=$PATH:/usr/sbin:/sbin mkntfs -F -Q -q -c 4096 " + quoted + " >/dev/null 2>&1") ||
        !Run("mkdir -p " + bench::Quoted(mount) + " && ntfs-3g " + quoted + " " +
             bench::Quoted(mount))) {
      failure = "cannot make the NTFS volume";
      return;
    }
    const bool filled = bench::WriteSourceFiles(mount, kFilledBytes);
    Run("umount " + bench::Quoted(mount));
    if (!filled) {
      failure = "cannot fill the NTFS volume";
      return;
    }
    ImageFileDisk disk(image, true);
    resizer::PartitionParameters record = Record(disk);
    if (resizer::ErrorText failed = resizer::LoadPartitionParameters(record)) {
      failure = resizer::ErrorDescription(failed);
      return;
    }
    usedMegabytes = double(record.blockCount - record.freeBlocks) * record.blockSectors *
                    bench::kVolumeSectorSize / 1e6;
  }

  static resizer::PartitionParameters Record(simpledisk& disk) {
    resizer::PartitionParameters record = bench::WholeDisk(disk);
    record.fsType = resizer::kFsNtfs;
    return record;
  }
};

const SourceVolume* SourceOrSkip(benchmark::State& state) {
  static const SourceVolume source;
  if (source.failure.empty()) return &source;
  state.SkipWithError(source.failure.c_str());
  return nullptr;
}

double copyMegabytesPerSecond = 0;
double partcloneMegabytesPerSecond = 0;
double ntfscloneMegabytesPerSecond = 0;

void Report(benchmark::State& state, double seconds, double* figure) {
  const double megabytes = double(state.iterations()) * usedMegabytes;
  state.SetBytesProcessed(int64_t(megabytes * 1e6));
  state.counters["MB/s"] = benchmark::Counter(megabytes, benchmark::Counter::kIsRate);
  state.counters["used MB"] = usedMegabytes;
  if (figure && seconds > 0) *figure = megabytes / seconds;
}

// CopyPartition into an image of targetBytes at clusters of clusterSectors (0: the source's).
void Copy(benchmark::State& state, uint64_t targetBytes, uint8_t clusterSectors, double* figure) {
  const SourceVolume* source = SourceOrSkip(state);
  if (!source) return;
  const std::filesystem::path target = source->directory.path() / "copy.img";
  double seconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (!bench::MakeEmptyImage(target, targetBytes)) {
      state.SkipWithError("cannot make the target image");
      break;
    }
    ImageFileDisk sourceDisk(source->image, true);
    ImageFileDisk targetDisk(target);
    resizer::PartitionParameters from = SourceVolume::Record(sourceDisk);
    resizer::PartitionParameters to = bench::WholeDisk(targetDisk);
    resizer::FormatParameters format;
    resizer::InitFormatParameters(format);
    format.fsType = resizer::kFsNtfs;
    format.blockSectorsWanted = clusterSectors;
    uint8_t changed = 0;
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    resizer::ErrorText failed = resizer::GetPartitionParameters(from);
    if (!failed) failed = resizer::CopyPartition(to, from, format, &changed);
    if (failed) {
      state.SkipWithError(resizer::ErrorDescription(failed));
      break;
    }
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  // A fast copy only counts when it is a sound volume.
  if (seconds > 0 && !Run("PATH=$PATH:/usr/sbin:/sbin ntfsresize --check -f " +
                          bench::Quoted(target) + " >/dev/null 2>&1")) {
    state.SkipWithError("ntfsresize --check finds errors in the copy");
    return;
  }
  Report(state, seconds, figure);
}

void NtfsCopy(benchmark::State& state) { Copy(state, kVolumeBytes, 0, &copyMegabytesPerSecond); }
BENCHMARK(NtfsCopy)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void NtfsCopyInto70Percent(benchmark::State& state) {
  Copy(state, kVolumeBytes * 7 / 10, 0, nullptr);
}
BENCHMARK(NtfsCopyInto70Percent)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void NtfsCopyTo512ByteClusters(benchmark::State& state) { Copy(state, kVolumeBytes, 1, nullptr); }
BENCHMARK(NtfsCopyTo512ByteClusters)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// A Debian tool copying the whole source into a fresh image of its size.
void ToolCopy(benchmark::State& state, const std::string& tool, const std::string& arguments,
              double* figure) {
  if (!Run("PATH=$PATH:/usr/sbin:/sbin command -v " + tool + " >/dev/null")) {
    state.SkipWithError((tool + " is not installed").c_str());
    return;
  }
  const SourceVolume* source = SourceOrSkip(state);
  if (!source) return;
  const std::filesystem::path target = source->directory.path() / (tool + ".img");
  double seconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (!bench::MakeEmptyImage(target, kVolumeBytes)) {
      state.SkipWithError("cannot make the target image");
      break;
    }
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    std::string command = "PATH=$PATH:/usr/sbin:/sbin " + tool + " " + arguments;
    command.replace(command.find("SOURCE"), 6, bench::Quoted(source->image));
    command.replace(command.find("TARGET"), 6, bench::Quoted(target));
    if (!Run(command + " >/dev/null 2>&1")) {
      state.SkipWithError((tool + " failed").c_str());
      break;
    }
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  Report(state, seconds, figure);
}

void PartcloneCopy(benchmark::State& state) {
  ToolCopy(state, "partclone.ntfs", "-q -b -s SOURCE -O TARGET -L /dev/null",
           &partcloneMegabytesPerSecond);
}
BENCHMARK(PartcloneCopy)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void NtfscloneCopy(benchmark::State& state) {
  ToolCopy(state, "ntfsclone", "--overwrite TARGET SOURCE", &ntfscloneMegabytesPerSecond);
}
BENCHMARK(NtfscloneCopy)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void Summary() {
  if (copyMegabytesPerSecond <= 0) return;
  std::printf("\nNTFS copy of %.0f MB used data: CopyPartition %.0f MB/s", usedMegabytes,
              copyMegabytesPerSecond);
  if (partcloneMegabytesPerSecond > 0) {
    std::printf(", partclone.ntfs -b %.0f MB/s (ratio %.2f, goal at least 1.00)",
                partcloneMegabytesPerSecond, copyMegabytesPerSecond / partcloneMegabytesPerSecond);
  }
  if (ntfscloneMegabytesPerSecond > 0) {
    std::printf(", ntfsclone --overwrite %.0f MB/s (ratio %.2f)", ntfscloneMegabytesPerSecond,
                copyMegabytesPerSecond / ntfscloneMegabytesPerSecond);
  }
  std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
  resizer::RegisterNTFSProcessor();
  return bench::RunBenchmarks(argc, argv, workDirectory, Summary);
}
