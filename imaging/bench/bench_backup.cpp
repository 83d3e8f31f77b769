// Whole-disk backup throughput: a 1 GiB disk of mixed content (half random, a quarter zeros, a
// quarter text-like) imaged as one disk item into an archive file with compression methods 1 and
// 5, beside gzip at the matching levels 1 and 3 compressing the same bytes from a file into a
// file. A disk item is coded on the caller's thread and gzip is one thread, so the figures compare
// the reading, packing and coding of one thread each. Both sides are processes (ours is this
// program run again) reading the same disk image file from the page cache, and both make their
// output durable (the builder fsyncs its archive on close, gzip is followed by sync of its file);
// the sides run in alternation (side_by_side.h). The files live in a work directory beside this
// program.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "imaging/backup/backup_image_builder.h"
#include "imaging/bench/bench_support.h"
#include "imaging/bench/mixed_data.h"
#include "core/bench/side_by_side.h"

namespace {

constexpr uint32_t kSectorSize = bench::kVolumeSectorSize;  // the image file disk's
constexpr size_t kDiskBytes = size_t(1) << 30;
constexpr unsigned kRounds = 5;

std::filesystem::path workDirectory = ".";

const std::vector<uint8_t>& DiskBytes() {
  static const std::vector<uint8_t> bytes = bench::MixedBytes(
      kDiskBytes,
      {bench::Fill::kRandom, bench::Fill::kZeros, bench::Fill::kRandom, bench::Fill::kText});
  return bytes;
}

// The disk's bytes as a file for gzip, made on first use and removed at exit.
const bench::BytesFile* InputsOrSkip(benchmark::State& state) {
  static const bench::BytesFile inputs(workDirectory, "bench_backup", "disk.raw", DiskBytes());
  if (inputs.failure.empty()) return &inputs;
  state.SkipWithError(inputs.failure.c_str());
  return nullptr;
}

// Our side, a process of its own as gzip is: the whole backup of the disk image file source into
// a new archive at path, closed (and so durable).
std::string BackupDisk(const std::filesystem::path& source, const std::filesystem::path& path,
                       int32_t method) {
  bench::ImageFileDisk disk(source, true);
  if (!disk.IsOpen()) return "cannot open the disk image";
  resizer::DiskParameters parameters{};
  parameters.lastSector = disk.last_sector;
  parameters.sectorsPerTrack = 63;
  parameters.highestHead = 15;
  parameters.sectorSize = kSectorSize;
  parameters.tableKind = 2;
  const BackupImageBuilder::SectorRange whole = {0, disk.last_sector + 1};
  std::unique_ptr<BackupImageBuilder> builder = bench::ArchiveFileBuilder(path, method);
  if (!builder) return "cannot create the archive";
  if (resizer::ErrorText failed =
          builder->BackupHardDisk(parameters, &disk, &whole, 1, nullptr, nullptr, false))
    return resizer::ErrorDescription(failed);
  resizer::ErrorText failed = builder->Close();
  return failed ? resizer::ErrorDescription(failed) : "";
}

double SizePercent(const std::filesystem::path& path) {
  std::error_code error;
  const uintmax_t size = std::filesystem::file_size(path, error);
  return error ? 0 : 100.0 * double(size) / double(kDiskBytes);
}

// method 1 is a level-1 coder, method 5 is zlib at level 3.
void WholeDiskBackupBesideGzip(benchmark::State& state) {
  const bench::BytesFile* inputs = InputsOrSkip(state);
  if (!inputs) return;
  const int32_t method = int32_t(state.range(0));
  const int level = method == 1 ? 1 : 3;
  const std::filesystem::path archive = inputs->directory.path() / "backup.arc";
  const std::filesystem::path gzipFile = inputs->directory.path() / "backup.gz";
  const std::string gzip = "gzip -" + std::to_string(level) + " -c " + bench::Quoted(inputs->path) +
                           " > " + bench::Quoted(gzipFile) + " && sync " + bench::Quoted(gzipFile);
  const std::string ours =
      bench::OurSideCommand({"backup", inputs->path, archive, std::to_string(method)});
  const bench::SideBySide result = bench::RunSideBySide(
      kRounds, {nullptr, [&] { return bench::ShellStep(ours, "backup"); }, true},
      {nullptr, [&] { return bench::ShellStep(gzip, "gzip"); }});
  const std::string what = "whole-disk backup at method " + std::to_string(method);
  const std::string tool = "gzip -" + std::to_string(level);
  bench::ReportSideBySide(state, {what.c_str(), kDiskBytes / 1e6, "BackupHardDisk", tool.c_str()},
                          result);
  state.counters["ours size%"] = SizePercent(archive);
  state.counters["tool size%"] = SizePercent(gzipFile);
  std::error_code ignored;
  std::filesystem::remove(archive, ignored);
  std::filesystem::remove(gzipFile, ignored);
}
BENCHMARK(WholeDiskBackupBesideGzip)
    ->Arg(1)
    ->Arg(5)
    ->ArgName("method")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> side = bench::SideWords(argc, argv);
  if (side.empty()) return bench::RunBenchmarks(argc, argv, workDirectory);
  if (side.size() != 4 || side[0] != "backup")
    return bench::SideExit("backup DISK-IMAGE ARCHIVE METHOD");
  return bench::SideExit(BackupDisk(side[1], side[2], int32_t(std::stol(side[3]))));
}
