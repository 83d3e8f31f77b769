// NTFS copy throughput: a 1 GiB NTFS volume with 4 KiB clusters, 60 % full of files of mixed
// sizes in a few folders (mkntfs and an ntfs-3g mount, made once per run in a work directory
// beside this program). Copied through CopyPartition into a fresh image of the same size beside
// partclone.ntfs -b and beside ntfsclone --overwrite; into an image of 70 % of the size beside
// ntfsresize shrinking a copy of the source to that size (the copy made untimed); and into 512-byte
// clusters beside ntfsclone's plain copy, which shows what the cluster change costs. Both sides
// read from the page cache and make their target durable (our flush, sync after the tool); the
// copy is timed whole, loading the source included. Figures are MB/s of used data; the two sides
// run in alternation (side_by_side.h; goal: at least as fast as partclone).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "fsproc/generic/partition_api.h"
#include "fsproc/generic/partition_parameters.h"
#include "fsproc/ntfs/ntfs_processor.h"
#include "imaging/bench/bench_support.h"
#include "imaging/bench/side_by_side.h"
#include "tools/bench/bench_volume.h"

namespace {

constexpr uint64_t kVolumeBytes = uint64_t(1) << 30;
constexpr uint64_t kFilledBytes = kVolumeBytes * 6 / 10;
constexpr uint64_t kShrunkBytes = kVolumeBytes * 7 / 10 / 4096 * 4096;
const char kTools[] = "PATH=$PATH:/usr/sbin:/sbin ";
constexpr unsigned kRounds = 5;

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
    if (!Run(std::string(kTools) +
             "command -v mkntfs >/dev/null && command -v ntfs-3g >/dev/null")) {
      failure = "mkntfs or ntfs-3g is not installed";
      return;
    }
    image = std::filesystem::absolute(directory.path() / "source.img");
    const std::filesystem::path mount = directory.path() / "mnt";
    const std::string quoted = bench::Quoted(image);
    if (!bench::MakeEmptyImage(image, kVolumeBytes) ||
        !Run(std::string(kTools) + "mkntfs -F -Q -q -c 4096 " + quoted + " >/dev/null 2>&1") ||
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
    resizer::PartitionParameters record = bench::WholeDisk(disk);
    record.fsType = resizer::kFsNtfs;
    if (resizer::ErrorText failed = resizer::LoadPartitionParameters(record)) {
      failure = resizer::ErrorDescription(failed);
      return;
    }
    usedMegabytes = double(record.blockCount - record.freeBlocks) * record.blockSectors *
                    bench::kVolumeSectorSize / 1e6;
  }
};

const SourceVolume* SourceOrSkip(benchmark::State& state) {
  static const SourceVolume source;
  if (source.failure.empty()) return &source;
  state.SkipWithError(source.failure.c_str());
  return nullptr;
}

// The NTFS volume copied through CopyPartition into a fresh image of targetBytes at clusters of
// clusterSectors (0: the source's) beside the tool's command (prepare makes its target,
// untimed), both targets made durable; a copy only counts when ntfsresize finds it sound.
void CopyBesideTool(benchmark::State& state, uint64_t targetBytes, uint8_t clusterSectors,
                    const std::string& tool, const std::string& prepare, const std::string& command,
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
       [&] {
         return bench::CopyWholeImage(source->image, target, resizer::kFsNtfs, clusterSectors);
       }},
      {[&] { return bench::ShellStep(prepare, "preparing " + tool); },
       [&] {
         return bench::ShellStep(std::string(kTools) + "(" + command + ") >/dev/null 2>&1", tool);
       }});
  if (result.failure.empty() && !Run(std::string(kTools) + "ntfsresize --check -f " +
                                     bench::Quoted(target) + " >/dev/null 2>&1")) {
    state.SkipWithError("ntfsresize --check finds errors in the copy");
    return;
  }
  bench::ReportSideBySide(state, comparison, result);
}

// A fresh image of the volume's size for a tool to copy into.
std::string FreshImage(const std::string& image) {
  return "truncate -s 0 " + image + " && truncate -s " + std::to_string(kVolumeBytes) + " " + image;
}

std::string NtfscloneCommand(const SourceVolume& source, const std::string& target) {
  return "ntfsclone --overwrite " + target + " " + bench::Quoted(source.image) + " && sync " +
         target;
}

void NtfsCopyBesidePartclone(benchmark::State& state) {
  const SourceVolume* source = SourceOrSkip(state);
  if (!source) return;
  const auto target = bench::Quoted(source->directory.path() / "partclone.img");
  CopyBesideTool(state, kVolumeBytes, 0, "partclone.ntfs", FreshImage(target),
                 "partclone.ntfs -q -b -s " + bench::Quoted(source->image) + " -O " + target +
                     " -L " + bench::Quoted(source->directory.path() / "partclone.log") +
                     " && sync " + target,
                 {"NTFS copy", usedMegabytes, "CopyPartition", "partclone.ntfs -b", 1.0});
}
BENCHMARK(NtfsCopyBesidePartclone)->Unit(benchmark::kMillisecond)->Iterations(1);

void NtfsCopyBesideNtfsclone(benchmark::State& state) {
  const SourceVolume* source = SourceOrSkip(state);
  if (!source) return;
  const auto target = bench::Quoted(source->directory.path() / "ntfsclone.img");
  CopyBesideTool(state, kVolumeBytes, 0, "ntfsclone", FreshImage(target),
                 NtfscloneCommand(*source, target),
                 {"NTFS copy", usedMegabytes, "CopyPartition", "ntfsclone --overwrite"});
}
BENCHMARK(NtfsCopyBesideNtfsclone)->Unit(benchmark::kMillisecond)->Iterations(1);

void NtfsShrinkBesideNtfsresize(benchmark::State& state) {
  const SourceVolume* source = SourceOrSkip(state);
  if (!source) return;
  const auto copy = bench::Quoted(source->directory.path() / "resized.img");
  CopyBesideTool(
      state, kShrunkBytes, 0, "ntfsresize",
      "cp --sparse=always " + bench::Quoted(source->image) + " " + copy + " && sync " + copy,
      "ntfsresize -f -f -s " + std::to_string(kShrunkBytes) + " " + copy + " && sync " + copy,
      {"NTFS copy into 70 %", usedMegabytes, "CopyPartition", "ntfsresize on a copy"});
}
BENCHMARK(NtfsShrinkBesideNtfsresize)->Unit(benchmark::kMillisecond)->Iterations(1);

void NtfsCopyTo512ByteClusters(benchmark::State& state) {
  const SourceVolume* source = SourceOrSkip(state);
  if (!source) return;
  const auto target = bench::Quoted(source->directory.path() / "ntfsclone.img");
  CopyBesideTool(state, kVolumeBytes, 1, "ntfsclone", FreshImage(target),
                 NtfscloneCommand(*source, target),
                 {"NTFS copy to 512-byte clusters", usedMegabytes, "CopyPartition",
                  "ntfsclone --overwrite at 4 KiB"});
}
BENCHMARK(NtfsCopyTo512ByteClusters)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  resizer::RegisterNTFSProcessor();
  return bench::RunBenchmarks(argc, argv, workDirectory);
}
