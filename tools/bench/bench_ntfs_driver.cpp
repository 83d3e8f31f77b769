// NTFS driver throughput: one 1 GiB file of seeded random bytes written over a one-cluster file of
// a fresh NTFS image through the driver, and read back out of it into a host file; beside each,
// ntfscp and ntfscat doing the same job. Both sides run as whole processes (driver_process.h: this
// program started again) and end with sync of the file they wrote (the image, or the host file),
// never a system-wide sync. Figures are MB/s of file data; the two sides run in alternation
// (side_by_side.h; goal: at least as fast).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "core/bench/side_by_side.h"
#include "core/message_catalogue.h"
#include "imaging/bench/bench_support.h"
#include "tools/bench/bench_volume.h"
#include "tools/bench/driver_process.h"

namespace {

namespace fs = std::filesystem;
using bench::Quoted;
using bench::Run;

fs::path workDirectory = ".";

constexpr uint64_t kFileBytes = uint64_t(1) << 30;
constexpr uint64_t kImageBytes = uint64_t(1536) << 20;
constexpr uint32_t kChunk = 1 << 20;
constexpr uint32_t kRounds = 3;

struct Source {
  bench::WorkDirectory directory{workDirectory, "bench_ntfs_driver"};
  fs::path file;
  fs::path seed;
  std::string failure;

  Source() {
    failure = bench::SourceFailure(directory, "mkntfs");
    if (failure.empty() && !bench::ToolInstalled("ntfscp")) failure = "ntfscp is not installed";
    if (!failure.empty()) return;
    // Named as on the volume, alone in its folder: the driver side puts the folder's tree.
    file = fs::absolute(directory.path() / "put" / "big");
    fs::create_directories(file.parent_path());
    seed = fs::absolute(directory.path() / "seed");
    std::ofstream out(file, std::ios::binary);
    std::mt19937_64 random(104);
    std::vector<uint64_t> chunk(kChunk / 8);
    for (uint64_t done = 0; done < kFileBytes; done += kChunk) {
      for (auto& word : chunk) word = random();
      out.write(reinterpret_cast<const char*>(chunk.data()), kChunk);
    }
    // One cluster: the file starts non-resident, as a file of this size would be.
    std::ofstream(seed, std::ios::binary) << std::string(4096, 'v');
    if (!out) failure = "cannot write the source file";
  }
};

const Source* SourceOrSkip(benchmark::State& state) { return bench::SourceOrSkip<Source>(state); }

// A fresh image holding one small file "big".
std::string FreshImage(const fs::path& image, const Source& source) {
  if (!bench::MakeEmptyImage(image, kImageBytes) ||
      !Run(bench::WithTools("mkntfs -F -Q -q -c 4096 " + Quoted(image)) + " >/dev/null 2>&1") ||
      !Run(bench::WithTools("ntfscp -q " + Quoted(image) + " " + Quoted(source.seed) + " big") +
           " >/dev/null 2>&1")) {
    return "cannot make the NTFS image";
  }
  return "";
}

// The file put over "big" (or read out of the volume into folder host) by this program run
// again, then the file written synced as the other side's is.
std::string ThroughDriver(const fs::path& image, const fs::path& host, bool put) {
  const fs::path written = put ? image : host / "big";
  return bench::ShellStep(
      bench::DriverSideCommand(put, image, host) + " && " + bench::SyncFileCommand(written),
      "driver");
}

void WriteBesideNtfscp(benchmark::State& state) {
  const Source* source = SourceOrSkip(state);
  if (!source) return;
  const fs::path ours = fs::absolute(source->directory.path() / "ours.img");
  const fs::path theirs = fs::absolute(source->directory.path() / "ntfscp.img");
  const std::string ntfscp =
      bench::WithTools("ntfscp -q " + Quoted(theirs) + " " + Quoted(source->file) + " big") +
      " && " + bench::SyncFileCommand(theirs);
  const fs::path folder = source->file.parent_path();
  bench::SideBySide result =
      bench::RunSideBySide(kRounds,
                           {[&] { return FreshImage(ours, *source); },
                            [&] { return ThroughDriver(ours, folder, true); }, true},
                           {[&] { return FreshImage(theirs, *source); },
                            [&] { return bench::ShellStep(ntfscp, "ntfscp"); }});
  if (result.failure.empty() &&
      !Run(bench::WithTools("ntfsfix -n " + Quoted(ours)) + " >/dev/null 2>&1")) {
    result.failure = "ntfsfix finds faults in the written volume";
  }
  bench::ReportSideBySide(
      state, {"NTFS 1 GiB file write", double(kFileBytes) / 1e6, "NTFS driver", "ntfscp", 1.0},
      result);
}
BENCHMARK(WriteBesideNtfscp)->Unit(benchmark::kMillisecond)->Iterations(1);

void ReadBesideNtfscat(benchmark::State& state) {
  const Source* source = SourceOrSkip(state);
  if (!source) return;
  const fs::path image = fs::absolute(source->directory.path() / "read.img");
  std::string failure = FreshImage(image, *source);
  if (failure.empty()) failure = ThroughDriver(image, source->file.parent_path(), true);
  if (!failure.empty()) {
    state.SkipWithError(failure.c_str());
    return;
  }
  // The driver side gets the volume's one file into the folder, ntfscat into the same path.
  const fs::path folder = fs::absolute(source->directory.path() / "out");
  const fs::path out = folder / "big";
  const std::string ntfscat =
      bench::WithTools("ntfscat " + Quoted(image) + " big") + " > " + Quoted(out) + " && " +
      bench::SyncFileCommand(out);
  // Each side writes a new host file: truncating the other side's 1 GiB costs more than the read.
  const auto no_output = [&] {
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    fs::create_directories(folder);
    return std::string();
  };
  const bench::SideBySide result = bench::RunSideBySide(
      kRounds, {no_output, [&] { return ThroughDriver(image, folder, false); }, true},
      {no_output, [&] { return bench::ShellStep(ntfscat, "ntfscat"); }});
  bench::ReportSideBySide(
      state, {"NTFS 1 GiB file read", double(kFileBytes) / 1e6, "NTFS driver", "ntfscat", 1.0},
      result);
}
BENCHMARK(ReadBesideNtfscat)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  // The disk-name converter's code page comes with the catalogue.
  LoadMessageCatalogFile(VELMORA_MESSAGE_CATALOGUE);
  const int driverSide = bench::RunDriverSideIfAsked(argc, argv);
  if (driverSide >= 0) return driverSide;
  return bench::RunBenchmarks(argc, argv, workDirectory);
}
