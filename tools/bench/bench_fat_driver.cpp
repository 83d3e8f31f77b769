// FAT driver throughput: one 1 GiB file, and 20,000 small files (in folders of 500), written into
// a fresh FAT32 image through the FAT driver and the framework's adapters, and read back out of
// it into the host's file system; beside each, mcopy -s doing the same job. Both sides run as
// whole processes (driver_process.h: this program started again), alternated, and make what they
// wrote durable the same way, with sync of the image or of every file read out, never a
// system-wide sync. Figures are MB/s of file data (goal for the writes: 1.5 x mcopy).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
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

constexpr uint64_t kImageBytes = uint64_t(1536) << 20;
constexpr uint64_t kLargeBytes = uint64_t(1) << 30;
constexpr uint32_t kSmallFiles = 20000;
constexpr uint32_t kPerFolder = 500;
constexpr uint32_t kRounds = 3;
constexpr double kWriteGoal = 1.5;

// The two sets of host files, each in a folder of its own.
struct Sources {
  bench::WorkDirectory directory{workDirectory, "bench_fat_driver"};
  fs::path large;
  fs::path small;
  double largeMegabytes = 0;
  double smallMegabytes = 0;
  std::string failure;

  Sources() {
    failure = bench::SourceFailure(directory, "mkfs.fat");
    if (failure.empty() && !bench::ToolInstalled("mcopy")) failure = "mcopy is not installed";
    if (!failure.empty()) return;
    large = fs::absolute(directory.path() / "large");
    small = fs::absolute(directory.path() / "small");
    std::vector<uint8_t> bytes(uint64_t(64) << 20);
    std::mt19937_64 random(38);
    for (size_t i = 0; i + 8 <= bytes.size(); i += 8) {
      const uint64_t word = random();
      std::memcpy(&bytes[i], &word, 8);
    }
    if (!WriteLarge(bytes) || !WriteSmall()) failure = "cannot write the files";
  }

  bool WriteLarge(const std::vector<uint8_t>& bytes) {
    fs::create_directories(large);
    const std::string path = (large / "large.bin").string();
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return false;
    bool written = true;
    for (uint64_t done = 0; done < kLargeBytes && written; done += bytes.size()) {
      written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    }
    largeMegabytes = double(kLargeBytes) / 1e6;
    return std::fclose(out) == 0 && written;
  }

  bool WriteSmall() {
    uint64_t total = 0;
    if (!bench::WriteSmallFiles(small, kSmallFiles, kPerFolder, total)) return false;
    smallMegabytes = double(total) / 1e6;
    return true;
  }
};

const Sources* SourcesOrSkip(benchmark::State& state) {
  return bench::SourceOrSkip<Sources>(state);
}

std::string FreshImage(const fs::path& image) {
  if (!bench::MakeEmptyImage(image, kImageBytes) ||
      !Run(std::string(bench::kToolPath) + "mkfs.fat -F 32 " + Quoted(image) + " >/dev/null")) {
    return "cannot make the FAT32 image";
  }
  return "";
}

std::string Mcopy(const std::string& arguments) {
  return "MTOOLS_SKIP_CHECK=1 mcopy " + arguments;
}

