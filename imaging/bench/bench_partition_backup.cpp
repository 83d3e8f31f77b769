// Partition backup throughput: a 2 GiB partition (half text-like, a quarter random as already
// compressed data is, a quarter zeros) imaged sector by sector from memory through
// BackupPartitionDirect with 1, 2, 4 and all compress workers, at compression code 5 (zlib level
// 3) and code 8 (zlib level 6), into a medium that only counts bytes. Beside each, in alternation
// (side_by_side.h), pigz at level 3 or 6 with as many threads compresses the same bytes from a
// file in a work directory beside this program (read from the page cache), its output counted
// here through a pipe. Neither side keeps or syncs its output; each run is timed whole, the
// builder's set-up and close included. A summary at the end sets the medians against the goals:
// all cores at least 0.8 x cores x one core, at least pigz's speed on as many cores, and an
// archive at most 1.02 x pigz's output.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "fsproc/generic/job_queue.h"
#include "fsproc/generic/partition_parameters.h"
#include "imaging/archive/placement_record.h"
#include "imaging/backup/backup_image_builder.h"
#include "imaging/bench/bench_support.h"
#include "imaging/bench/mixed_data.h"
#include "core/bench/side_by_side.h"
#include "imaging/tests/partition_archive_fixture.h"

namespace {

constexpr uint32_t kSectorSize = 512;
constexpr size_t kPartitionBytes = size_t(2) << 30;
constexpr uint32_t kPartitionSectors = uint32_t(kPartitionBytes / kSectorSize);
constexpr unsigned kRounds = 3;

std::filesystem::path workDirectory = ".";

const std::vector<uint8_t>& PartitionBytes() {
  static const std::vector<uint8_t> bytes = bench::MixedBytes(
      kPartitionBytes,
      {bench::Fill::kText, bench::Fill::kRandom, bench::Fill::kText, bench::Fill::kZeros});
  return bytes;
}

// What the summary compares: the median MB/s and the output bytes, ours and pigz's, by (code,
// workers).
struct Figures {
  double ours = 0;
  double pigz = 0;
  uint64_t oursBytes = 0;
  uint64_t pigzBytes = 0;
};
std::map<std::pair<int, unsigned>, Figures> figures;

// The partition's bytes as a file for pigz, made on first use and removed at exit.
const bench::BytesFile* SourceOrSkip(benchmark::State& state) {
  static const bench::BytesFile source(workDirectory, "bench_partition_backup", "partition.raw",
                                       PartitionBytes());
  if (source.failure.empty()) return &source;
  state.SkipWithError(source.failure.c_str());
  return nullptr;
}

// The whole backup of the partition in memory at code, its archive's bytes counted in written.
std::string BackupPartition(int code, uint64_t& written) {
  bench::MemoryDisk disk(PartitionBytes(), kSectorSize);
  resizer::PartitionPlacement placement = resizer::UnsetPartitionPlacement();
  placement.sectorCopy = 1;
  written = 0;
  std::unique_ptr<BackupImageBuilder> builder = bench::CountingBuilder(written, code);
  if (!builder) return "builder not created";
  // No file system and loaded parameters: it is copied sector by sector.
  resizer::PartitionParameters block = vtest::RawPartitionBlock(kSectorSize, kPartitionSectors);
  block.disk = &disk;
  if (resizer::ErrorText failed = builder->BackupPartitionDirect(block, placement, nullptr, false))
    return resizer::ErrorDescription(failed);
  resizer::ErrorText failed = builder->Close();
  return failed ? resizer::ErrorDescription(failed) : "";
}

// pigz at level with threads, its output read and counted here.
std::string RunPigz(int level, unsigned threads, const std::filesystem::path& path,
                    uint64_t& written) {
  const std::string command = "pigz -p" + std::to_string(threads) + " -" + std::to_string(level) +
                              " -c " + bench::Quoted(path);
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return "pigz not started";
  std::vector<char> buffer(1 << 20);
  written = 0;
  while (size_t got = std::fread(buffer.data(), 1, buffer.size(), pipe)) written += got;
  return ::pclose(pipe) == 0 ? "" : "pigz failed";
}

void PartitionBackupBesidePigz(benchmark::State& state) {
  const int code = int(state.range(0));
  const int level = code == 5 ? 3 : 6;
  const unsigned workers =
      state.range(1) == 0 ? resizer::JobQueue::OnlineProcessors() : unsigned(state.range(1));
  if (std::system("command -v pigz > /dev/null 2>&1") != 0) {
    state.SkipWithError("pigz is not installed");
    return;
  }
  const bench::BytesFile* source = SourceOrSkip(state);
  if (!source) return;
  Figures& figure = figures[{code, workers}];
  resizer::JobQueue::SetWorkerLimit(workers);
  const bench::SideBySide result = bench::RunSideBySide(
      kRounds, {nullptr, [&] { return BackupPartition(code, figure.oursBytes); }},
      {nullptr, [&] { return RunPigz(level, workers, source->path, figure.pigzBytes); }});
  resizer::JobQueue::SetWorkerLimit(0);
  const std::string what = "partition backup at code " + std::to_string(code) + ", " +
                           std::to_string(workers) + " workers";
  const std::string tool = "pigz -p" + std::to_string(workers) + " -" + std::to_string(level);
  bench::ReportSideBySide(
      state,
      {what.c_str(), kPartitionBytes / 1e6, "BackupPartitionDirect", tool.c_str(),
       workers == resizer::JobQueue::OnlineProcessors() ? 1.0 : 0},
      result);
  state.counters["archive"] = double(figure.oursBytes);
  if (!result.failure.empty()) return;
  figure.ours = kPartitionBytes / 1e6 / result.ours.medianSeconds;
  figure.pigz = kPartitionBytes / 1e6 / result.tool.medianSeconds;
}
BENCHMARK(PartitionBackupBesidePigz)
    ->ArgNames({"code", "workers"})
    ->ArgsProduct({{5, 8}, {1, 2, 4, 0}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void PrintSummary() {
  const unsigned cores = resizer::JobQueue::OnlineProcessors();
  for (int code : {5, 8}) {
    const auto one = figures.find({code, 1u});
    const auto all = figures.find({code, cores});
    if (one == figures.end() || all == figures.end() || one->second.ours <= 0 ||
        all->second.ours <= 0 || all->second.pigzBytes == 0)
      continue;
    const Figures& f = all->second;
    std::printf(
        "code %d, %u cores: %.0f MB/s = %.2f x one core (goal >= %.2f); pigz %.0f MB/s "
        "(%.2f x, goal >= 1); archive %llu = %.4f x pigz's %llu (goal <= 1.02)\n",
        code, cores, f.ours, f.ours / one->second.ours, 0.8 * cores, f.pigz, f.ours / f.pigz,
        static_cast<unsigned long long>(f.oursBytes), double(f.oursBytes) / double(f.pigzBytes),
        static_cast<unsigned long long>(f.pigzBytes));
  }
}

}  // namespace

int main(int argc, char** argv) {
  return bench::RunBenchmarks(argc, argv, workDirectory, PrintSummary);
}
