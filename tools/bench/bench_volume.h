#pragma once
// What the processor benchmarks share: image files as sector devices of 512-byte sectors, empty
// images, a tree of mixed files to fill a volume with, the record of a whole image, the program's
// one source volume, and a whole copy timed beside the Debian tool doing the same job.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "disk/simpledisk.h"
#include "files/volume_device.h"
#include "fsproc/generic/partition_api.h"
#include "fsproc/generic/partition_parameters.h"
#include "imaging/bench/bench_support.h"
#include "core/bench/side_by_side.h"

namespace bench {

// An image file's sectors as a volume for a driver.
class ImageVolume : public volume_device {
 public:
  explicit ImageVolume(const std::filesystem::path& image) : disk_(image) {}
  bool transfer_sectors(int32_t op, uint32_t first, void* buffer, uint32_t count,
                        uint32_t& done) override {
    return disk_.sector_op(op, first, buffer, count, done);
  }
  uint32_t volume_sector_size() override { return disk_.sector_size; }
  uint32_t volume_sector_count() override { return disk_.last_sector + 1; }
  bool Flush() { return disk_.flush(); }

 private:
  ImageFileDisk disk_;
};

inline bool Run(const std::string& command) { return std::system(command.c_str()) == 0; }

// The shell step that makes what one side wrote durable, the same for both sides: coreutils'
// sync of the named files (an fsync each), never the system-wide sync, which also waits for what
// other users of the machine wrote.
inline std::string SyncFileCommand(const std::filesystem::path& file) {
  return "sync -- " + Quoted(file);
}
inline std::string SyncTreeCommand(const std::filesystem::path& directory) {
  return "find " + Quoted(directory) + " -type f -print0 | xargs -0 -r sync --";
}

// The copy benchmarks' volume: 1 GiB, 60 % full, shrunk to 70 % of its size (whole 4 KiB).
constexpr uint64_t kVolumeBytes = uint64_t(1) << 30;
constexpr uint64_t kFilledBytes = kVolumeBytes * 6 / 10;
constexpr uint64_t kShrunkBytes = kVolumeBytes * 7 / 10 / 4096 * 4096;

// The Debian tools live in the sbin folders.
inline const char kToolPath[] = "PATH=$PATH:/usr/sbin:/sbin ";

inline bool ToolInstalled(const std::string& tool) {
  return Run(std::string(kToolPath) + "command -v " + tool + " >/dev/null 2>&1");
}

// commands (a list) as one shell command whose every step finds the tools, and whose output can
// be redirected whole.
inline std::string WithTools(const std::string& commands) {
  return std::string("{ export ") + kToolPath + "; " + commands + "; }";
}

// Why a source volume cannot be made in directory with tool, or "".
inline std::string SourceFailure(const WorkDirectory& directory, const std::string& tool) {
  if (directory.path().empty()) return "cannot make the work directory";
  if (!ToolInstalled(tool)) return tool + " is not installed";
  return "";
}

// The benchmark program's one source volume, made on first use; a Volume whose failure is not
// empty skips the benchmark with it.
template <class Volume>
const Volume* SourceOrSkip(benchmark::State& state) {
  static const Volume source;
  if (source.failure.empty()) return &source;
  state.SkipWithError(source.failure.c_str());
  return nullptr;
}

// The shell command that replaces the file at path with an empty (sparse) image of bytes.
inline std::string EmptyImageCommand(const std::filesystem::path& path, uint64_t bytes) {
  return "rm -f " + Quoted(path) + " && truncate -s " + std::to_string(bytes) + " " + Quoted(path);
}

inline bool MakeEmptyImage(const std::filesystem::path& path, uint64_t bytes) {
  return Run(EmptyImageCommand(path, bytes));
}

// Files of mixed sizes (many small, some medium, a few large) until filledBytes, spread over a
// few folders, with bytes that are neither zero nor repeating.
inline bool WriteSourceFiles(const std::filesystem::path& root, uint64_t filledBytes) {
  static constexpr uint64_t kSizes[] = {3000,   12000,   40000,   150000,
                                        700000, 2500000, 9000000, 33000000};
  std::mt19937_64 random(2024);
  std::vector<uint8_t> bytes(33000000);
  for (size_t i = 0; i + 8 <= bytes.size(); i += 8) {
    const uint64_t word = random();
    std::memcpy(&bytes[i], &word, 8);
  }
  uint64_t written = 0;
  for (uint32_t index = 0; written < filledBytes; ++index) {
    const uint64_t size = std::min(kSizes[index % std::size(kSizes)], filledBytes - written);
    const std::filesystem::path folder = root / ("dir" + std::to_string(index % 5));
    std::filesystem::create_directories(folder);
    const size_t from = size_t(random() % (bytes.size() - size + 1));
    if (!WriteFile(folder / ("file" + std::to_string(index) + ".bin"), &bytes[from], size_t(size)))
      return false;
    written += size;
  }
  return true;
}

// count small files (half a KiB to 8 KiB, around cluster and sector edges as often as between
// them) in folders of perFolder under root, with bytes that are neither zero nor repeating; their
// bytes in all into total.
inline bool WriteSmallFiles(const std::filesystem::path& root, uint32_t count, uint32_t perFolder,
                            uint64_t& total) {
  std::mt19937_64 random(38);
  std::vector<uint8_t> bytes(1 << 20);
  for (size_t i = 0; i + 8 <= bytes.size(); i += 8) {
    const uint64_t word = random();
    std::memcpy(&bytes[i], &word, 8);
  }
  total = 0;
  for (uint32_t i = 0; i < count; ++i) {
    const size_t size = size_t(512 * (1 + random() % 16) + random() % 3 - 1);
    const std::filesystem::path folder = root / ("folder " + std::to_string(i / perFolder));
    std::filesystem::create_directories(folder);
    const size_t from = size_t(random() % (bytes.size() - size + 1));
    if (!WriteFile(folder / ("small file " + std::to_string(i) + ".dat"), &bytes[from], size))
      return false;
    total += size;
  }
  return true;
}

// The partition record of a whole image.
inline resizer::PartitionParameters WholeDisk(simpledisk& disk) {
  resizer::PartitionParameters record;
  resizer::InitPartitionParameters(record);
  record.disk = &disk;
  record.sectorSize = kVolumeSectorSize;
  record.startSector = 0;
  record.regionSectors = disk.last_sector + 1;
  return record;
}

// The whole copy of the file system of type in the source image into the target image: the
// source opened and loaded, the target laid out, the used blocks copied, the target flushed. An
// empty text on success, else what failed. blockSectors asks for other clusters (0: the source's).
inline std::string CopyWholeImage(const std::filesystem::path& sourceImage,
                                  const std::filesystem::path& targetImage, uint32_t type,
                                  uint8_t blockSectors = 0) {
  ImageFileDisk sourceDisk(sourceImage, true);
  ImageFileDisk targetDisk(targetImage);
  resizer::PartitionParameters from = WholeDisk(sourceDisk);
  from.fsType = type;
  if (resizer::ErrorText failed = resizer::GetPartitionParameters(from))
    return resizer::ErrorDescription(failed);
  resizer::PartitionParameters to = WholeDisk(targetDisk);
  resizer::FormatParameters format;
  resizer::InitFormatParameters(format);
  format.fsType = type;
  format.blockSectorsWanted = blockSectors;
  uint8_t changed = 0;
  resizer::ErrorText failed = resizer::CopyPartition(to, from, format, &changed);
  return failed ? resizer::ErrorDescription(failed) : "";
}

// The used data of the file system of type in image in MB (10^6 bytes), as a full load counts it;
// an empty text on success, else what failed.
inline std::string MeasureUsedMegabytes(const std::filesystem::path& image, uint32_t type,
                                        double& megabytes) {
  ImageFileDisk disk(image, true);
  resizer::PartitionParameters record = WholeDisk(disk);
  record.fsType = type;
  if (resizer::ErrorText failed = resizer::LoadPartitionParameters(record))
    return resizer::ErrorDescription(failed);
  megabytes =
      double(record.blockCount - record.freeBlocks) * record.blockSectors * kVolumeSectorSize / 1e6;
  return "";
}

// A 4 KiB-cluster NTFS volume of bytes made at image (mkntfs) and filled through an ntfs-3g
// mount at directory/mnt by fill; its used data in MB into usedMegabytes. An empty text on
// success, else what failed.
inline std::string MakeFilledNtfsVolume(
    const std::filesystem::path& directory, const std::filesystem::path& image, uint64_t bytes,
    const std::function<bool(const std::filesystem::path&)>& fill, double& usedMegabytes) {
  if (!ToolInstalled("mkntfs") || !ToolInstalled("ntfs-3g"))
    return "mkntfs or ntfs-3g is not installed";
  const std::filesystem::path mount = directory / "mnt";
  if (!MakeEmptyImage(image, bytes) ||
      !Run(WithTools("mkntfs -F -Q -q -c 4096 " + Quoted(image)) + " >/dev/null 2>&1") ||
      !Run("mkdir -p " + Quoted(mount) + " && " +
           WithTools("ntfs-3g " + Quoted(image) + " " + Quoted(mount))))
    return "cannot make the NTFS volume";
  const bool filled = fill(mount);
  Run("umount " + Quoted(mount));
  if (!filled) return "cannot fill the NTFS volume";
  return MeasureUsedMegabytes(image, resizer::kFsNtfs, usedMegabytes);
}

// A volume of kVolumeBytes made at image by mkfs (a command given the image's path) and filled
// with WriteSourceFiles' kFilledBytes by the kernel's own driver for fstype (the mount helper
// under qemu); its used data in MB into usedMegabytes. An empty text on success, else what failed.
inline std::string MakeHelperFilledVolume(const std::filesystem::path& directory,
                                          const std::filesystem::path& image,
                                          const std::string& mkfs, const std::string& fstype,
                                          uint32_t type, const std::filesystem::path& mountHelper,
                                          double& usedMegabytes) {
  const std::filesystem::path files = directory / "files";
  const std::filesystem::path tar = directory / "files.tar";
  if (!WriteSourceFiles(files, kFilledBytes) ||
      !Run("tar -C " + Quoted(files) + " -cf " + Quoted(tar) + " ."))
    return "cannot write the source files";
  std::filesystem::remove_all(files);
  if (!MakeEmptyImage(image, kVolumeBytes) ||
      !Run(std::string(kToolPath) + mkfs + " " + Quoted(image) + " >/dev/null 2>&1"))
    return "cannot make the " + fstype + " source volume";
  if (!Run("python3 " + Quoted(mountHelper) + " fill --fstype " + fstype + " --tar " + Quoted(tar) +
           " --work " + Quoted(directory) + " " + Quoted(image) + " >/dev/null 2>&1"))
    return "the mount helper could not fill the volume";
  std::filesystem::remove(tar);
  return MeasureUsedMegabytes(image, type, usedMegabytes);
}

// Our side of a copy: the file system of type in source copied whole into a fresh image of
// targetBytes at target; checker (a command given the target's path) must pass on the last copy.
struct WholeCopy {
  std::filesystem::path source;
  std::filesystem::path target;
  uint64_t targetBytes;
  uint32_t type;
  std::string checker;
  uint8_t blockSectors = 0;  // other clusters for the target (0: the source's)
};

// Our side of a copy as a process of its own, as the tool's side is: this program run again with
// "copy SOURCE TARGET TYPE BLOCK-SECTORS" (see CopyBenchmarkMain).
inline std::string CopySideCommand(const WholeCopy& copy) {
  return OurSideCommand({"copy", copy.source, copy.target, std::to_string(copy.type),
                         std::to_string(copy.blockSectors)});
}

// main of a copy benchmark program, once its processors are registered: the copy side when this
// process is one (CopySideCommand), else the benchmarks.
inline int CopyBenchmarkMain(int argc, char** argv, std::filesystem::path& workDirectory) {
  const std::vector<std::string> side = SideWords(argc, argv);
  if (side.empty()) return RunBenchmarks(argc, argv, workDirectory);
  if (side.size() != 5 || side[0] != "copy")
    return SideExit("copy SOURCE TARGET TYPE BLOCK-SECTORS");
  return SideExit(CopyWholeImage(side[1], side[2], uint32_t(std::stoul(side[3])),
                                 uint8_t(std::stoul(side[4]))));
}

// The Debian tool's side: prepare makes its target untimed, command (a list of commands, whose
// output is silenced whole) does the job and makes its output durable; both run with the sbin
// folders on the path.
struct ToolCommand {
  std::string tool;
  std::string prepare;
  std::string command;
};

// partclone's program (with its mode options) copying the source image into a fresh image of
// bytes in directory, followed by sync of that image.
inline ToolCommand PartcloneCopy(const std::string& program, const std::string& options,
                                 const std::filesystem::path& directory,
                                 const std::filesystem::path& source, uint64_t bytes) {
  const std::filesystem::path image = directory / "partclone.img";
  return {program, EmptyImageCommand(image, bytes),
          program + " -q " + options + " -s " + Quoted(source) + " -O " + Quoted(image) + " -L " +
              Quoted(directory / "partclone.log") + " && sync " + Quoted(image)};
}

// dd copying a file of the source's used size into a fresh file in 8 MiB requests and syncing
// it (conv=fsync): plain copying of as much data on the same storage, the pace a copy can reach.
// The file is the image's first bytes, written once beside it, so that both sides read from the
// page cache.
inline ToolCommand DdOfUsedSize(const std::filesystem::path& directory,
                                const std::filesystem::path& source, double usedMegabytes) {
  const std::string used = Quoted(directory / "used.bin");
  const std::string copy = Quoted(directory / "dd.bin");
  const std::string bytes = std::to_string(uint64_t(usedMegabytes * 1e6));
  return {"dd",
          "rm -f " + copy + " && { [ -f " + used + " ] || head -c " + bytes + " " + Quoted(source) +
              " > " + used + "; }",
          "dd if=" + used + " of=" + copy + " bs=8M conv=fsync"};
}

// The goal beside dd: a copy of the used blocks at 70 % of dd's pace or better.
constexpr double kShareOfDd = 0.70;
// The goal of a copy at the same size beside the Debian tool that copies the same used blocks
// (partclone, ntfsclone): two and a half times its pace.
constexpr double kOverCopyTool = 2.5;

// The copy and the tool in alternation, each a process of its own that ends with its target
// durable (our flush fsyncs it; the tool's command syncs its file), reported as comparison; a
// copy the checker rejects fails the benchmark, since a fast copy only counts when it is a sound
// volume.
inline void CopyBesideTool(benchmark::State& state, const WholeCopy& copy, const ToolCommand& tool,
                           const Comparison& comparison) {
  if (!ToolInstalled(tool.tool)) {
    state.SkipWithError((tool.tool + " is not installed").c_str());
    return;
  }
  constexpr unsigned kRounds = 5;
  const SideBySide result = RunSideBySide(
      kRounds,
      {[&] {
         return MakeEmptyImage(copy.target, copy.targetBytes) ? "" : std::string("no target image");
       },
       [&] { return ShellStep(CopySideCommand(copy), "the copy"); }, true},
      {[&] { return ShellStep(WithTools(tool.prepare), "preparing " + tool.tool); },
       [&] { return ShellStep(WithTools(tool.command) + " >/dev/null 2>&1", tool.tool); }});
  if (result.failure.empty() &&
      !Run(kToolPath + copy.checker + " " + Quoted(copy.target) + " >/dev/null 2>&1")) {
    state.SkipWithError("the checker finds errors in the copy");
    return;
  }
  ReportSideBySide(state, comparison, result);
}

}  // namespace bench