// The host folder's tree written into a fresh image by each side, the image synced.
void WriteBesideMcopy(benchmark::State& state, const char* what, bool large) {
  const Sources* sources = SourcesOrSkip(state);
  if (!sources) return;
  const fs::path host = large ? sources->large : sources->small;
  const fs::path ours = fs::absolute(sources->directory.path() / "ours.img");
  const fs::path theirs = fs::absolute(sources->directory.path() / "mcopy.img");
  const std::string driver =
      bench::DriverSideCommand(true, ours, host) + " && " + bench::SyncFileCommand(ours);
  const std::string mcopy = "cd " + Quoted(host) + " && " +
                            Mcopy("-s -Q -i " + Quoted(theirs) + " * ::") + " && " +
                            bench::SyncFileCommand(theirs);
  bench::SideBySide result = bench::RunSideBySide(
      kRounds,
      {[&] { return FreshImage(ours); }, [&] { return bench::ShellStep(driver, "driver"); }, true},
      {[&] { return FreshImage(theirs); }, [&] { return bench::ShellStep(mcopy, "mcopy -s"); }});
  if (result.failure.empty() &&
      !Run(std::string(bench::kToolPath) + "fsck.fat -n " + Quoted(ours) + " >/dev/null")) {
    result.failure = "fsck.fat finds faults in the written volume";
  }
  bench::ReportSideBySide(state,
                          {what, large ? sources->largeMegabytes : sources->smallMegabytes,
                           "FAT driver", "mcopy -s", kWriteGoal},
                          result);
}

void LargeWriteBesideMcopy(benchmark::State& state) {
  WriteBesideMcopy(state, "FAT32 1 GiB file write", true);
}
BENCHMARK(LargeWriteBesideMcopy)->Unit(benchmark::kMillisecond)->Iterations(1);

void SmallWriteBesideMcopy(benchmark::State& state) {
  WriteBesideMcopy(state, "FAT32 20,000 small files write", false);
}
BENCHMARK(SmallWriteBesideMcopy)->Unit(benchmark::kMillisecond)->Iterations(1);

// The tree read out of an image the driver wrote by each side into a fresh host folder, every
// file read out synced.
void ReadBesideMcopy(benchmark::State& state, const char* what, bool large) {
  const Sources* sources = SourcesOrSkip(state);
  if (!sources) return;
  const fs::path host = large ? sources->large : sources->small;
  const fs::path image = fs::absolute(sources->directory.path() / "read.img");
  std::string failure = FreshImage(image);
  if (failure.empty())
    failure = bench::ShellStep(bench::DriverSideCommand(true, image, host), "driver");
  if (!failure.empty()) {
    state.SkipWithError(failure.c_str());
    return;
  }
  const fs::path out = fs::absolute(sources->directory.path() / "out");
  auto clear = [&] {
    std::error_code ignored;
    fs::remove_all(out, ignored);
    fs::create_directories(out);
    return std::string();
  };
  const std::string driver =
      bench::DriverSideCommand(false, image, out) + " && " + bench::SyncTreeCommand(out);
  const std::string mcopy = Mcopy("-s -n -i " + Quoted(image) + " '::/*' " + Quoted(out) + "/") +
                            " && " + bench::SyncTreeCommand(out);
  bench::SideBySide result = bench::RunSideBySide(
      kRounds, {clear, [&] { return bench::ShellStep(driver, "driver"); }, true},
      {clear, [&] { return bench::ShellStep(mcopy, "mcopy -s"); }});
  if (result.failure.empty() && !Run("diff -r " + Quoted(host) + " " + Quoted(out))) {
    result.failure = "the files read out differ from the originals";
  }
  bench::ReportSideBySide(state,
                          {what, large ? sources->largeMegabytes : sources->smallMegabytes,
                           "FAT driver", "mcopy -s", 1.0},
                          result);
}

void LargeReadBesideMcopy(benchmark::State& state) {
  ReadBesideMcopy(state, "FAT32 1 GiB file read", true);
}
BENCHMARK(LargeReadBesideMcopy)->Unit(benchmark::kMillisecond)->Iterations(1);

void SmallReadBesideMcopy(benchmark::State& state) {
  ReadBesideMcopy(state, "FAT32 20,000 small files read", false);
}
BENCHMARK(SmallReadBesideMcopy)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  // The disk-name converter's code page comes with the catalogue.
  LoadMessageCatalogFile(VELMORA_MESSAGE_CATALOGUE);
  const int driverSide = bench::RunDriverSideIfAsked(argc, argv);
  if (driverSide >= 0) return driverSide;
  return bench::RunBenchmarks(argc, argv, workDirectory);
}
