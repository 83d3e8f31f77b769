// Raw partition restore throughput: a 1 GiB partition (half text-like, a quarter random, a quarter
// zeros) stored with compression method 5 in an archive file, restored by the decompress and
// write workers onto an image file, beside the Debian tool doing the same job: gzip -dc (pigz -dc
// when installed; it inflates on one thread) of the same bytes compressed at level 3, the level
// method 5 stands for, into a file. Both sides run as processes (ours is this program run again)
// and end with sync of the file they wrote, never a system-wide sync. The archive, the gzip
// file and the targets live in a temporary directory beside this program (in the build tree), made
// once per run and removed at its end. Both sides read from the page cache and write an image file;
// they run in alternation (side_by_side.h). A second pair runs the restore with its writers beside
// the same restore with one writer.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/bench/side_by_side.h"
#include "disk/simpledisk.h"
#include "fsproc/generic/job_queue.h"
#include "fsproc/generic/writer_pool.h"
#include "imaging/backup/backup_image_reader.h"
#include "imaging/backup/processor_requests.h"
#include "imaging/bench/bench_support.h"
#include "imaging/bench/mixed_data.h"
#include "imaging/tests/partition_archive_fixture.h"

namespace {

constexpr uint32_t kSectorSize = bench::kVolumeSectorSize;  // the image file disk's
constexpr size_t kPartitionBytes = size_t(1) << 30;
constexpr uint32_t kFsSectors = uint32_t(kPartitionBytes / kSectorSize);
constexpr unsigned kRounds = 5;

std::filesystem::path workDirectory = ".";

std::vector<uint8_t> PartitionBytes() {
  return bench::MixedBytes(kPartitionBytes, {bench::Fill::kText, bench::Fill::kRandom,
                                             bench::Fill::kText, bench::Fill::kZeros});
}

// A sparse file of size bytes, replacing what was there.
bool MakeEmptyFile(const std::filesystem::path& path, uintmax_t size) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file || std::fclose(file) != 0) return false;
  std::error_code error;
  std::filesystem::resize_file(path, size, error);
  return !error;
}

using bench::OpenFile;

// The files both sides read, made once: the archive and the gzip file of the same bytes.
struct Inputs {
  bench::WorkDirectory work{workDirectory, "bench_restore"};
  std::filesystem::path directory = work.path();
  std::filesystem::path archive;
  std::filesystem::path gzipFile;
  std::string tool;  // pigz when installed, else gzip
  std::string failure;

  Inputs() {
    if (directory.empty()) {
      failure = "cannot make the work directory";
      return;
    }
    archive = directory / "partition.img";
    gzipFile = directory / "partition.gz";
    tool = std::system("command -v pigz > /dev/null 2>&1") == 0 ? "pigz" : "gzip";
    failure = Make();
  }

  std::string Make() {
    const std::vector<uint8_t> source = PartitionBytes();
    const std::filesystem::path raw = directory / "partition.raw";
    if (!bench::WriteFile(raw, source.data(), source.size()))
      return "cannot write the raw partition";
    const std::string command =
        tool + " -3 -c " + bench::Quoted(raw) + " > " + bench::Quoted(gzipFile);
    const int compressed = std::system(command.c_str());
    std::filesystem::remove(raw);
    if (compressed != 0) return tool + " -3 failed";
    return MakeArchive(source);
  }

  std::string MakeArchive(const std::vector<uint8_t>& source) {
    if (!MakeEmptyFile(archive, 0)) return "cannot create the archive";
    auto file = OpenFile(archive, O_WRONLY);
    if (!file) return "cannot open the archive";
    vtest::PartitionArchiveBuilder builder(std::move(file));
    const vtest::PartitionLayout layout{kSectorSize, 8, 64, 0, 5, true};
    const std::vector<bool> stored(kPartitionBytes / (size_t(kSectorSize) * 8), true);
    builder.AddPartition(vtest::RawPartitionBlock(kSectorSize, kFsSectors),
                         resizer::UnsetPartitionPlacement(), layout, source, stored);
    return builder.Close() ? "cannot close the archive" : "";
  }
};

const Inputs& Files() {
  static const Inputs inputs;
  return inputs;
}

resizer::ErrorText NoBootData(resizer::PartitionParameters&, resizer::FormatParameters&) {
  return nullptr;
}

// The restores write a bare partition image: no boot data to update while one runs.
class BootDataLeftAlone {
 public:
  BootDataLeftAlone() {
    resizer::ProcessorRequests requests = resizer::CurrentProcessorRequests();
    requests.updatePartitionBootData = NoBootData;
    saved_ = resizer::ReplaceProcessorRequests(requests);
  }
  ~BootDataLeftAlone() { resizer::ReplaceProcessorRequests(saved_); }
  BootDataLeftAlone(const BootDataLeftAlone&) = delete;
  BootDataLeftAlone& operator=(const BootDataLeftAlone&) = delete;

