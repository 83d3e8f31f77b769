// FAT copy throughput: a 1 GiB FAT32 volume, 60 % full of files of mixed sizes in a few folders
// (mkfs.fat and mcopy, made once per run in a work directory beside this program), copied
// through CopyPartition into a fresh image file of the same size; beside it partclone.fat -b
// copies the same volume. Both read the source from the page cache and make the target durable
// (CopyPartition flushes it, partclone is followed by sync of the target); the copy is timed whole,
// loading the source included. Figures are MB/s of used data (used clusters times the cluster
// size), the two sides run in alternation (side_by_side.h; goal: at least as fast as partclone).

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
#include "fsproc/fat/fat_processor.h"
#include "fsproc/generic/partition_api.h"
#include "fsproc/generic/partition_parameters.h"
#include "imaging/bench/bench_support.h"
#include "imaging/bench/side_by_side.h"
#include "tools/bench/bench_volume.h"

namespace {

constexpr uint32_t kSectorSize = 512;
constexpr uint64_t kVolumeBytes = uint64_t(1) << 30;
constexpr uint64_t kFilledBytes = kVolumeBytes * 6 / 10;
constexpr unsigned kRounds = 5;

std::filesystem::path workDirectory = ".";

using bench::ImageFileDisk;
using bench::Run;
using bench::WholeDisk;

double usedMegabytes = 0;

// The source volume, made on first use and removed at exit with its work directory.
struct SourceVolume {
  bench::WorkDirectory directory{workDirectory, "bench_fat_copy"};
  std::filesystem::path image;
  std::string failure;

  SourceVolume() {
    if (directory.path().empty()) {
      failure = "cannot make the work directory";
      return;
    }
    if (!Run("command -v mkfs.fat >/dev/null 2>&1 || test -x /usr/sbin/mkfs.fat") ||
        !Run("command -v mcopy >/dev/null 2>&1")) {
      failure = "mkfs.fat or mcopy is not installed";
      return;
    }
    // Absolute: mcopy runs from the folder of the files.
    image = std::filesystem::absolute(directory.path() / "source.img");
    const std::filesystem::path files = directory.path() / "files";
    if (!bench::WriteSourceFiles(files, kFilledBytes)) {
      failure = "cannot write the source files";
      return;
    }
    const std::string quotedImage = bench::Quoted(image);
    if (!bench::MakeEmptyImage(image, kVolumeBytes) ||
        !Run("PATH=$PATH:/usr/sbin:/sbin mkfs.fat -F 32 " + quotedImage + " >/dev/null") ||
        !Run("cd " + bench::Quoted(files) + " && MTOOLS_SKIP_CHECK=1 mcopy -s -Q -i " +
             quotedImage + " dir0 dir1 dir2 dir3 dir4 ::")) {
      failure = "cannot make the FAT32 source volume";
      return;
    }
    std::filesystem::remove_all(files);
    MeasureUsedData();
  }

  // The used clusters as a full load counts them (a quick query may not know the free count).
  void MeasureUsedData() {
    ImageFileDisk disk(image);
    resizer::PartitionParameters record = WholeDisk(disk);
    record.fsType = resizer::kFsFat32;
    if (resizer::ErrorText failed = resizer::LoadPartitionParameters(record)) {
      failure = resizer::ErrorDescription(failed);
      return;
    }
    usedMegabytes =
        double(record.blockCount - record.freeBlocks) * record.blockSectors * kSectorSize / 1e6;
  }
};

const SourceVolume& Source() {
  static const SourceVolume source;
  return source;
}

// The source volume, or null once state is marked skipped because it could not be made.
const SourceVolume* SourceOrSkip(benchmark::State& state) {
  const SourceVolume& source = Source();
  if (source.failure.empty()) return &source;
  state.SkipWithError(source.failure.c_str());
  return nullptr;
}

void FatCopyBesidePartclone(benchmark::State& state) {
  if (!Run("command -v partclone.fat >/dev/null 2>&1 || test -x /usr/sbin/partclone.fat")) {
    state.SkipWithError("partclone.fat is not installed");
    return;
  }
  const SourceVolume* shared = SourceOrSkip(state);
  if (!shared) return;
  const SourceVolume& source = *shared;
  const std::filesystem::path copyImage = source.directory.path() / "copy.img";
  const std::filesystem::path partcloneImage = source.directory.path() / "partclone.img";
  const std::string command = "PATH=$PATH:/usr/sbin:/sbin partclone.fat -q -b -s " +
                              bench::Quoted(source.image) + " -O " + bench::Quoted(partcloneImage) +
                              " -L " + bench::Quoted(source.directory.path() / "partclone.log") +
                              " >/dev/null 2>&1 && sync " + bench::Quoted(partcloneImage);
  auto fresh = [](const std::filesystem::path& path) {
    return [path] {
      return bench::MakeEmptyImage(path, kVolumeBytes) ? "" : std::string("no target image");
    };
  };
  const bench::SideBySide result = bench::RunSideBySide(
      kRounds,
      {fresh(copyImage),
       [&] { return bench::CopyWholeImage(source.image, copyImage, resizer::kFsFat32); }},
      {fresh(partcloneImage), [&] { return bench::ShellStep(command, "partclone.fat -b"); }});
  // A fast copy only counts when it is a sound volume.
  const std::string check =
      "PATH=$PATH:/usr/sbin:/sbin fsck.fat -n " + bench::Quoted(copyImage) + " >/dev/null";
  if (result.failure.empty() && !Run(check)) {
    state.SkipWithError("fsck.fat finds errors in the copy");
    return;
  }
  bench::ReportSideBySide(
      state, {"FAT32 copy", usedMegabytes, "CopyPartition", "partclone.fat -b", 1.0}, result);
}
BENCHMARK(FatCopyBesidePartclone)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  resizer::RegisterFATProcessors();
  return bench::RunBenchmarks(argc, argv, workDirectory);
}
