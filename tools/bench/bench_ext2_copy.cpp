// ext3 copy throughput: a 1 GiB ext3 volume of 4 KiB blocks, 60 % full of files of mixed sizes
// (mke2fs -d, made once per run in a work directory beside this program). Copied through
// CopyPartition into a fresh image of the same size beside partclone.extfs -b and beside dd
// copying a file of the used size (goal: 70 % of its pace), and into an image of 70 % of the size
// beside cp and resize2fs making a copy of the source of that size. Both sides read from the page
// cache and make their target durable (our flush, sync after the tool); the copy is timed whole,
// loading the source included. Figures are MB/s of used data; the two sides run in alternation
// (side_by_side.h; goal: 2.5 times partclone's pace).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "fsproc/ext2/ext2_processor.h"
#include "fsproc/generic/partition_api.h"
#include "fsproc/generic/partition_parameters.h"
#include "imaging/bench/bench_support.h"
#include "core/bench/side_by_side.h"
#include "tools/bench/bench_volume.h"

namespace {

using bench::kFilledBytes;
using bench::kShrunkBytes;
using bench::kVolumeBytes;

std::filesystem::path workDirectory = ".";

using bench::Quoted;
using bench::Run;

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
             Quoted(files) + " " + Quoted(image) + " >/dev/null 2>&1")) {
      failure = "cannot make the ext3 source volume";
      return;
    }
    std::filesystem::remove_all(files);
    failure = bench::MeasureUsedMegabytes(image, resizer::kFsExt3, usedMegabytes);
  }
};

const SourceVolume* SourceOrSkip(benchmark::State& state) {
  return bench::SourceOrSkip<SourceVolume>(state);
}

// Our copy of the source into a fresh image of targetBytes.
bench::WholeCopy OurCopy(const SourceVolume& source, uint64_t targetBytes) {
  return {source.image, source.directory.path() / "copy.img", targetBytes, resizer::kFsExt3,
          "e2fsck -fn"};
}

void Ext3CopyBesidePartclone(benchmark::State& state) {
  const SourceVolume* source = SourceOrSkip(state);
  if (!source) return;
  bench::CopyBesideTool(state, OurCopy(*source, kVolumeBytes),
                        bench::PartcloneCopy("partclone.extfs", "-b", source->directory.path(),
                                             source->image, kVolumeBytes),
                        {"ext3 copy", usedMegabytes, "CopyPartition", "partclone.extfs -b",
                         bench::kOverCopyTool});
}
BENCHMARK(Ext3CopyBesidePartclone)->Unit(benchmark::kMillisecond)->Iterations(1);

void Ext3CopyBesideDd(benchmark::State& state) {
  const SourceVolume* source = SourceOrSkip(state);
  if (!source) return;
  bench::CopyBesideTool(
      state, OurCopy(*source, kVolumeBytes),
      bench::DdOfUsedSize(source->directory.path(), source->image, usedMegabytes),
      {"ext3 copy", usedMegabytes, "CopyPartition", "dd of the used size", bench::kShareOfDd});
}
BENCHMARK(Ext3CopyBesideDd)->Unit(benchmark::kMillisecond)->Iterations(1);

// resize2fs shrinks in place and mke2fs -d fills a volume from its start, so it has little to
// move: the copy of the source it shrinks is timed with it, for the same job of a new smaller
// volume beside an untouched source.
void Ext3ShrinkBesideResize2fs(benchmark::State& state) {
  const SourceVolume* source = SourceOrSkip(state);
  if (!source) return;
  const auto copy = Quoted(source->directory.path() / "resized.img");
  bench::CopyBesideTool(
      state, OurCopy(*source, kShrunkBytes),
      {"resize2fs", "rm -f " + copy,
       "cp --sparse=always " + Quoted(source->image) + " " + copy + " && resize2fs -f " + copy +
           " " + std::to_string(kShrunkBytes / 4096) + " && sync " + copy},
      {"ext3 copy into 70 %", usedMegabytes, "CopyPartition", "cp and resize2fs"});
}
BENCHMARK(Ext3ShrinkBesideResize2fs)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  resizer::RegisterExt3fsProcessor();
  return bench::CopyBenchmarkMain(argc, argv, workDirectory);
}
