// Archive verification throughput: a 1 GiB partition (half text-like, a quarter random, a quarter
// zeros) imaged through the partition pipeline with compression code 5 and chunk digests into an
// archive file, then verified with every core decoding and hashing its chunks. Beside it the
// Debian tool doing the same job: pigz -t (which inflates on one thread; its other threads only
// read and check) testing a .gz of the same bytes made at level 3, the level code 5 stands for.
// Both read from the page cache; both rates count the 1 GiB of uncoded data. The files live in a
// temporary directory beside this program, made once per run and removed at its end; a summary
// sets the two rates side by side.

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

std::filesystem::path workDirectory = ".";

using bench::OpenFile;

// The files both sides read, made once: the archive and the gzip file of the same bytes.
struct Inputs {
  bench::WorkDirectory work{workDirectory, "bench_archive_check"};
  std::filesystem::path directory = work.path();
  std::filesystem::path archive;
  std::filesystem::path gzipFile;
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
    const std::filesystem::path raw = directory / "partition.raw";
    if (!bench::WriteFile(raw, source.data(), source.size()))
      return "cannot write the raw partition";
    const std::string command = "pigz -" + std::to_string(kGzipLevel) + " -c " +
                                bench::Quoted(raw) + " > " + bench::Quoted(gzipFile);
    const int compressed = std::system(command.c_str());
    std::filesystem::remove(raw);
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

// MB (10^6 bytes) of uncoded data per second, by benchmark.
double checkRate = 0;
double toolRate = 0;

double Report(benchmark::State& state, double seconds) {
  const double bytes = double(state.iterations()) * double(kPartitionBytes);
  state.SetBytesProcessed(int64_t(bytes));
  state.counters["MB/s"] = benchmark::Counter(bytes / 1e6, benchmark::Counter::kIsRate);
  return seconds > 0 ? bytes / 1e6 / seconds : 0;
}

void ArchiveCheck(benchmark::State& state) {
  const Inputs& inputs = Files();
  if (!inputs.failure.empty()) {
    state.SkipWithError(inputs.failure.c_str());
    return;
  }
  double seconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<BackupImageReader> reader;
    const bool opened = !OpenBackupImageReader(OpenFile(inputs.archive, O_RDONLY), reader);
    state.ResumeTiming();
    if (!opened) {
      state.SkipWithError("cannot open the archive");
      return;
    }
    const auto start = std::chrono::steady_clock::now();
    if (resizer::ErrorText failed = reader->CheckArchive(nullptr, nullptr)) {
      state.SkipWithError(resizer::ErrorDescription(failed));
      return;
    }
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  state.counters["decode workers"] = double(resizer::JobQueue::OnlineProcessors());
  state.counters["archive"] = double(inputs.archiveBytes);
  checkRate = Report(state, seconds);
}
BENCHMARK(ArchiveCheck)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The reference: pigz testing the integrity of the .gz file; deflate data can only be inflated
// on one thread.
void PigzTest(benchmark::State& state) {
  const Inputs& inputs = Files();
  if (!inputs.failure.empty()) {
    state.SkipWithError(inputs.failure.c_str());
    return;
  }
  state.SetLabel("pigz -t");
  const std::string command = "pigz -t " + bench::Quoted(inputs.gzipFile);
  double seconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    if (std::system(command.c_str()) != 0) {
      state.SkipWithError("pigz -t failed");
      return;
    }
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  std::error_code ignored;
  state.counters["gz"] = double(std::filesystem::file_size(inputs.gzipFile, ignored));
  toolRate = Report(state, seconds);
}
BENCHMARK(PigzTest)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void PrintSummary() {
  if (checkRate <= 0 || toolRate <= 0) return;
  std::printf("verification %.0f MB/s on %u cores; pigz -t %.0f MB/s; ratio %.2f\n", checkRate,
              resizer::JobQueue::OnlineProcessors(), toolRate, checkRate / toolRate);
}

}  // namespace

int main(int argc, char** argv) {
  return bench::RunBenchmarks(argc, argv, workDirectory, PrintSummary);
}
