// NTFS copy throughput: a 1 GiB NTFS volume with 4 KiB clusters, 60 % full of files of mixed
// sizes in a few folders (mkntfs and an ntfs-3g mount, made once per run in a work directory
// beside this program). Copied through CopyPartition into a fresh image of the same size beside
// partclone.ntfs -b, beside ntfsclone --overwrite and beside dd copying a file of the used size
// (goal: 70 % of its pace); into an image of 70 % of the size beside
// cp and ntfsresize copying the source and shrinking the copy (both timed); and into 512-byte
// clusters beside ntfsclone's plain copy, which shows what the cluster change costs. Both sides
// read from the page cache and make their target durable (our flush, sync after the tool); the
// copy is timed whole, loading the source included. Figures are MB/s of used data; the two sides
// run in alternation (side_by_side.h; goal: 2.5 times the pace of partclone and of ntfsclone).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "fsproc/generic/partition_api.h"
#include "fsproc/generic/partition_parameters.h"
#include "fsproc/ntfs/ntfs_processor.h"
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
  bench::WorkDirectory directory{workDirectory, "bench_ntfs_copy"};
  std::filesystem::path image;
  std::string failure;

  SourceVolume() {
    failure = bench::SourceFailure(directory, "mkntfs");
    if (!failure.empty()) return;
    image = std::filesystem::absolute(directory.path() / "source.img");
    failure = bench::MakeFilledNtfsVolume(
        directory.path(), image, kVolumeBytes,
        [](const std::filesystem::path& mount) {
          return bench::WriteSourceFiles(mount, kFilledBytes);
        },
        usedMegabytes);
  }
};

const SourceVolume* SourceOrSkip(benchmark::State& state) {
  return bench::SourceOrSkip<SourceVolume>(state);
}

// Our copy of the source into a fresh image of targetBytes at clusters of blockSectors (0: the
// source's); a copy only counts when ntfsresize finds it sound.
bench::WholeCopy OurCopy(const SourceVolume& source, uint64_t targetBytes,
                         uint8_t blockSectors = 0) {
  return {source.image,
          source.directory.path() / "copy.img",
          targetBytes,
          resizer::kFsNtfs,
          "ntfsresize --check -f",
          blockSectors};
}

// ntfsclone copying the source into a fresh image of the volume's size, then synced.
bench::ToolCommand Ntfsclone(const SourceVolume& source) {
  const std::filesystem::path image = source.directory.path() / "ntfsclone.img";
  return {"ntfsclone", bench::EmptyImageCommand(image, kVolumeBytes),
          "ntfsclone --overwrite " + Quoted(image) + " " + Quoted(source.image) + " && sync " +
              Quoted(image)};
}

void NtfsCopyBesidePartclone(benchmark::State& state) {
  const SourceVolume* source = SourceOrSkip(state);
  if (!source) return;
  bench::CopyBesideTool(state, OurCopy(*source, kVolumeBytes),
                        bench::PartcloneCopy("partclone.ntfs", "-b", source->directory.path(),
                                             source->image, kVolumeBytes),
                        {"NTFS copy", usedMegabytes, "CopyPartition", "partclone.ntfs -b",
                         bench::kOverCopyTool});
}
BENCHMARK(NtfsCopyBesidePartclone)->Unit(benchmark::kMillisecond)->Iterations(1);

void NtfsCopyBesideNtfsclone(benchmark::State& state) {
  const SourceVolume* source = SourceOrSkip(state);
  if (!source) return;
  bench::CopyBesideTool(state, OurCopy(*source, kVolumeBytes), Ntfsclone(*source),
                        {"NTFS copy", usedMegabytes, "CopyPartition", "ntfsclone --overwrite",
                         bench::kOverCopyTool});
}
BENCHMARK(NtfsCopyBesideNtfsclone)->Unit(benchmark::kMillisecond)->Iterations(1);

void NtfsCopyBesideDd(benchmark::State& state) {
  const SourceVolume* source = SourceOrSkip(state);
  if (!source) return;
  bench::CopyBesideTool(
      state, OurCopy(*source, kVolumeBytes),
      bench::DdOfUsedSize(source->directory.path(), source->image, usedMegabytes),
      {"NTFS copy", usedMegabytes, "CopyPartition", "dd of the used size", bench::kShareOfDd});
}
BENCHMARK(NtfsCopyBesideDd)->Unit(benchmark::kMillisecond)->Iterations(1);

void NtfsShrinkBesideNtfsresize(benchmark::State& state) {
  const SourceVolume* source = SourceOrSkip(state);
  if (!source) return;
  const auto copy = Quoted(source->directory.path() / "resized.img");
  bench::CopyBesideTool(
      state, OurCopy(*source, kShrunkBytes),
      {"ntfsresize",
       // The copy is timed with the shrink: our side copies and shrinks in one.
       "rm -f " + copy,
       "cp --sparse=always " + Quoted(source->image) + " " + copy + " && ntfsresize -f -f -s " +
           std::to_string(kShrunkBytes) + " " + copy + " && sync " + copy},
      {"NTFS copy into 70 %", usedMegabytes, "CopyPartition", "cp and ntfsresize"});
}
BENCHMARK(NtfsShrinkBesideNtfsresize)->Unit(benchmark::kMillisecond)->Iterations(1);

void NtfsCopyTo512ByteClusters(benchmark::State& state) {
  const SourceVolume* source = SourceOrSkip(state);
  if (!source) return;
  bench::CopyBesideTool(state, OurCopy(*source, kVolumeBytes, 1), Ntfsclone(*source),
                        {"NTFS copy to 512-byte clusters", usedMegabytes, "CopyPartition",
                         "ntfsclone --overwrite at 4 KiB"});
}
BENCHMARK(NtfsCopyTo512ByteClusters)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  resizer::RegisterNTFSProcessor();
  return bench::CopyBenchmarkMain(argc, argv, workDirectory);
}
