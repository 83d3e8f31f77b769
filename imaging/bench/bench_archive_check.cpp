// Archive verification throughput: a 1 GiB partition (half text-like, a quarter random, a quarter
// zeros) imaged through the partition pipeline with compression code 5 and chunk digests into an
// archive file, then verified with every core decoding and hashing its chunks. Beside it the
// Debian tools doing the same job: pigz -t (which inflates on one thread; its other threads only
// read and check) testing a .gz of the same bytes made at level 3, the level code 5 stands for;
// and md5sum hashing the uncoded volume itself. All read from the page cache; every rate counts
// the 1 GiB of uncoded data. The files live in a
// temporary directory beside this program, made once per run and removed at its end. The two
// sides run in alternation (side_by_side.h), each as a process: ours is this program run again.

#include <benchmark/benchmark.h>
#include <fcntl.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/bench/side_by_side.h"
#include "files/posix_file.h"
#include "fsproc/generic/job_queue.h"
#include "imaging/archive/placement_record.h"
#include "imaging/backup/backup_image_builder.h"
#include "imaging/backup/backup_image_reader.h"
#include "imaging/bench/bench_support.h"
#include "imaging/bench/mixed_data.h"
#include "imaging/tests/partition_archive_fixture.h"

namespace {

constexpr uint32_t kSectorSize = 512;
constexpr size_t kPartitionBytes = size_t(1) << 30;
constexpr uint32_t kPartitionSectors = uint32_t(kPartitionBytes / kSectorSize);
constexpr int kCompressionCode = 5;
constexpr int kGzipLevel = 3;
constexpr unsigned kRounds = 5;

std::filesystem::path workDirectory = ".";

using bench::OpenFile;

// The files both sides read, made once: the archive and the gzip file of the same bytes.
struct Inputs {
  bench::WorkDirectory work{workDirectory, "bench_archive_check"};
  std::filesystem::path directory = work.path();
  std::filesystem::path archive;
  std::filesystem::path gzipFile;
  std::filesystem::path rawFile;
  uint64_t archiveBytes = 0;
  std::string failure;

  Inputs() {
    if (directory.empty()) {
      failure = "cannot make the work directory";
      return;
    }
    archive = directory / "partition.img";
    gzipFile = directory / "partition.gz";
    failure = Make();
  }

  std::string Make() {
    const std::vector<uint8_t> source = bench::MixedBytes(
        kPartitionBytes,
        {bench::Fill::kText, bench::Fill::kRandom, bench::Fill::kText, bench::Fill::kZeros});
    rawFile = directory / "partition.raw";
    if (!bench::WriteFile(rawFile, source.data(), source.size()))
      return "cannot write the raw partition";
    const std::string command = "pigz -" + std::to_string(kGzipLevel) + " -c " +
                                bench::Quoted(rawFile) + " > " + bench::Quoted(gzipFile);
    const int compressed = std::system(command.c_str());
    if (compressed != 0) return "pigz failed to make the .gz file";
    return MakeArchive(source);
  }

  // Imaged as a backup would image it: sector by sector, coded on every core, with digests.
  std::string MakeArchive(const std::vector<uint8_t>& source) {
    bench::MemoryDisk disk(source, kSectorSize);
    resizer::PartitionParameters block = vtest::RawPartitionBlock(kSectorSize, kPartitionSectors);
    block.disk = &disk;
    resizer::PartitionPlacement placement = resizer::UnsetPartitionPlacement();
    placement.sectorCopy = 1;
    if (std::string failed = bench::BackupIntoFile(archive, kCompressionCode, block, placement);
        !failed.empty())
      return failed;
    std::error_code error;
    archiveBytes = std::filesystem::file_size(archive, error);
    return error ? "cannot size the archive" : "";
  }
};

const Inputs& Files() {
  static const Inputs inputs;
  return inputs;
}

// The whole check: the archive opened, every chunk decoded.
std::string CheckWholeArchive(const std::filesystem::path& archive) {
  std::unique_ptr<BackupImageReader> reader;
  if (OpenBackupImageReader(OpenFile(archive, O_RDONLY), reader)) return "cannot open the archive";
  resizer::ErrorText failed = reader->CheckArchive(nullptr, nullptr);
  return failed ? resizer::ErrorDescription(failed) : "";
}

// Our check as a process beside a Debian tool's command, alternated round by round.
void CheckBeside(benchmark::State& state, const std::string& toolCommand, const char* tool,
                 const char* what, double goal = 0) {
  const Inputs& inputs = Files();
  if (!inputs.failure.empty()) {
    state.SkipWithError(inputs.failure.c_str());
    return;
  }
  const std::string ours = bench::OurSideCommand({"verify", inputs.archive});
  const bench::SideBySide result = bench::RunSideBySide(
      kRounds, {nullptr, [&] { return bench::ShellStep(ours, "CheckArchive"); }, true},
      {nullptr, [&] { return bench::ShellStep(toolCommand, tool); }});
  state.counters["archive"] = double(inputs.archiveBytes);
  bench::ReportSideBySide(state, {what, kPartitionBytes / 1e6, "CheckArchive", tool, goal}, result);
}

void ArchiveCheckBesidePigzTest(benchmark::State& state) {
  CheckBeside(state, "pigz -t " + bench::Quoted(Files().gzipFile), "pigz -t",
              "verification of 1 GiB at code 5");
}
BENCHMARK(ArchiveCheckBesidePigzTest)->Unit(benchmark::kMillisecond)->Iterations(1);

void ArchiveCheckBesideMd5sum(benchmark::State& state) {
  CheckBeside(state, "md5sum " + bench::Quoted(Files().rawFile) + " >/dev/null", "md5sum",
              "verification of 1 GiB at code 5 against hashing the volume", 5);
}
BENCHMARK(ArchiveCheckBesideMd5sum)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  // "verify ARCHIVE": our side of the pair above, as a process.
  const std::vector<std::string> side = bench::SideWords(argc, argv);
  if (side.size() == 2 && side[0] == "verify") return bench::SideExit(CheckWholeArchive(side[1]));
  if (!side.empty()) return bench::SideExit("verify ARCHIVE");
  return bench::RunBenchmarks(argc, argv, workDirectory);
}
