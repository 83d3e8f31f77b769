// ext3 copy throughput: a 1 GiB ext3 volume of 4 KiB blocks, 60 % full of files of mixed sizes
// (mke2fs -d, made once per run in a work directory beside this program). Copied through
// CopyPartition into a fresh image of the same size beside partclone.extfs -b, and into an
// image of 70 % of the size beside resize2fs shrinking a copy of the source to that size (the copy
// made untimed). Both sides read from the page cache and make their target durable (our flush,
// sync after the tool); the copy is timed whole, loading the source included. Figures are MB/s of
// used data; the two sides run in alternation (side_by_side.h; goal: at least as fast as the
// Debian tools).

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
#include "imaging/bench/side_by_side.h"
#include "tools/bench/bench_volume.h"

namespace {

constexpr uint32_t kSectorSize = 512;
constexpr uint64_t kVolumeBytes = uint64_t(1) << 30;
constexpr uint64_t kFilledBytes = kVolumeBytes * 6 / 10;
constexpr uint64_t kShrunkBytes = kVolumeBytes * 7 / 10 / 4096 * 4096;
const char kTools[] = "PATH=$PATH:/usr/sbin:/sbin ";
constexpr unsigned kRounds = 5;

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
    if (directory.path().empty()) {
      failure = "cannot make the work directory";
      return;
    }
    if (!Run(std::string(kTools) + "command -v mke2fs >/dev/null 2>&1")) {
      failure = "mke2fs is not installed";
      return;
    }
    image = std::filesystem::absolute(directory.path() / "source.img");
    const std::filesystem::path files = directory.path() / "files";
    if (!bench::WriteSourceFiles(files, kFilledBytes)) {
      failure = "cannot write the source files";
      return;
    }
    if (!bench::MakeEmptyImage(image, kVolumeBytes) ||
        !Run(std::string(kTools) +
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
  static const SourceVolume source;
  if (source.failure.empty()) return &source;
  state.SkipWithError(source.failure.c_str());
  return nullptr;
}

// ext3 copied through CopyPartition into a fresh image of targetBytes beside the tool's command
// (prepare makes its target, untimed), both targets made durable.
void CopyBesideTool(benchmark::State& state, uint64_t targetBytes, const std::string& tool,
                    const std::string& prepare, const std::string& command,
                    const bench::Comparison& comparison) {
  if (!Run(std::string(kTools) + "command -v " + tool + " >/dev/null 2>&1")) {
    state.SkipWithError((tool + " is not installed").c_str());
    return;
  }
  const SourceVolume* source = SourceOrSkip(state);
  if (!source) return;
  const std::filesystem::path target = source->directory.path() / "copy.img";
  const bench::SideBySide result = bench::RunSideBySide(
      kRounds,
      {[&] {
         return bench::MakeEmptyImage(target, targetBytes) ? "" : std::string("no target image");
       },
       [&] { return bench::CopyWholeImage(source->image, target, resizer::kFsExt3); }},
      {[&] { return bench::ShellStep(prepare, "preparing " + tool); },
       [&] { return bench::ShellStep(std::string(kTools) + command + " >/dev/null 2>&1", tool); }});
  if (result.failure.empty() &&
      !Run(std::string(kTools) + "e2fsck -fn " + bench::Quoted(target) + " >/dev/null 2>&1")) {
    state.SkipWithError("e2fsck finds errors in the copy");
    return;
  }
  bench::ReportSideBySide(state, comparison, result);
}

void Ext3CopyBesidePartclone(benchmark::State& state) {
  const SourceVolume* source = SourceOrSkip(state);
  if (!source) return;
  const auto target = bench::Quoted(source->directory.path() / "partclone.img");
  CopyBesideTool(
      state, kVolumeBytes, "partclone.extfs",
      "truncate -s 0 " + target + " && truncate -s " + std::to_string(kVolumeBytes) + " " + target,
      "partclone.extfs -q -b -s " + bench::Quoted(source->image) + " -O " + target + " -L " +
          bench::Quoted(source->directory.path() / "partclone.log") + " && sync " + target,
      {"ext3 copy", usedMegabytes, "CopyPartition", "partclone.extfs -b", 1.0});
}
BENCHMARK(Ext3CopyBesidePartclone)->Unit(benchmark::kMillisecond)->Iterations(1);

void Ext3ShrinkBesideResize2fs(benchmark::State& state) {
  const SourceVolume* source = SourceOrSkip(state);
  if (!source) return;
  const auto copy = bench::Quoted(source->directory.path() / "resized.img");
  CopyBesideTool(
      state, kShrunkBytes, "resize2fs",
      "cp --sparse=always " + bench::Quoted(source->image) + " " + copy + " && sync " + copy,
      "resize2fs -f " + copy + " " + std::to_string(kShrunkBytes / 4096) + " && sync " + copy,
      {"ext3 shrink to 70 %", usedMegabytes, "CopyPartition", "resize2fs on a copy"});
}
BENCHMARK(Ext3ShrinkBesideResize2fs)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  resizer::RegisterExt3fsProcessor();
  return bench::RunBenchmarks(argc, argv, workDirectory);
}
