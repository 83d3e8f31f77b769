// FAT copy throughput: a 1 GiB FAT32 volume, 60 % full of files of mixed sizes in a few folders
// (mkfs.fat and mcopy, made once per run in a work directory beside this program), copied
// through CopyPartition into a fresh image file of the same size; beside it partclone.fat -b
// copies the same volume. Both read the source from the page cache and make the target durable
// (CopyPartition flushes it, partclone is followed by sync of the target); the copy is timed whole,
// loading the source included. Figures are MB/s of used data (used clusters times the cluster
// size), the two sides run in alternation (side_by_side.h; goal: at least as fast as partclone).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "fsproc/fat/fat_processor.h"
#include "fsproc/generic/partition_api.h"
#include "fsproc/generic/partition_parameters.h"
#include "imaging/bench/bench_support.h"
#include "core/bench/side_by_side.h"
#include "tools/bench/bench_volume.h"

namespace {

using bench::kFilledBytes;
using bench::kVolumeBytes;

std::filesystem::path workDirectory = ".";

using bench::Quoted;
using bench::Run;

double usedMegabytes = 0;

// The source volume, made on first use and removed at exit with its work directory.
struct SourceVolume {
  bench::WorkDirectory directory{workDirectory, "bench_fat_copy"};
  std::filesystem::path image;
  std::string failure;

  SourceVolume() {
    failure = bench::SourceFailure(directory, "mkfs.fat");
    if (failure.empty() && !bench::ToolInstalled("mcopy")) failure = "mcopy is not installed";
    if (!failure.empty()) return;
    // Absolute: mcopy runs from the folder of the files.
    image = std::filesystem::absolute(directory.path() / "source.img");
    const std::filesystem::path files = directory.path() / "files";
    if (!bench::WriteSourceFiles(files, kFilledBytes)) {
      failure = "cannot write the source files";
      return;
    }
    if (!bench::MakeEmptyImage(image, kVolumeBytes) ||
        !Run(std::string(bench::kToolPath) + "mkfs.fat -F 32 " + Quoted(image) + " >/dev/null") ||
        !Run("cd " + Quoted(files) + " && MTOOLS_SKIP_CHECK=1 mcopy -s -Q -i " + Quoted(image) +
             " dir0 dir1 dir2 dir3 dir4 ::")) {
      failure = "cannot make the FAT32 source volume";
      return;
    }
    std::filesystem::remove_all(files);
    failure = bench::MeasureUsedMegabytes(image, resizer::kFsFat32, usedMegabytes);
  }
};

void FatCopyBesidePartclone(benchmark::State& state) {
  const SourceVolume* source = bench::SourceOrSkip<SourceVolume>(state);
  if (!source) return;
  bench::CopyBesideTool(state,
                        {source->image, source->directory.path() / "copy.img", kVolumeBytes,
                         resizer::kFsFat32, "fsck.fat -n"},
                        bench::PartcloneCopy("partclone.fat", "-b", source->directory.path(),
                                             source->image, kVolumeBytes),
                        {"FAT32 copy", usedMegabytes, "CopyPartition", "partclone.fat -b", 1.0});
}
BENCHMARK(FatCopyBesidePartclone)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  resizer::RegisterFATProcessors();
  return bench::CopyBenchmarkMain(argc, argv, workDirectory);
}
