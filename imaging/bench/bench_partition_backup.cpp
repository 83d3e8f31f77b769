// Partition backup throughput: a 2 GiB partition (half text-like, a quarter random as already
// compressed data is, a quarter zeros) imaged sector by sector from memory through
// BackupPartitionDirect with 1, 2, 4 and all compress workers, at compression code 5 (zlib level
// 3) and code 8 (zlib level 6), into a medium that only counts bytes. Beside it pigz at levels 3
// and 6 on all cores compresses the same bytes from a file in a temporary directory beside this
// program (read from the page cache), its output counted through a pipe. A summary at the end
// sets the figures against the goals: all cores at least 0.8 x cores x one core, at least pigz's
// speed, and an archive at most 1.02 x pigz's output.

#include <benchmark/benchmark.h>

#include <chrono>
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
#include "imaging/tests/partition_archive_fixture.h"

namespace {

constexpr uint32_t kSectorSize = 512;
constexpr size_t kPartitionBytes = size_t(2) << 30;
constexpr uint32_t kPartitionSectors = uint32_t(kPartitionBytes / kSectorSize);

std::filesystem::path workDirectory = ".";

const std::vector<uint8_t>& PartitionBytes() {
  static const std::vector<uint8_t> bytes = bench::MixedBytes(
      kPartitionBytes,
      {bench::Fill::kText, bench::Fill::kRandom, bench::Fill::kText, bench::Fill::kZeros});
  return bytes;
}

// What the summary compares: MB/s and output bytes by (code, workers) and by pigz level.
struct Figures {
  double megabytesPerSecond = 0;
  uint64_t outputBytes = 0;
};
std::map<std::pair<int, unsigned>, Figures> backups;
std::map<int, Figures> pigzRuns;

Figures Report(benchmark::State& state, uint64_t written, double seconds) {
  const double bytes = double(state.iterations()) * double(kPartitionBytes);
  state.SetBytesProcessed(int64_t(bytes));
  state.counters["MB/s"] = benchmark::Counter(bytes / 1e6, benchmark::Counter::kIsRate);
  state.counters["archive"] = double(written);
  return {bytes / 1e6 / seconds, written};
}

void PartitionBackup(benchmark::State& state) {
  const int code = int(state.range(0));
  const unsigned workers =
      state.range(1) == 0 ? resizer::JobQueue::OnlineProcessors() : unsigned(state.range(1));
  bench::MemoryDisk disk(PartitionBytes(), kSectorSize);
  resizer::PartitionPlacement placement = resizer::UnsetPartitionPlacement();
  placement.sectorCopy = 1;
  resizer::JobQueue::SetWorkerLimit(workers);
  uint64_t written = 0;
  double seconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    written = 0;
    std::unique_ptr<BackupImageBuilder> builder = bench::CountingBuilder(written, code);
    if (!builder) {
      state.SkipWithError("builder not created");
      break;
    }
    // No file system and loaded parameters: it is copied sector by sector.
    resizer::PartitionParameters block = vtest::RawPartitionBlock(kSectorSize, kPartitionSectors);
    block.disk = &disk;
    if (resizer::ErrorText failed =
            builder->BackupPartitionDirect(block, placement, nullptr, false)) {
      state.SkipWithError(resizer::ErrorDescription(failed));
      break;
    }
    if (resizer::ErrorText failed = builder->Close()) {
      state.SkipWithError(resizer::ErrorDescription(failed));
      break;
    }
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  resizer::JobQueue::SetWorkerLimit(0);
  state.counters["workers"] = double(workers);
  if (seconds > 0) backups[{code, workers}] = Report(state, written, seconds);
}
BENCHMARK(PartitionBackup)
    ->ArgNames({"code", "workers"})
    ->ArgsProduct({{5, 8}, {1, 2, 4, 0}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

// The partition's bytes as a file for pigz, made on first use and removed at exit.
struct SourceFile {
  bench::WorkDirectory directory{workDirectory, "bench_partition_backup"};
  std::filesystem::path path;
  std::string failure;

  SourceFile() {
    if (directory.path().empty()) {
      failure = "cannot make the work directory";
      return;
    }
    path = directory.path() / "partition.raw";
    const std::vector<uint8_t>& bytes = PartitionBytes();
    if (!bench::WriteFile(path, bytes.data(), bytes.size()))
      failure = "cannot write the partition file";
  }
};

const SourceFile& Source() {
  static const SourceFile source;
  return source;
}

// pigz on every core, its output read and counted here.
bool RunPigz(int level, const std::filesystem::path& path, uint64_t& written) {
  const std::string command = "pigz -" + std::to_string(level) + " -c " + bench::Quoted(path);
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return false;
  std::vector<char> buffer(1 << 20);
  written = 0;
  while (size_t got = std::fread(buffer.data(), 1, buffer.size(), pipe)) written += got;
  return ::pclose(pipe) == 0;
}

void PigzTool(benchmark::State& state) {
  const int level = int(state.range(0));
  if (std::system("command -v pigz > /dev/null 2>&1") != 0) {
    state.SkipWithError("pigz is not installed");
    return;
  }
  const SourceFile& source = Source();
  if (!source.failure.empty()) {
    state.SkipWithError(source.failure.c_str());
    return;
  }
  uint64_t written = 0;
  double seconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    if (!RunPigz(level, source.path, written)) {
      state.SkipWithError("pigz failed");
      break;
    }
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  state.counters["workers"] = double(resizer::JobQueue::OnlineProcessors());
  if (seconds > 0) pigzRuns[level] = Report(state, written, seconds);
}
BENCHMARK(PigzTool)
    ->ArgName("level")
    ->Arg(3)
    ->Arg(6)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

void PrintSummary() {
  const unsigned cores = resizer::JobQueue::OnlineProcessors();
  for (const auto& [code, level] : {std::pair{5, 3}, std::pair{8, 6}}) {
    const auto one = backups.find({code, 1u});
    const auto all = backups.find({code, cores});
    const auto pigz = pigzRuns.find(level);
    if (one == backups.end() || all == backups.end() || pigz == pigzRuns.end()) continue;
    const double scaling = all->second.megabytesPerSecond / one->second.megabytesPerSecond;
    std::printf(
        "code %d, %u cores: %.0f MB/s = %.2f x one core (goal >= %.2f); pigz -%d %.0f MB/s "
        "(%.2f x); archive %llu = %.4f x pigz's %llu (goal <= 1.02)\n",
        code, cores, all->second.megabytesPerSecond, scaling, 0.8 * cores, level,
        pigz->second.megabytesPerSecond,
        all->second.megabytesPerSecond / pigz->second.megabytesPerSecond,
        static_cast<unsigned long long>(all->second.outputBytes),
        double(all->second.outputBytes) / double(pigz->second.outputBytes),
        static_cast<unsigned long long>(pigz->second.outputBytes));
  }
}

}  // namespace

int main(int argc, char** argv) {
  return bench::RunBenchmarks(argc, argv, workDirectory, PrintSummary);
}
