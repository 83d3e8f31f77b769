// NTFS driver tree writes: a 1 GiB tree of mixed files (bench_volume.h), and 20,000 small files
// in folders of 500, written into a fresh NTFS image through the NTFS driver, its directories and
// the framework's adapters, beside cp -r into an ntfs-3g mount of the same kind of image. Both
// sides run as whole processes (driver_process.h: this program started again; ntfs-3g's process
// waited for after the unmount), alternated, and end with sync of the image, never a system-wide
// sync. Figures are MB/s of file data (goal: at least as fast; for the small files also at least
// 60 MB/s, ten times what the driver reached when each record write decoded $MFT's runlist).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "core/message_catalogue.h"
#include "core/bench/side_by_side.h"
#include "imaging/bench/bench_support.h"
#include "tools/bench/bench_volume.h"
#include "tools/bench/driver_process.h"

namespace {

namespace fs = std::filesystem;
using bench::Quoted;
using bench::Comparison;
using bench::Run;

fs::path workDirectory = ".";

constexpr uint64_t kTreeBytes = uint64_t(1) << 30;
constexpr uint64_t kImageBytes = uint64_t(1536) << 20;
constexpr uint32_t kRounds = 3;
constexpr uint32_t kSmallFiles = 20000;
constexpr uint32_t kPerFolder = 500;

struct Tree {
  bench::WorkDirectory directory{workDirectory, "bench_ntfs_tree"};
  fs::path files;
  fs::path small;
  double smallMegabytes = 0;
  std::string failure;

  Tree() {
    failure = bench::SourceFailure(directory, "mkntfs");
    if (failure.empty() && !bench::ToolInstalled("ntfs-3g")) failure = "ntfs-3g is not installed";
    if (failure.empty() && !fs::exists("/dev/fuse")) failure = "no /dev/fuse for ntfs-3g";
    if (!failure.empty()) return;
    files = fs::absolute(directory.path() / "files");
    small = fs::absolute(directory.path() / "small");
    uint64_t smallBytes = 0;
    if (!bench::WriteSourceFiles(files, kTreeBytes) ||
        !bench::WriteSmallFiles(small, kSmallFiles, kPerFolder, smallBytes)) {
      failure = "cannot write the trees";
    }
    smallMegabytes = double(smallBytes) / 1e6;
  }
};

const Tree* TreeOrSkip(benchmark::State& state) { return bench::SourceOrSkip<Tree>(state); }

std::string FreshImage(const fs::path& image) {
  if (!bench::MakeEmptyImage(image, kImageBytes) ||
      !Run(bench::WithTools("mkntfs -F -Q -q -c 4096 " + Quoted(image)) + " >/dev/null 2>&1")) {
    return "cannot make the NTFS image";
  }
  return "";
}

// cp -r into an ntfs-3g mount; the daemon is waited for, so the image holds every write.
std::string ThroughNtfs3g(const fs::path& image, const fs::path& host, const fs::path& mount) {
  const std::string script =
      "mkdir -p " + Quoted(mount) + " && { " +
      bench::WithTools("ntfs-3g -o no_detach " + Quoted(image) + " " + Quoted(mount)) +
      " & pid=$!; until mountpoint -q " + Quoted(mount) +
      "; do kill -0 $pid 2>/dev/null || exit 1; sleep 0.02; done; cp -r " +
      Quoted(host.string() + "/.") + " " + Quoted(mount) + "/ && umount " + Quoted(mount) +
      " && wait $pid && " + bench::SyncFileCommand(image) + "; }";
  return bench::ShellStep("bash -c " + Quoted(script), "cp -r into ntfs-3g");
}

void WriteBesideNtfs3g(benchmark::State& state, const fs::path& host, const Comparison& what) {
  const Tree* tree = TreeOrSkip(state);
  if (!tree) return;
  const fs::path ours = fs::absolute(tree->directory.path() / "ours.img");
  const fs::path theirs = fs::absolute(tree->directory.path() / "ntfs-3g.img");
  const fs::path mount = fs::absolute(tree->directory.path() / "mnt");
  const std::string driver =
      bench::DriverSideCommand(true, ours, host) + " && " + bench::SyncFileCommand(ours);
  bench::SideBySide result = bench::RunSideBySide(
      kRounds,
      {[&] { return FreshImage(ours); }, [&] { return bench::ShellStep(driver, "driver"); }, true},
      {[&] { return FreshImage(theirs); }, [&] { return ThroughNtfs3g(theirs, host, mount); }});
  if (result.failure.empty() &&
      !Run(bench::WithTools("ntfsfix -n " + Quoted(ours)) + " >/dev/null 2>&1")) {
    result.failure = "ntfsfix finds faults in the written volume";
  }
  bench::ReportSideBySide(state, what, result);
}

void TreeWriteBesideNtfs3g(benchmark::State& state) {
  const Tree* tree = TreeOrSkip(state);
  if (!tree) return;
  WriteBesideNtfs3g(state, tree->files,
                    {"NTFS 1 GiB tree write", double(kTreeBytes) / 1e6, "NTFS driver",
                     "cp -r into ntfs-3g", 1.0});
}
BENCHMARK(TreeWriteBesideNtfs3g)->Unit(benchmark::kMillisecond)->Iterations(1);

void SmallFilesWriteBesideNtfs3g(benchmark::State& state) {
  const Tree* tree = TreeOrSkip(state);
  if (!tree) return;
  WriteBesideNtfs3g(state, tree->small,
                    {"NTFS 20,000 small files write (goal also: 60 MB/s)", tree->smallMegabytes,
                     "NTFS driver", "cp -r into ntfs-3g", 1.0});
  state.counters["goal MB/s"] = 60;
}
BENCHMARK(SmallFilesWriteBesideNtfs3g)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  // The disk-name converter's code page comes with the catalogue.
  LoadMessageCatalogFile(VELMORA_MESSAGE_CATALOGUE);
  const int driverSide = bench::RunDriverSideIfAsked(argc, argv);
  if (driverSide >= 0) return driverSide;
  return bench::RunBenchmarks(argc, argv, workDirectory);
}
