// MD5 throughput over 64 MiB in chunk-sized pieces (every partition chunk of an archive is hashed),
// and beside coreutils' md5sum hashing the same bytes from a file in the working directory, the two
// run in alternation.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "core/bench/side_by_side.h"
#include "core/md5.h"

namespace {

constexpr size_t kTotal = 64 << 20;
constexpr size_t kPiece = 1 << 20;
constexpr unsigned kRounds = 7;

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

// Beside the reference, alternated (side_by_side.h): md5sum hashing the file of the same bytes,
// which stays in the page cache, and ours reading that file in chunk-sized pieces and hashing it.
std::string HashFile(const std::string& path) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return "cannot open " + path;
  std::vector<uint8_t> piece(kPiece);
  Processor::MD5 md5;
  size_t got = 0;
  while ((got = std::fread(piece.data(), 1, piece.size(), file)) > 0) md5.Update(piece.data(), got);
  std::fclose(file);
  uint8_t digest[Processor::MD5::kDigestSize];
  md5.Final(digest);
  benchmark::DoNotOptimize(digest);
  return "";
}

void Md5BesideMd5sum(benchmark::State& state) {
  const std::string path = "bench_md5.data";
  if (FILE* file = std::fopen(path.c_str(), "wb")) {
    std::fwrite(Data().data(), 1, kTotal, file);
    std::fclose(file);
  }
  const std::string command = "md5sum " + path + " > /dev/null";
  const bench::SideBySide result =
      bench::RunSideBySide(kRounds, {nullptr, [&] { return HashFile(path); }},
                           {nullptr, [&] { return bench::ShellStep(command, "md5sum"); }});
  std::remove(path.c_str());
  bench::ReportSideBySide(state, {"MD5 of 64 MiB", kTotal / 1e6, "MD5", "md5sum", 1.0}, result);
}
BENCHMARK(Md5BesideMd5sum)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