 private:
  resizer::ProcessorRequests saved_;
};

// A round's first step: an empty target of the partition's size.
auto FreshTarget(const std::filesystem::path& target) {
  return [target] {
    return MakeEmptyFile(target, kPartitionBytes) ? "" : std::string("cannot make the target");
  };
}

// The whole restore: the archive opened, every chunk decoded and written onto the target.
std::string RestoreWholeItem(const std::filesystem::path& archive,
                             const std::filesystem::path& target) {
  std::unique_ptr<BackupImageReader> reader;
  if (OpenBackupImageReader(OpenFile(archive, O_RDONLY), reader)) return "cannot open the archive";
  // Written with positioned I/O: the restore's writers write side by side.
  bench::ImageFileDisk disk(target);
  if (!disk.IsOpen()) return "cannot open the target";
  resizer::PartitionParameters block{};
  resizer::InitPartitionParameters(block);
  block.disk = &disk;
  block.sectorSize = kSectorSize;
  block.regionSectors = kFsSectors;
  resizer::FormatParameters format{};
  resizer::InitFormatParameters(format);
  resizer::ErrorText failed = reader->RestorePartition(1, block, format);
  return failed ? resizer::ErrorDescription(failed) : "";
}

void RawRestoreBesideGzip(benchmark::State& state) {
  const Inputs& inputs = Files();
  if (!inputs.failure.empty()) {
    state.SkipWithError(inputs.failure.c_str());
    return;
  }
  const BootDataLeftAlone bootData;
  const std::filesystem::path target = inputs.directory / "restored.img";
  const std::filesystem::path raw = inputs.directory / "restored.raw";
  const std::string command = inputs.tool + " -dc " + bench::Quoted(inputs.gzipFile) + " > " +
                              bench::Quoted(raw) + " && sync -- " + bench::Quoted(raw);
  const std::string ours = bench::OurSideCommand({"restore", inputs.archive, target}) +
                           " && sync -- " + bench::Quoted(target);
  auto fresh = FreshTarget(target);
  const bench::SideBySide result = bench::RunSideBySide(
      kRounds, {fresh, [&] { return bench::ShellStep(ours, "RestorePartition"); }, true},
      {nullptr, [&] { return bench::ShellStep(command, inputs.tool + " -dc"); }});
  std::error_code ignored;
  std::filesystem::remove(raw, ignored);
  const std::string tool = inputs.tool + " -dc";
  bench::ReportSideBySide(
      state,
      {"raw restore of 1 GiB at code 5", kPartitionBytes / 1e6, "RestorePartition", tool.c_str()},
      result);
}
BENCHMARK(RawRestoreBesideGzip)->Unit(benchmark::kMillisecond)->Iterations(1);

// The raw restore's writers beside the same restore with one writer, alternated on the same
// archive and target, both processes that end with sync of the target: what the extra writers
// add.
void RawRestorePoolBesideOneWriter(benchmark::State& state) {
  const Inputs& inputs = Files();
  if (!inputs.failure.empty()) {
    state.SkipWithError(inputs.failure.c_str());
    return;
  }
  const std::filesystem::path target = inputs.directory / "restored.img";
  auto fresh = FreshTarget(target);
  auto restoreWith = [&](unsigned writers) {
    const std::string command =
        bench::OurSideCommand({"restore", inputs.archive, target, std::to_string(writers)}) +
        " && sync -- " + bench::Quoted(target);
    return [command] { return bench::ShellStep(command, "RestorePartition"); };
  };
  const bench::SideBySide result = bench::RunSideBySide(kRounds, {fresh, restoreWith(0), true},
                                                        {fresh, restoreWith(1), true});
  bench::ReportSideBySide(state,
                          {"raw restore of 1 GiB, writers beside one writer", kPartitionBytes / 1e6,
                           "RestorePartition (writers)", "RestorePartition (one writer)"},
                          result);
}
BENCHMARK(RawRestorePoolBesideOneWriter)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  // "restore ARCHIVE TARGET [WRITERS]": our side of the pairs above, as a process (WRITERS limits
  // the restore's writers; 0: no limit).
  const std::vector<std::string> side = bench::SideWords(argc, argv);
  if ((side.size() == 3 || side.size() == 4) && side[0] == "restore") {
    const BootDataLeftAlone bootData;
    if (side.size() == 4) resizer::WriterPool::SetWriterLimit(unsigned(std::stoul(side[3])));
    return bench::SideExit(RestoreWholeItem(side[1], side[2]));
  }
  if (!side.empty()) return bench::SideExit("restore ARCHIVE TARGET [WRITERS]");
  return bench::RunBenchmarks(argc, argv, workDirectory);
}
