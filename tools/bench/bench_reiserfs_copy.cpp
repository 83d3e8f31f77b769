// ReiserFS copy throughput: a 1 GiB ReiserFS volume of 4 KiB blocks, 60 % full of files of mixed
// sizes, filled once per run by the kernel's own driver (the mount helper under qemu) in a work
// directory beside this program. Copied through CopyPartition into a fresh image of the same
// size beside partclone.dd copying the same volume (Debian's partclone has no ReiserFS module),
// and into an image of 70 % of the size. Both sides read from and write into the page cache.
// Figures are MB/s of used data; the summary sets them against each other (goal: at least as
// fast as partclone.dd).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "fsproc/generic/partition_api.h"
#include "fsproc/generic/partition_parameters.h"
#include "fsproc/reiserfs/reiserfs_processor.h"
#include "imaging/bench/bench_support.h"
#include "tools/bench/bench_copy.h"
#include "tools/bench/bench_volume.h"

namespace {

constexpr uint64_t kVolumeBytes = uint64_t(1) << 30;
constexpr uint64_t kFilledBytes = kVolumeBytes * 6 / 10;
constexpr uint64_t kShrunkBytes = kVolumeBytes * 7 / 10 / 4096 * 4096;

std::filesystem::path workDirectory = ".";
double usedMegabytes = 0;

using bench::Quoted;
using bench::Run;

struct SourceVolume {
  bench::WorkDirectory directory{workDirectory, "bench_reiserfs_copy"};
  std::filesystem::path image;
  std::string failure;

  SourceVolume() {
    failure = bench::SourceFailure(directory, "mkreiserfs");
    if (!failure.empty()) return;
    image = std::filesystem::absolute(directory.path() / "source.img");
    const std::filesystem::path files = directory.path() / "files";
    const std::filesystem::path tar = directory.path() / "files.tar";
    if (!bench::WriteSourceFiles(files, kFilledBytes) ||
        !Run("tar -C " + Quoted(files) + " -cf " + Quoted(tar) + " .")) {
      failure = "cannot write the source files";
      return;
    }
    std::filesystem::remove_all(files);
    if (!bench::MakeEmptyImage(image, kVolumeBytes) ||
        !Run(std::string(bench::kToolPath) + "mkreiserfs -q -f " + Quoted(image) +
             " >/dev/null 2>&1")) {
      failure = "cannot make the ReiserFS source volume";
      return;
    }
    if (!Run("python3 " + Quoted(std::filesystem::path(VELMORA_MOUNT_HELPER)) +
             " fill --fstype reiserfs --tar " + Quoted(tar) + " --work " +
             Quoted(directory.path()) + " " + Quoted(image) + " >/dev/null 2>&1")) {
      failure = "the mount helper could not fill the volume";
      return;
    }
    std::filesystem::remove(tar);
    bench::ImageFileDisk disk(image);
    resizer::PartitionParameters record = bench::WholeDisk(disk);
    record.fsType = resizer::kFsReiserFs;
    if (resizer::ErrorText failed = resizer::LoadPartitionParameters(record)) {
      failure = resizer::ErrorDescription(failed);
      return;
    }
    usedMegabytes = double(record.blockCount - record.freeBlocks) * record.blockSectors *
                    bench::kVolumeSectorSize / 1e6;
  }
};

const SourceVolume* SourceOrSkip(benchmark::State& state) {
  return bench::SourceOrSkip<SourceVolume>(state);
}

double copyFigure = 0, partcloneFigure = 0, shrinkFigure = 0;

void CopyInto(benchmark::State& state, uint64_t targetBytes, double& figure) {
  const SourceVolume* source = SourceOrSkip(state);
  if (!source) return;
  bench::TimeCopy(state, source->image, source->directory.path() / "copy.img", targetBytes,
                  resizer::kFsReiserFs, "reiserfsck --check --yes", usedMegabytes, figure);
}

void ReiserFSCopy(benchmark::State& state) { CopyInto(state, kVolumeBytes, copyFigure); }
BENCHMARK(ReiserFSCopy)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void PartcloneDd(benchmark::State& state) {
  const SourceVolume* source = SourceOrSkip(state);
  if (!source) return;
  const auto target = Quoted(source->directory.path() / "partclone.img");
  bench::TimeTool(
      state, "partclone.dd",
      "truncate -s 0 " + target + " && truncate -s " + std::to_string(kVolumeBytes) + " " + target,
      "partclone.dd -q -s " + Quoted(source->image) + " -O " + target + " -L " +
          Quoted(source->directory.path() / "partclone.log"),
      usedMegabytes, partcloneFigure);
}
BENCHMARK(PartcloneDd)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void ReiserFSShrink(benchmark::State& state) { CopyInto(state, kShrunkBytes, shrinkFigure); }
BENCHMARK(ReiserFSShrink)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void Summary() {
  if (copyFigure > 0 && partcloneFigure > 0)
    std::printf(
        "\nReiserFS copy of %.0f MB used data: CopyPartition %.0f MB/s, partclone.dd %.0f MB/s, "
        "ratio %.2f (goal: at least 1.00)\n",
        usedMegabytes, copyFigure, partcloneFigure, copyFigure / partcloneFigure);
  if (shrinkFigure > 0)
    std::printf("ReiserFS copy into 70 %%: CopyPartition %.0f MB/s\n", shrinkFigure);
}

}  // namespace

int main(int argc, char** argv) {
  resizer::RegisterReiserFSProcessor();
  return bench::RunBenchmarks(argc, argv, workDirectory, Summary);
}
