// Partition backup throughput: a 2 GiB partition (half text-like, a quarter random as already
// compressed data is, a quarter zeros) imaged sector by sector from memory through
// BackupPartitionDirect with 1, 2, 4 and all compress workers, at compression code 5 (zlib level
// 3) and code 8 (zlib level 6), into a medium that only counts bytes. Beside it pigz at levels 3
// and 6 on all cores compresses the same bytes from a file in a temporary directory beside this
// program (read from the page cache), its output counted through a pipe. A summary at the end
// sets the figures against the goals: all cores at least 0.8 x cores x one core, at least pigz's
// speed, and an archive at most 1.02 x pigz's output.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "disk/simpledisk.h"
#include "files/file_object.h"
#include "fsproc/generic/job_queue.h"
#include "fsproc/generic/partition_parameters.h"
#include "imaging/backup_image_builder.h"
#include "imaging/bench/mixed_data.h"
#include "imaging/placement_record.h"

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

// The partition's disk, served from memory.
class MemoryDisk : public simpledisk {
 public:
  explicit MemoryDisk(const std::vector<uint8_t>& bytes) : bytes_(bytes) {
    sector_size = kSectorSize;
    last_sector = uint32_t(bytes.size() / kSectorSize - 1);
  }
  bool sector_op(int32_t op, uint32_t first, void* buffer, uint32_t count,
                 uint32_t& done) override {
    done = 0;
    if (op != kSectorRead || uint64_t(first) + count > uint64_t(last_sector) + 1) return false;
    std::memcpy(buffer, bytes_.data() + size_t(first) * kSectorSize, size_t(count) * kSectorSize);
    done = count;
    return true;
  }

 private:
  const std::vector<uint8_t>& bytes_;
};

// A medium that keeps nothing but the count.
class CountingFile : public o_file {
 public:
  explicit CountingFile(uint64_t& written) : written_(written) {}
  void write(const void*, uint32_t length, uint32_t& done) override {
    written_ += length;
    done = length;
  }

 private:
  uint64_t& written_;
};

// A partition without a file system, whose parameters are loaded: it is copied sector by sector.
resizer::PartitionParameters RawBlock(simpledisk& disk) {
  resizer::PartitionParameters block{};
  resizer::InitPartitionParameters(block);
  block.disk = &disk;
  block.sectorSize = kSectorSize;
  block.regionSectors = kPartitionSectors;
  block.fsSectors = kPartitionSectors;
  block.blockSectors = 1;
  block.blockCount = kPartitionSectors;
  block.fsType = resizer::kFsNone;
  block.loaded = 1;
  return block;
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
  MemoryDisk disk(PartitionBytes());
  resizer::PartitionPlacement placement = resizer::UnsetPartitionPlacement();
  placement.sectorCopy = 1;
  resizer::JobQueue::SetWorkerLimit(workers);
  uint64_t written = 0;
  double seconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    written = 0;
    std::unique_ptr<BackupImageBuilder> builder;
    if (CreateBackupImageBuilder(std::make_unique<CountingFile>(written), builder)) {
      state.SkipWithError("builder not created");
      break;
    }
    BackupImageBuilder::Parameters options;
    builder->GetOptions(options);
    options.compressionMethod = code;
    builder->SetOptions(options);
    resizer::PartitionParameters block = RawBlock(disk);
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

// A path as one shell word.
std::string Quoted(const std::filesystem::path& path) {
  std::string quoted = "'";
  for (char c : path.string()) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// The partition's bytes as a file for pigz, made on first use and removed at exit.
struct SourceFile {
  std::filesystem::path directory;
  std::filesystem::path path;
  std::string failure;

  SourceFile() {
    const std::string templ = (workDirectory / "bench_partition_backup.XXXXXX").string();
    std::vector<char> name(templ.begin(), templ.end());
    name.push_back('\0');
    if (!::mkdtemp(name.data())) {
      failure = "cannot make the work directory";
      return;
    }
    directory = name.data();
    path = directory / "partition.raw";
    FILE* file = std::fopen(path.c_str(), "wb");
    const std::vector<uint8_t>& bytes = PartitionBytes();
    const bool written = file && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if (!file || std::fclose(file) != 0 || !written) failure = "cannot write the partition file";
  }
  ~SourceFile() {
    std::error_code ignored;
    if (!directory.empty()) std::filesystem::remove_all(directory, ignored);
  }
};

const SourceFile& Source() {
  static const SourceFile source;
  return source;
}

// pigz on every core, its output read and counted here.
bool RunPigz(int level, const std::filesystem::path& path, uint64_t& written) {
  const std::string command = "pigz -" + std::to_string(level) + " -c " + Quoted(path);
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
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  if (argc > 0) workDirectory = std::filesystem::path(argv[0]).parent_path();
  if (workDirectory.empty()) workDirectory = ".";
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  PrintSummary();
  return 0;
}
