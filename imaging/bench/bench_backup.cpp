// Whole-disk backup throughput: a 1 GiB disk of mixed content (half random, a quarter zeros, a
// quarter text-like) imaged as one disk item with compression methods 1 and 5, beside gzip at the
// matching levels 1 and 3 compressing the same bytes from a file in the working directory. Both
// sides read from memory (the page cache for gzip) and throw their output away, so the numbers
// compare the reading, packing and coding of one thread each.

#include <benchmark/benchmark.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "imaging/backup/backup_image_builder.h"
#include "imaging/bench/bench_support.h"
#include "imaging/bench/mixed_data.h"

namespace {

constexpr uint32_t kSectorSize = 512;
constexpr size_t kDiskBytes = size_t(1) << 30;

const std::vector<uint8_t>& DiskBytes() {
  static const std::vector<uint8_t> bytes = bench::MixedBytes(
      kDiskBytes,
      {bench::Fill::kRandom, bench::Fill::kZeros, bench::Fill::kRandom, bench::Fill::kText});
  return bytes;
}

void Report(benchmark::State& state, uint64_t written) {
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kDiskBytes));
  state.counters["ratio%"] = 100.0 * double(written) / double(kDiskBytes);
}

void WholeDiskBackup(benchmark::State& state) {
  bench::MemoryDisk disk(DiskBytes(), kSectorSize);
  resizer::DiskParameters parameters{};
  parameters.lastSector = disk.last_sector;
  parameters.sectorsPerTrack = 63;
  parameters.highestHead = 15;
  parameters.sectorSize = kSectorSize;
  parameters.tableKind = 2;
  const BackupImageBuilder::SectorRange whole = {0, disk.last_sector + 1};
  uint64_t written = 0;
  for (auto _ : state) {
    written = 0;
    std::unique_ptr<BackupImageBuilder> builder =
        bench::CountingBuilder(written, int32_t(state.range(0)));
    if (!builder) {
      state.SkipWithError("builder not created");
      break;
    }
    if (builder->BackupHardDisk(parameters, &disk, &whole, 1, nullptr, nullptr, false) ||
        builder->Close()) {
      state.SkipWithError("backup failed");
      break;
    }
  }
  Report(state, written);
}
BENCHMARK(WholeDiskBackup)
    ->Arg(1)
    ->Arg(5)
    ->ArgName("method")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The reference: gzip compressing the disk's bytes from a cached file, at the deflate levels the
// two methods stand for: method 1 is a level-1 coder, method 5 is zlib at level 3.
void GzipTool(benchmark::State& state) {
  const std::string path = "bench_backup.disk";
  if (FILE* file = std::fopen(path.c_str(), "wb")) {
    std::fwrite(DiskBytes().data(), 1, kDiskBytes, file);
    std::fclose(file);
  }
  const std::string level = std::to_string(state.range(0));
  const std::string command = "gzip -" + level + " -c " + path + " | wc -c > bench_backup.size";
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) state.SkipWithError("gzip failed");
  }
  uint64_t written = 0;
  if (FILE* size = std::fopen("bench_backup.size", "r")) {
    if (std::fscanf(size, "%" SCNu64, &written) != 1) written = 0;
    std::fclose(size);
  }
  std::remove("bench_backup.size");
  std::remove(path.c_str());
  Report(state, written);
}
BENCHMARK(GzipTool)->Arg(1)->Arg(3)->ArgName("level")->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
