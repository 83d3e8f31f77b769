// ext3 copy throughput: a 1 GiB ext3 volume of 4 KiB blocks, 60 % full of files of mixed sizes
// (mke2fs -d, made once per run in a work directory beside this program). Copied through
// CopyPartition into a fresh image of the same size beside partclone.extfs -b, and into an
// image of 70 % of the size beside resize2fs shrinking a copy of the source to that size. Both
// sides read from and write into the page cache. Figures are MB/s of used data; the summary
// sets them against each other (goal: at least as fast as the Debian tools).

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "disk/simpledisk.h"
#include "fsproc/ext2/ext2_processor.h"
#include "fsproc/generic/partition_api.h"
#include "fsproc/generic/partition_parameters.h"
#include "imaging/bench/bench_support.h"
#include "tools/bench/bench_copy.h"
#include "tools/bench/bench_volume.h"

namespace {

constexpr uint32_t kSectorSize = 512;
constexpr uint64_t kVolumeBytes = uint64_t(1) << 30;
constexpr uint64_t kFilledBytes = kVolumeBytes * 6 / 10;
constexpr uint64_t kShrunkBytes = kVolumeBytes * 7 / 10 / 4096 * 4096;

std::filesystem::path workDirectory = ".";

using bench::ImageFileDisk;
using bench::Run;
using bench::WholeDisk;

double usedMegabytes = 0;

struct SourceVolume {
  bench::WorkDirectory directory{workDirectory, "bench_ext2_copy"};
  std::filesystem::path image;
  std::string failure;

  SourceVolume() {
    failure = bench::SourceFailure(directory, "mke2fs");
    if (!failure.empty()) return;
    image = std::filesystem::absolute(directory.path() / "source.img");
    const std::filesystem::path files = directory.path() / "files";
    if (!bench::WriteSourceFiles(files, kFilledBytes)) {
      failure = "cannot write the source files";
      return;
    }
    if (!bench::MakeEmptyImage(image, kVolumeBytes) ||
        !Run(std::string(bench::kToolPath) +
             "mke2fs -q -F -t ext3 -b 4096 -I 128 -O "
             "^resize_inode,^dir_nlink,^extra_isize,^huge_file,^metadata_csum,^64bit,^flex_bg,"
             "^extent -d " +
             bench::Quoted(files) + " " + bench::Quoted(image) + " >/dev/null 2>&1")) {
      failure = "cannot make the ext3 source volume";
      return;
    }
    std::filesystem::remove_all(files);
    ImageFileDisk disk(image);
    resizer::PartitionParameters record = WholeDisk(disk);
    record.fsType = resizer::kFsExt3;
    if (resizer::ErrorText failed = resizer::LoadPartitionParameters(record)) {
      failure = resizer::ErrorDescription(failed);
      return;
    }
    usedMegabytes =
        double(record.blockCount - record.freeBlocks) * record.blockSectors * kSectorSize / 1e6;
  }
};

const SourceVolume* SourceOrSkip(benchmark::State& state) {
  return bench::SourceOrSkip<SourceVolume>(state);
}

double copyFigure = 0, partcloneFigure = 0, shrinkFigure = 0, resize2fsFigure = 0;

// CopyPartition of the source into a fresh image of targetBytes.
void CopyInto(benchmark::State& state, uint64_t targetBytes, double& figure) {
  const SourceVolume* source = SourceOrSkip(state);
  if (!source) return;
  bench::TimeCopy(state, source->image, source->directory.path() / "copy.img", targetBytes,
                  resizer::kFsExt3, "e2fsck -fn", usedMegabytes, figure);
}

// A Debian tool's command, timed; prepare runs untimed before each.
void TimeTool(benchmark::State& state, const std::string& tool, const std::string& prepare,
              const std::string& command, double& figure) {
  if (SourceOrSkip(state)) bench::TimeTool(state, tool, prepare, command, usedMegabytes, figure);
}

void Ext3Copy(benchmark::State& state) { CopyInto(state, kVolumeBytes, copyFigure); }
BENCHMARK(Ext3Copy)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void PartcloneExtfs(benchmark::State& state) {
  const SourceVolume* source = SourceOrSkip(state);
  if (!source) return;
  const auto target = bench::Quoted(source->directory.path() / "partclone.img");
  TimeTool(
      state, "partclone.extfs",
      "truncate -s 0 " + target + " && truncate -s " + std::to_string(kVolumeBytes) + " " + target,
      "partclone.extfs -q -b -s " + bench::Quoted(source->image) + " -O " + target + " -L " +
          bench::Quoted(source->directory.path() / "partclone.log"),
      partcloneFigure);
}
BENCHMARK(PartcloneExtfs)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void Ext3Shrink(benchmark::State& state) { CopyInto(state, kShrunkBytes, shrinkFigure); }
BENCHMARK(Ext3Shrink)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void Resize2fsShrink(benchmark::State& state) {
  const SourceVolume* source = SourceOrSkip(state);
  if (!source) return;
  const auto copy = bench::Quoted(source->directory.path() / "resized.img");
  TimeTool(state, "resize2fs", "cp --sparse=always " + bench::Quoted(source->image) + " " + copy,
           "resize2fs -f " + copy + " " + std::to_string(kShrunkBytes / 4096), resize2fsFigure);
}
BENCHMARK(Resize2fsShrink)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void Summary() {
  if (copyFigure > 0 && partcloneFigure > 0)
    std::printf(
        "\next3 copy of %.0f MB used data: CopyPartition %.0f MB/s, partclone.extfs -b %.0f MB/s, "
        "ratio %.2f (goal: at least 1.00)\n",
        usedMegabytes, copyFigure, partcloneFigure, copyFigure / partcloneFigure);
  if (shrinkFigure > 0 && resize2fsFigure > 0)
    std::printf(
        "ext3 shrink to 70 %%: CopyPartition %.0f MB/s, resize2fs on a copy %.0f MB/s, ratio "
        "%.2f\n",
        shrinkFigure, resize2fsFigure, shrinkFigure / resize2fsFigure);
}

}  // namespace

int main(int argc, char** argv) {
  resizer::RegisterExt3fsProcessor();
  return bench::RunBenchmarks(argc, argv, workDirectory, Summary);
}
