// JFS and XFS block-copy throughput: 1 GiB volumes of 4 KiB blocks, 60 % full of files of mixed
// sizes, each filled once per run by the kernel's own driver (the mount helper under qemu; XFS
// as V4, which that kernel still mounts) in a work directory beside this program. Each is copied
// through CopyPartition into a fresh image of the same size beside partclone copying the same
// volume: partclone.xfs, which also copies only the used blocks, and partclone.dd for JFS
// (Debian's partclone has no JFS module, so the tool copies every block); XFS also beside dd
// copying a file of the used size (goal: 70 % of its pace). Both sides read from
// the page cache and make their target durable (our flush, sync after the tool); the copy is timed
// whole, loading the source included. Figures are MB/s of used data; the two sides run in
// alternation (side_by_side.h; goal: 2.5 times partclone.xfs's pace, faster than partclone.dd).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "fsproc/generic/partition_parameters.h"
#include "fsproc/jfs/jfs_processor.h"
#include "fsproc/xfs/xfs_processor.h"
#include "imaging/bench/bench_support.h"
#include "core/bench/side_by_side.h"
#include "tools/bench/bench_volume.h"

namespace {

using bench::kVolumeBytes;

std::filesystem::path workDirectory = ".";

// How one file system's source volume is made and checked.
struct Kind {
  const char* name;  // the mount helper's file-system type
  const char* what;
  uint32_t type;
  const char* mkfs;
  const char* checker;
  const char* partclone;
  const char* partcloneOptions;
  double overPartclone;  // the goal beside partclone
};
// partclone.dd copies every block, so beating it is the least to ask.
constexpr Kind kJfs{"jfs",          "JFS copy", resizer::kFsJfs, "mkfs.jfs -q", "jfs_fsck -n",
                    "partclone.dd", "",         1.0};
constexpr Kind kXfs{"xfs",
                    "XFS copy",
                    resizer::kFsXfs,
                    "mkfs.xfs -q -f -m crc=0 -n ftype=0 -s size=512",
                    "xfs_repair -n -f",
                    "partclone.xfs",
                    "-b",
                    bench::kOverCopyTool};

template <const Kind& kKind>
struct FilledVolume {
  bench::WorkDirectory directory{workDirectory, std::string("bench_block_copy_") + kKind.name};
  std::filesystem::path image;
  double usedMegabytes = 0;
  std::string failure;

  FilledVolume() {
    const std::string mkfs = kKind.mkfs;
    failure = bench::SourceFailure(directory, mkfs.substr(0, mkfs.find(' ')));
    if (!failure.empty()) return;
    image = std::filesystem::absolute(directory.path() / "source.img");
    failure = bench::MakeHelperFilledVolume(directory.path(), image, mkfs, kKind.name, kKind.type,
                                            VELMORA_MOUNT_HELPER, usedMegabytes);
  }
};

template <const Kind& kKind>
void CopyBesidePartclone(benchmark::State& state) {
  const auto* source = bench::SourceOrSkip<FilledVolume<kKind>>(state);
  if (!source) return;
  bench::CopyBesideTool(state,
                        {source->image, source->directory.path() / "copy.img", kVolumeBytes,
                         kKind.type, kKind.checker},
                        bench::PartcloneCopy(kKind.partclone, kKind.partcloneOptions,
                                             source->directory.path(), source->image, kVolumeBytes),
                        {kKind.what, source->usedMegabytes, "CopyPartition", kKind.partclone,
                         kKind.overPartclone});
}

// The same copy beside dd copying a file of the used size.
template <const Kind& kKind>
void CopyBesideDd(benchmark::State& state) {
  const auto* source = bench::SourceOrSkip<FilledVolume<kKind>>(state);
  if (!source) return;
  bench::CopyBesideTool(
      state,
      {source->image, source->directory.path() / "copy.img", kVolumeBytes, kKind.type,
       kKind.checker},
      bench::DdOfUsedSize(source->directory.path(), source->image, source->usedMegabytes),
      {kKind.what, source->usedMegabytes, "CopyPartition", "dd of the used size",
       bench::kShareOfDd});
}

void XFSCopyBesidePartcloneXfs(benchmark::State& state) { CopyBesidePartclone<kXfs>(state); }
BENCHMARK(XFSCopyBesidePartcloneXfs)->Unit(benchmark::kMillisecond)->Iterations(1);
void XFSCopyBesideDd(benchmark::State& state) { CopyBesideDd<kXfs>(state); }
BENCHMARK(XFSCopyBesideDd)->Unit(benchmark::kMillisecond)->Iterations(1);

void JFSCopyBesidePartcloneDd(benchmark::State& state) { CopyBesidePartclone<kJfs>(state); }
BENCHMARK(JFSCopyBesidePartcloneDd)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  resizer::RegisterJFSProcessor();
  resizer::RegisterXFSProcessor();
  return bench::CopyBenchmarkMain(argc, argv, workDirectory);
}
