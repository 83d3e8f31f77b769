// NTFS load speed: a volume of 100,000 files (mkntfs, filled through an ntfs-3g mount, made once
// per run in a work directory beside this program) loaded in full (opened, every record read and
// checked) beside ntfsresize -i -f, which also opens the volume and reads every record to count
// the clusters in use (goal: at least as fast). The image bitmap, a quick query that reads the
// volume's own allocation bitmap and not the records, runs beside the same ntfsresize: not the
// same job, its ratio only shows what the quick path saves over a walk of every record. No side
// writes anything; all read the volume from the page cache, and the sides run in alternation
// (side_by_side.h). Figures are MB of used data per second.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "fsproc/generic/bitmap.h"
#include "fsproc/generic/memory_guard.h"
#include "fsproc/generic/number_array.h"
#include "fsproc/generic/partition_api.h"
#include "fsproc/generic/partition_parameters.h"
#include "fsproc/ntfs/ntfs_processor.h"
#include "imaging/bench/bench_support.h"
#include "core/bench/side_by_side.h"
#include "tools/bench/bench_volume.h"

namespace {

constexpr uint32_t kFiles = 100000;
constexpr unsigned kRounds = 5;

std::filesystem::path workDirectory = ".";

using bench::Quoted;
using bench::Run;
using bench::WithTools;

double usedMegabytes = 0;

struct SourceVolume {
  bench::WorkDirectory directory{workDirectory, "bench_ntfs_load"};
  std::filesystem::path image;
  std::string failure;

  SourceVolume() {
    failure = bench::SourceFailure(directory, "mkntfs");
    if (!failure.empty()) return;
    image = std::filesystem::absolute(directory.path() / "volume.img");
    // A hundred folders of a thousand small files each.
    const auto fill = [](const std::filesystem::path& mount) {
      return Run("cd " + Quoted(mount) +
                 " && for d in $(seq 100); do mkdir d$d && (cd d$d && seq " +
                 std::to_string(kFiles / 100) +
                 " | sed 's/^/file_/' | xargs sh -c 'for f; do echo $f > $f; done' sh); done");
    };
    failure = bench::MakeFilledNtfsVolume(directory.path(), image, uint64_t(1) << 30, fill,
                                          usedMegabytes);
  }
};

resizer::PartitionParameters NtfsVolume(simpledisk& disk) {
  resizer::PartitionParameters record = bench::WholeDisk(disk);
  record.fsType = resizer::kFsNtfs;
  return record;
}

std::string FullLoad(const SourceVolume& source) {
  bench::ImageFileDisk disk(source.image, true);
  resizer::PartitionParameters record = NtfsVolume(disk);
  if (resizer::ErrorText failed = resizer::LoadPartitionParameters(record))
    return resizer::ErrorDescription(failed);
  return record.fileCount >= kFiles ? "" : "the load counts too few files";
}

std::string Bitmap(const SourceVolume& source) {
  bench::ImageFileDisk disk(source.image, true);
  resizer::PartitionParameters record = NtfsVolume(disk);
  resizer::NumberArray bounds;
  resizer::Bitmap used;
  if (resizer::ErrorText failed =
          resizer::RunGuarded([&] { resizer::GetPartitionBitmap(record, bounds, used, true); }))
    return resizer::ErrorDescription(failed);
  return used.Size() > 0 ? "" : "the bitmap is empty";
}

// ours (on the source) beside ntfsresize -i -f on the same volume, reported as what and ours.
void BesideNtfsresize(benchmark::State& state, std::string (*ours)(const SourceVolume&),
                      const char* what, const char* oursName, double goal) {
  const SourceVolume* source = bench::SourceOrSkip<SourceVolume>(state);
  if (!source) return;
  if (!bench::ToolInstalled("ntfsresize")) {
    state.SkipWithError("ntfsresize is not installed");
    return;
  }
  const std::string ntfsresize =
      WithTools("ntfsresize -i -f " + Quoted(source->image)) + " >/dev/null 2>&1";
  const bench::SideBySide result = bench::RunSideBySide(
      kRounds, {nullptr, [&] { return ours(*source); }},
      {nullptr, [&] { return bench::ShellStep(ntfsresize, "ntfsresize -i -f"); }});
  bench::ReportSideBySide(state, {what, usedMegabytes, oursName, "ntfsresize -i -f", goal}, result);
}

void NtfsFullLoad(benchmark::State& state) {
  BesideNtfsresize(state, FullLoad, "NTFS full load of 100,000 files", "LoadPartitionParameters",
                   1.0);
}
BENCHMARK(NtfsFullLoad)->Unit(benchmark::kMillisecond)->Iterations(1);

void NtfsBitmap(benchmark::State& state) {
  BesideNtfsresize(state, Bitmap, "NTFS image bitmap (quick, not the same job)",
                   "GetPartitionBitmap", 0);
}
BENCHMARK(NtfsBitmap)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  resizer::RegisterNTFSProcessor();
  return bench::RunBenchmarks(argc, argv, workDirectory);
}
