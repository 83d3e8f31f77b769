// NTFS driver tree write: a 1 GiB tree of mixed files (bench_volume.h) written into a fresh NTFS
// image through the NTFS driver, its directories and the framework's adapters, beside cp -r into
// an ntfs-3g mount of the same kind of image. Both sides end with the image's own fsync (ntfs-3g's
// process waited for after the unmount), never a system-wide sync. Figures are MB/s of file data; the two sides run in
// alternation (side_by_side.h; goal: at least as fast).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "core/message_catalogue.h"
#include "files/volume_device.h"
#include "fsdrivers/volume_openers.h"
#include "imaging/bench/bench_support.h"
#include "core/bench/side_by_side.h"
#include "tools/bench/bench_volume.h"
#include "tools/fsdrv/fsdrv_tree.h"

namespace {

namespace fs = std::filesystem;
using bench::ImageVolume;
using bench::Quoted;
using bench::Run;

fs::path workDirectory = ".";

constexpr uint64_t kTreeBytes = uint64_t(1) << 30;
constexpr uint64_t kImageBytes = uint64_t(1536) << 20;
constexpr uint32_t kRounds = 3;

struct Tree {
  bench::WorkDirectory directory{workDirectory, "bench_ntfs_tree"};
  fs::path files;
  std::string failure;

  Tree() {
    failure = bench::SourceFailure(directory, "mkntfs");
    if (failure.empty() && !bench::ToolInstalled("ntfs-3g")) failure = "ntfs-3g is not installed";
    if (failure.empty() && !fs::exists("/dev/fuse")) failure = "no /dev/fuse for ntfs-3g";
    if (!failure.empty()) return;
    files = fs::absolute(directory.path() / "files");
    if (!bench::WriteSourceFiles(files, kTreeBytes)) failure = "cannot write the tree";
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

// The tree put through the driver; unmounted and synced.
std::string ThroughDriver(const fs::path& image, const fs::path& host) {
  ImageVolume volume(image);
  try {
    auto root = fsdrivers::OpenNtfsVolume(&volume, 0, volume.volume_sector_count());
    if (!root) return "the driver did not mount " + image.string();
    fsdrv::PutTree(*root, host, u"");
  } catch (const std::exception& error) {
    return error.what();
  }
  return volume.Flush() ? "" : "cannot sync the image";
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

void TreeWriteBesideNtfs3g(benchmark::State& state) {
  const Tree* tree = TreeOrSkip(state);
  if (!tree) return;
  const fs::path ours = fs::absolute(tree->directory.path() / "ours.img");
  const fs::path theirs = fs::absolute(tree->directory.path() / "ntfs-3g.img");
  const fs::path mount = fs::absolute(tree->directory.path() / "mnt");
  bench::SideBySide result = bench::RunSideBySide(
      kRounds, {[&] { return FreshImage(ours); }, [&] { return ThroughDriver(ours, tree->files); }},
      {[&] { return FreshImage(theirs); },
       [&] { return ThroughNtfs3g(theirs, tree->files, mount); }});
  if (result.failure.empty() &&
      !Run(bench::WithTools("ntfsfix -n " + Quoted(ours)) + " >/dev/null 2>&1")) {
    result.failure = "ntfsfix finds faults in the written volume";
  }
  bench::ReportSideBySide(
      state,
      {"NTFS 1 GiB tree write", double(kTreeBytes) / 1e6, "NTFS driver", "cp -r into ntfs-3g", 1.0},
      result);
}
BENCHMARK(TreeWriteBesideNtfs3g)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  // The disk-name converter's code page comes with the catalogue.
  LoadMessageCatalogFile(VELMORA_MESSAGE_CATALOGUE);
  return bench::RunBenchmarks(argc, argv, workDirectory);
}
