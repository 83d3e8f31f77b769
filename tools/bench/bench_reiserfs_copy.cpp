// ReiserFS copy throughput: a 1 GiB ReiserFS volume of 4 KiB blocks, 60 % full of files of mixed
// sizes, filled once per run by the kernel's own driver (the mount helper under qemu) in a work
// directory beside this program. Copied through CopyPartition into a fresh image of the same
// size beside partclone.dd copying the same volume (Debian's partclone has no ReiserFS module,
// so the tool copies every block, used or not), and into an image of 70 % of the size beside
// cp and resize_reiserfs making a copy of the source of that size. Both sides
// read from the page cache and make their target durable (our flush, sync after the tool); the
// copy is timed whole, loading the source included. Figures are MB/s of used data; the two sides
// run in alternation (side_by_side.h; goal: at least as fast as partclone.dd).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "fsproc/generic/partition_api.h"
#include "fsproc/generic/partition_parameters.h"
#include "fsproc/reiserfs/reiserfs_processor.h"
#include "imaging/bench/bench_support.h"
#include "core/bench/side_by_side.h"
#include "tools/bench/bench_volume.h"

namespace {

using bench::kShrunkBytes;
using bench::kVolumeBytes;

std::filesystem::path workDirectory = ".";
double usedMegabytes = 0;

using bench::Quoted;

struct SourceVolume {
  bench::WorkDirectory directory{workDirectory, "bench_reiserfs_copy"};
  std::filesystem::path image;
  std::string failure;

  SourceVolume() {
    failure = bench::SourceFailure(directory, "mkreiserfs");
    if (!failure.empty()) return;
    image = std::filesystem::absolute(directory.path() / "source.img");
    failure =
        bench::MakeHelperFilledVolume(directory.path(), image, "mkreiserfs -q -f", "reiserfs",
                                      resizer::kFsReiserFs, VELMORA_MOUNT_HELPER, usedMegabytes);
  }
};

const SourceVolume* SourceOrSkip(benchmark::State& state) {
  return bench::SourceOrSkip<SourceVolume>(state);
}

// Our copy of the source into a fresh image of targetBytes.
bench::WholeCopy OurCopy(const SourceVolume& source, uint64_t targetBytes) {
  return {source.image, source.directory.path() / "copy.img", targetBytes, resizer::kFsReiserFs,
          "reiserfsck --check --yes"};
}

void ReiserFSCopyBesidePartcloneDd(benchmark::State& state) {
  const SourceVolume* source = SourceOrSkip(state);
  if (!source) return;
  bench::CopyBesideTool(state, OurCopy(*source, kVolumeBytes),
                        bench::PartcloneCopy("partclone.dd", "", source->directory.path(),
                                             source->image, kVolumeBytes),
                        {"ReiserFS copy", usedMegabytes, "CopyPartition", "partclone.dd", 1.0});
}
BENCHMARK(ReiserFSCopyBesidePartcloneDd)->Unit(benchmark::kMillisecond)->Iterations(1);

// resize_reiserfs shrinks in place, and the kernel fills a volume from its start, so it has little
// to move: the copy of the source it shrinks is timed with it, for the same job of a new smaller
// volume beside an untouched source. It asks before it shrinks; the answer is given on its input.
void ReiserFSShrinkBesideResizeReiserfs(benchmark::State& state) {
  const SourceVolume* source = SourceOrSkip(state);
  if (!source) return;
  const auto copy = Quoted(source->directory.path() / "resized.img");
  bench::CopyBesideTool(
      state, OurCopy(*source, kShrunkBytes),
      {"resize_reiserfs", "rm -f " + copy,
       "cp --sparse=always " + Quoted(source->image) + " " + copy +
           " && echo y | resize_reiserfs -f -q -s " + std::to_string(kShrunkBytes / 1024) + "K " +
           copy + " && sync " + copy},
      {"ReiserFS copy into 70 %", usedMegabytes, "CopyPartition", "cp and resize_reiserfs"});
}
BENCHMARK(ReiserFSShrinkBesideResizeReiserfs)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  resizer::RegisterReiserFSProcessor();
  return bench::CopyBenchmarkMain(argc, argv, workDirectory);
}
