// FAT driver throughput: a 1 GiB tree (large files, 10,000 small ones, folders of at most 300
// entries) written into a fresh FAT32 image through the FAT driver and the framework's adapters,
// and read back out of it into the host's file system; beside each, mcopy -s doing the same job.
// Both sides make what they wrote durable file by file (the image, or every file read out), so
// the written data is on the disk when the time stops. Figures are
// MB/s of file data; the two sides run in alternation (side_by_side.h; goal: at least as fast).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/message_catalogue.h"
#include "files/volume_device.h"
#include "fsdrivers/volume_openers.h"
#include "imaging/bench/bench_support.h"
#include "core/bench/side_by_side.h"
#include "tools/bench/bench_volume.h"
#include "tools/fsdrv/fsdrv_text.h"
#include "tools/fsdrv/fsdrv_tree.h"

namespace {

namespace fs = std::filesystem;
using bench::ImageVolume;
using bench::Quoted;
using bench::Run;

fs::path workDirectory = ".";

constexpr uint64_t kImageBytes = uint64_t(1536) << 20;
constexpr uint32_t kLargeFiles = 8;
constexpr uint64_t kLargeBytes = uint64_t(64) << 20;
constexpr uint32_t kSmallFiles = 10000;
constexpr uint32_t kPerFolder = 300;
constexpr uint32_t kRounds = 3;

struct Tree {
  bench::WorkDirectory directory{workDirectory, "bench_fat_driver"};
  fs::path files;
  fs::path filled;  // the image the write left, read back by both sides
  double megabytes = 0;
  std::string failure;

  Tree() {
    failure = bench::SourceFailure(directory, "mkfs.fat");
    if (failure.empty() && !bench::ToolInstalled("mcopy")) failure = "mcopy is not installed";
    if (!failure.empty()) return;
    files = fs::absolute(directory.path() / "files");
    filled = fs::absolute(directory.path() / "filled.img");
    std::vector<uint8_t> bytes(kLargeBytes);
    std::mt19937_64 random(38);
    for (size_t i = 0; i + 8 <= bytes.size(); i += 8) {
      const uint64_t word = random();
      std::memcpy(&bytes[i], &word, 8);
    }
    uint64_t total = 0;
    auto write = [&](const fs::path& path, size_t size) {
      fs::create_directories(path.parent_path());
      const size_t from = size_t(random() % (bytes.size() - size + 1));
      total += size;
      return bench::WriteFile(path, &bytes[from], size);
    };
    for (uint32_t i = 0; i < kLargeFiles; ++i) {
      if (!write(files / "large" / ("large " + std::to_string(i) + ".bin"), kLargeBytes)) {
        failure = "cannot write the large files";
        return;
      }
    }
    for (uint32_t i = 0; i < kSmallFiles; ++i) {
      // 1 to 99 KiB, around cluster edges as often as between them.
      const size_t size = size_t(1024 * (1 + random() % 99) + random() % 3 - 1);
      const fs::path folder = files / ("folder " + std::to_string(i / kPerFolder));
      if (!write(folder / ("small file " + std::to_string(i) + ".dat"), size)) {
        failure = "cannot write the small files";
        return;
      }
    }
    megabytes = double(total) / 1e6;
  }
};

const Tree* TreeOrSkip(benchmark::State& state) { return bench::SourceOrSkip<Tree>(state); }

std::string FreshImage(const fs::path& image) {
  if (!bench::MakeEmptyImage(image, kImageBytes) ||
      !Run(std::string(bench::kToolPath) + "mkfs.fat -F 32 " + Quoted(image) + " >/dev/null")) {
    return "cannot make the FAT32 image";
  }
  return "";
}

// The tree put through the driver (the image flushed), or the tree read out through it (every
// file read out synced, as the other side's are).
std::string ThroughDriver(const fs::path& image, const fs::path& host, bool put) {
  ImageVolume volume(image);
  try {
    auto root = fsdrivers::OpenFatVolume(&volume, 0, volume.volume_sector_count());
    if (!root) return "the driver did not mount " + image.string();
    if (put) {
      fsdrv::PutTree(*root, host, u"");
    } else {
      fsdrv::GetTree(*root, host);
    }
  } catch (const std::exception& error) {
    return error.what();
  }
  if (!volume.Flush()) return "cannot sync the image";
  if (put) return "";
  return Run(bench::SyncTreeCommand(host)) ? "" : "sync failed";
}

void WriteBesideMcopy(benchmark::State& state) {
  const Tree* tree = TreeOrSkip(state);
  if (!tree) return;
  const fs::path ours = tree->filled;
  const fs::path theirs = fs::absolute(tree->directory.path() / "mcopy.img");
  const std::string mcopy = "cd " + Quoted(tree->files) +
                            " && MTOOLS_SKIP_CHECK=1 mcopy -s -Q -i " + Quoted(theirs) +
                            " * :: && " + bench::SyncFileCommand(theirs);
  bench::SideBySide result = bench::RunSideBySide(
      kRounds,
      {[&] { return FreshImage(ours); }, [&] { return ThroughDriver(ours, tree->files, true); }},
      {[&] { return FreshImage(theirs); }, [&] { return bench::ShellStep(mcopy, "mcopy -s"); }});
  if (result.failure.empty() &&
      !Run(std::string(bench::kToolPath) + "fsck.fat -n " + Quoted(ours) + " >/dev/null")) {
    result.failure = "fsck.fat finds faults in the written volume";
  }
  bench::ReportSideBySide(
      state, {"FAT32 tree write", tree->megabytes, "FAT driver", "mcopy -s", 1.0}, result);
}
BENCHMARK(WriteBesideMcopy)->Unit(benchmark::kMillisecond)->Iterations(1);

void ReadBesideMcopy(benchmark::State& state) {
  const Tree* tree = TreeOrSkip(state);
  if (!tree) return;
  // Run alone, the read needs a volume of its own.
  if (!fs::exists(tree->filled)) {
    std::string failure = FreshImage(tree->filled);
    if (failure.empty()) failure = ThroughDriver(tree->filled, tree->files, true);
    if (!failure.empty()) {
      state.SkipWithError(failure.c_str());
      return;
    }
  }
  const fs::path out = tree->directory.path() / "out";
  auto clear = [&] {
    std::error_code ignored;
    fs::remove_all(out, ignored);
    fs::create_directories(out);
    return std::string();
  };
  const std::string mcopy = "MTOOLS_SKIP_CHECK=1 mcopy -s -n -i " + Quoted(tree->filled) +
                            " '::/*' " + Quoted(out) + "/ && " + bench::SyncTreeCommand(out);
  const bench::SideBySide result = bench::RunSideBySide(
      kRounds, {clear, [&] { return ThroughDriver(tree->filled, out, false); }},
      {clear, [&] { return bench::ShellStep(mcopy, "mcopy -s"); }});
  bench::ReportSideBySide(
      state, {"FAT32 tree read", tree->megabytes, "FAT driver", "mcopy -s", 1.0}, result);
}
BENCHMARK(ReadBesideMcopy)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  // The disk-name converter's code page comes with the catalogue.
  LoadMessageCatalogFile(VELMORA_MESSAGE_CATALOGUE);
  return bench::RunBenchmarks(argc, argv, workDirectory);
}
