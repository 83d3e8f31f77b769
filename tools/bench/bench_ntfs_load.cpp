// NTFS load speed: a volume of 100,000 files (mkntfs, filled through an ntfs-3g mount, made once
// per run in a work directory beside this program) loaded in full (every record read and
// checked) and handed over as the image bitmap; beside them ntfsresize -i -f, which also reads
// every record. All read the volume from the page cache. The summary sets the full load's time
// against ntfsresize's (goal: at least as fast).

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "disk/simpledisk.h"
#include "fsproc/generic/bitmap.h"
#include "fsproc/generic/memory_guard.h"
#include "fsproc/generic/number_array.h"
#include "fsproc/generic/partition_api.h"
#include "fsproc/generic/partition_parameters.h"
#include "fsproc/ntfs/ntfs_processor.h"
#include "imaging/bench/bench_support.h"
#include "tools/bench/bench_volume.h"

namespace {

constexpr uint32_t kFiles = 100000;

std::filesystem::path workDirectory = ".";

// An image file as a read-only sector device.
struct ImageReader : bench::ImageFileDisk {
  explicit ImageReader(const std::filesystem::path& path) : ImageFileDisk(path, true) {}
};

bool Run(const std::string& command) { return std::system(command.c_str()) == 0; }

struct SourceVolume {
  bench::WorkDirectory directory{workDirectory, "bench_ntfs_load"};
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
    image = std::filesystem::absolute(directory.path() / "volume.img");
    const std::string quoted = bench::Quoted(image);
    const std::string mount = bench::Quoted(directory.path() / "mnt");
    // A hundred folders of a thousand small files each.
    const std::string fill = "cd " + mount +
                             " && for d in $(seq 100); do mkdir d$d && (cd d$d && seq " +
                             std::to_string(kFiles / 100) +
                             " | sed 's/^/file_/' | xargs sh -c 'for f; do echo $f > $f; done' "
                             "sh); done";
    if (!Run("truncate -s 1G " + quoted) ||
        !Run("PATH=$PATH:/usr/sbin:/sbin mkntfs -F -Q -q -c 4096 " + quoted + " >/dev/null 2>&1") ||
        !Run("mkdir -p " + mount + " && ntfs-3g " + quoted + " " + mount)) {
      failure = "cannot make the NTFS volume";
      return;
    }
    const bool filled = Run(fill);
    Run("umount " + mount);
    if (!filled) failure = "cannot fill the NTFS volume";
  }
};

const SourceVolume* SourceOrSkip(benchmark::State& state) {
  static const SourceVolume source;
  if (source.failure.empty()) return &source;
  state.SkipWithError(source.failure.c_str());
  return nullptr;
}

resizer::PartitionParameters NtfsVolume(simpledisk& disk) {
  resizer::PartitionParameters record = bench::WholeDisk(disk);
  record.fsType = resizer::kFsNtfs;
  return record;
}

double loadSeconds = 0;
double ntfsresizeSeconds = 0;

void Timed(benchmark::State& state, double& figure, bool (*body)(const SourceVolume&)) {
  const SourceVolume* source = SourceOrSkip(state);
  if (!source) return;
  double seconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    if (!body(*source)) {
      state.SkipWithError("failed");
      return;
    }
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  figure = seconds / double(state.iterations());
  state.counters["files"] = kFiles;
}

void NtfsFullLoad(benchmark::State& state) {
  Timed(state, loadSeconds, [](const SourceVolume& source) {
    ImageReader disk(source.image);
    resizer::PartitionParameters record = NtfsVolume(disk);
    return resizer::LoadPartitionParameters(record) == nullptr && record.fileCount >= kFiles;
  });
}
BENCHMARK(NtfsFullLoad)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void NtfsBitmap(benchmark::State& state) {
  double unused = 0;
  Timed(state, unused, [](const SourceVolume& source) {
    ImageReader disk(source.image);
    resizer::PartitionParameters record = NtfsVolume(disk);
    resizer::NumberArray bounds;
    resizer::Bitmap used;
    return resizer::RunGuarded([&] { resizer::GetPartitionBitmap(record, bounds, used, true); }) ==
           nullptr;
  });
}
BENCHMARK(NtfsBitmap)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void NtfsresizeInfo(benchmark::State& state) {
  Timed(state, ntfsresizeSeconds, [](const SourceVolume& source) {
    return Run("PATH=$PATH:/usr/sbin:/sbin ntfsresize -i -f " + bench::Quoted(source.image) +
               " >/dev/null 2>&1");
  });
}
BENCHMARK(NtfsresizeInfo)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void Summary() {
  if (loadSeconds <= 0 || ntfsresizeSeconds <= 0) return;
  std::printf(
      "\nNTFS volume of %u files: full load %.0f ms, ntfsresize -i -f %.0f ms, ratio %.2f "
      "(goal: at most 1.00)\n",
      kFiles, loadSeconds * 1e3, ntfsresizeSeconds * 1e3, loadSeconds / ntfsresizeSeconds);
}

}  // namespace

int main(int argc, char** argv) {
  resizer::RegisterNTFSProcessor();
  return bench::RunBenchmarks(argc, argv, workDirectory, Summary);
}
