// MD5 throughput over 64 MiB in chunk-sized pieces (every partition chunk of an archive is hashed),
// beside coreutils' md5sum hashing the same bytes from a file in the working directory.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "core/md5.h"

namespace {

constexpr size_t kTotal = 64 << 20;
constexpr size_t kPiece = 1 << 20;

const std::vector<uint8_t>& Data() {
  static const std::vector<uint8_t> data = [] {
    std::vector<uint8_t> bytes(kTotal);
    std::mt19937_64 random(7);
    for (size_t i = 0; i < bytes.size(); i += 8) {
      const uint64_t value = random();
      for (size_t j = 0; j < 8; ++j) bytes[i + j] = uint8_t(value >> (8 * j));
    }
    return bytes;
  }();
  return data;
}

void BM_Md5(benchmark::State& state) {
  const auto& data = Data();
  for (auto _ : state) {
    Processor::MD5 md5;
    for (size_t at = 0; at < data.size(); at += kPiece) md5.Update(data.data() + at, kPiece);
    uint8_t digest[Processor::MD5::kDigestSize];
    md5.Final(digest);
    benchmark::DoNotOptimize(digest);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * kTotal);
}
BENCHMARK(BM_Md5)->Unit(benchmark::kMillisecond)->UseRealTime();

// The reference: md5sum on the same bytes, read from a file that stays in the page cache.
void BM_Md5sumTool(benchmark::State& state) {
  const std::string path = "bench_md5.data";
  if (FILE* file = std::fopen(path.c_str(), "wb")) {
    std::fwrite(Data().data(), 1, kTotal, file);
    std::fclose(file);
  }
  const std::string command = "md5sum " + path + " > /dev/null";
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) state.SkipWithError("md5sum failed");
  }
  std::remove(path.c_str());
  state.SetBytesProcessed(int64_t(state.iterations()) * kTotal);
}
BENCHMARK(BM_Md5sumTool)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
