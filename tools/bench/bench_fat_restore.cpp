// A FAT32 volume through the whole image cycle, each step beside the Debian tools doing the same
// job on the same volume, run in alternation (see side_by_side.h):
// - backup at compression code 5 into an archive file beside pigz -3 on every core compressing
//   partclone.fat's raw image of the volume (made beforehand, so only the compression is timed
//   on that side); both run as processes (ours is this program run again) and make their output
//   durable (the builder fsyncs, the tool is followed by sync of its file);
// - restore of that archive through the FAT processor into a fresh image beside
//   pigz -dc | partclone.fat -r from partclone's image compressed at level 3; pigz inflates on
//   one thread. Both sides run as processes and end with sync of their target (ours has flushed
//   it already);
//   partclone's side is given the pace it can reach: through a shell's 64 KiB pipe partclone
//   reads 32-64 KiB at a time and pigz waits whenever partclone writes, so the two take turns
//   rather than overlap (about half the rate of partclone.fat -r from an uncompressed file), and
//   after its last write partclone waits for its progress thread, which sleeps in steps of its
//   refresh time (2 s unless -f says otherwise), before its fsync. So the pipe between them holds
//   1 MiB, as a buffering program in the pipe would give, and partclone runs with -f 1 (the
//   least that does not spin a core): at most 1 s idle at the end;
// - verification of the archive, a process as well, beside md5sum of the volume;
// - the restore with its writer pool beside the same restore with one writer, both processes.
// The volume: 1 GiB, 60 % full of files, a third text, a third program binaries of this machine,
// a third random bytes; made once per run in a work directory beside this program with mkfs.fat
// and mcopy. Everything is read from the page cache. Figures are MB of used data per second.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/bench/side_by_side.h"
#include "fsproc/fat/fat_processor.h"
#include "fsproc/generic/job_queue.h"
#include "fsproc/generic/partition_api.h"
#include "fsproc/generic/writer_pool.h"
#include "imaging/archive/placement_record.h"
#include "imaging/backup/backup_image_builder.h"
#include "imaging/backup/backup_image_reader.h"
#include "imaging/bench/bench_support.h"
#include "imaging/bench/mixed_data.h"
#include "tools/bench/bench_volume.h"

namespace {

using bench::kVolumeBytes;

constexpr uint64_t kPartBytes = kVolumeBytes / 5;  // of each kind: 60 % in all
constexpr uint64_t kFileBytes = 8 << 20;
constexpr int32_t kCompressionCode = 5;
constexpr unsigned kRounds = 5;

std::filesystem::path workDirectory = ".";

using bench::ImageFileDisk;
using bench::Quoted;
using bench::Run;
using bench::WithTools;

// Files of kFileBytes from the bytes, in folder.
bool WriteFiles(const std::filesystem::path& folder, const std::vector<uint8_t>& bytes) {
  std::filesystem::create_directories(folder);
  for (uint64_t at = 0, index = 0; at < bytes.size(); at += kFileBytes, ++index) {
    const size_t length = size_t(std::min<uint64_t>(kFileBytes, bytes.size() - at));
    if (!bench::WriteFile(folder / (std::to_string(index) + ".bin"), &bytes[at], length))
      return false;
  }
  return true;
}

// The program files of this machine, in name order, up to bytes.
std::vector<uint8_t> BinaryBytes(uint64_t bytes) {
  std::vector<std::filesystem::path> programs;
  for (const auto& entry : std::filesystem::directory_iterator("/usr/bin"))
    if (entry.is_regular_file()) programs.push_back(entry.path());
  std::sort(programs.begin(), programs.end());
  std::vector<uint8_t> data;
  for (const auto& program : programs) {
    std::ifstream in(program, std::ios::binary);
    data.insert(data.end(), std::istreambuf_iterator<char>(in), {});
    if (data.size() >= bytes) break;
  }
  data.resize(std::min<uint64_t>(data.size(), bytes));
  return data;
}

// The whole backup of the FAT32 volume image into a new archive at path: open the volume, load
// it, image its used clusters on every core, close (which makes the archive durable).
std::string BackupVolume(const std::filesystem::path& volume, const std::filesystem::path& path) {
  ImageFileDisk disk(volume, true);
  resizer::PartitionParameters block = bench::WholeDisk(disk);
  block.fsType = resizer::kFsFat32;
  if (resizer::ErrorText failed = resizer::LoadPartitionParameters(block))
    return resizer::ErrorDescription(failed);
  return bench::BackupIntoFile(path, kCompressionCode, block, resizer::UnsetPartitionPlacement());
}

struct Inputs {
  bench::WorkDirectory work{workDirectory, "bench_fat_restore"};
  std::filesystem::path directory = work.path();
  std::filesystem::path volume = std::filesystem::absolute(directory / "volume.img");
  std::filesystem::path archive = directory / "volume.arc";
  std::filesystem::path partcloneRaw = directory / "volume.pcl";
  std::filesystem::path partcloneGzip = directory / "volume.pcl.gz";
  std::filesystem::path target = directory / "target.img";
  double usedMegabytes = 0;
  std::string failure;

  Inputs() {
    failure = bench::SourceFailure(work, "mkfs.fat");
    for (const char* tool : {"mcopy", "partclone.fat", "pigz", "md5sum"})
      if (failure.empty() && !bench::ToolInstalled(tool))
        failure = std::string(tool) + " is not installed";
    if (failure.empty()) failure = MakeVolume();
    if (failure.empty()) failure = MakeArchive(archive);
    if (failure.empty()) failure = MakePartcloneImages();
  }

  std::string MakeVolume() {
    const std::filesystem::path files = std::filesystem::absolute(directory / "files");
    const bool written =
        WriteFiles(files / "text", bench::MixedBytes(kPartBytes, {bench::Fill::kText}, 7)) &&
        WriteFiles(files / "bin", BinaryBytes(kPartBytes)) &&
        WriteFiles(files / "random", bench::MixedBytes(kPartBytes, {bench::Fill::kRandom}, 8));
    if (!written) return "cannot write the source files";
    const bool made = bench::MakeEmptyImage(volume, kVolumeBytes) &&
                      Run(WithTools("mkfs.fat -F 32 " + Quoted(volume)) + " >/dev/null") &&
                      Run("cd " + Quoted(files) + " && MTOOLS_SKIP_CHECK=1 mcopy -s -Q -i " +
                          Quoted(volume) + " text bin random ::");
    std::filesystem::remove_all(files);
    if (!made) return "cannot make the FAT32 volume";
    return bench::MeasureUsedMegabytes(volume, resizer::kFsFat32, usedMegabytes);
  }

  std::string MakeArchive(const std::filesystem::path& path) const {
    return BackupVolume(volume, path);
  }

  std::string MakePartcloneImages() const {
    const std::string log = " -L " + Quoted(directory / "partclone.log");
    if (!Run(WithTools("partclone.fat -q -c -s " + Quoted(volume) + " -O " + Quoted(partcloneRaw) +
                       log) +
             " >/dev/null 2>&1"))
      return "partclone.fat -c failed";
    if (!Run("pigz -3 -c " + Quoted(partcloneRaw) + " > " + Quoted(partcloneGzip)))
      return "pigz -3 failed";
    return "";
  }

  std::string FreshTarget() const {
    return bench::MakeEmptyImage(target, kVolumeBytes) ? "" : "cannot make the target image";
  }
};

// Opens the archive as the restore and the check do, on every call.
std::string WithReader(const std::filesystem::path& archive,
                       const std::function<resizer::ErrorText(BackupImageReader&)>& body) {
  std::unique_ptr<BackupImageReader> reader;
  if (OpenBackupImageReader(bench::OpenFile(archive, O_RDONLY), reader))
    return "cannot open the archive";
  resizer::ErrorText failed = body(*reader);
  return failed ? resizer::ErrorDescription(failed) : "";
}

resizer::ErrorText RestoreThroughFat(BackupImageReader& reader,
                                     const std::filesystem::path& targetImage) {
  ImageFileDisk disk(targetImage);
  resizer::PartitionParameters target = bench::WholeDisk(disk);
  resizer::FormatParameters format;
  resizer::InitFormatParameters(format);
  format.fsType = resizer::kFsFat32;
  return reader.RestorePartition(1, target, format);
}

resizer::ErrorText Check(BackupImageReader& reader) {
  return reader.CheckArchive(nullptr, nullptr);
}

// "backup VOLUME ARCHIVE", "restore ARCHIVE TARGET [WRITERS]" or "verify ARCHIVE", our side of a
// pair run as a process (WRITERS limits the restore's writer pool; 0: no limit).
int RunSide(const std::vector<std::string>& words) {
  if (words.size() == 3 && words[0] == "backup") return bench::SideExit(BackupVolume(words[1], words[2]));
  if ((words.size() == 3 || words.size() == 4) && words[0] == "restore") {
    if (words.size() == 4) resizer::WriterPool::SetWriterLimit(unsigned(std::stoul(words[3])));
    return bench::SideExit(WithReader(
        words[1], [&](BackupImageReader& reader) { return RestoreThroughFat(reader, words[2]); }));
  }
  if (words.size() == 2 && words[0] == "verify")
    return bench::SideExit(WithReader(words[1], Check));
  return bench::SideExit(
      "backup VOLUME ARCHIVE | restore ARCHIVE TARGET [WRITERS] | verify ARCHIVE");
}

void BackupBesidePigz(benchmark::State& state) {
  const Inputs* shared = bench::SourceOrSkip<Inputs>(state);
  if (!shared) return;
  const Inputs& inputs = *shared;
  const std::filesystem::path archive = inputs.directory / "backup.arc";
  const std::filesystem::path gzip = inputs.directory / "backup.gz";
  const std::string pigz = "pigz -p" + std::to_string(resizer::JobQueue::OnlineProcessors()) +
                           " -3 -c " + Quoted(inputs.partcloneRaw) + " > " + Quoted(gzip) +
                           " && sync " + Quoted(gzip);
  const std::string ours = bench::OurSideCommand({"backup", inputs.volume, archive});
  const bench::SideBySide result =
      bench::RunSideBySide(kRounds, {nullptr, [&] { return bench::ShellStep(ours, "backup"); }, true},
                           {nullptr, [&] { return bench::ShellStep(pigz, "pigz -3"); }});
  std::filesystem::remove(archive);
  std::filesystem::remove(gzip);
  bench::ReportSideBySide(state,
                          {"FAT32 backup at code 5", inputs.usedMegabytes, "backup",
                           "pigz -p<all> -3 of partclone's image", 0.95},
                          result);
}
BENCHMARK(BackupBesidePigz)->Unit(benchmark::kMillisecond)->Iterations(1);

// A child running the shell command with its standard input from in and output to out (each
// when not -1); -1 when it could not be started.
pid_t SpawnShell(const std::string& command, int in, int out) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (in >= 0) posix_spawn_file_actions_adddup2(&actions, in, STDIN_FILENO);
  if (out >= 0) posix_spawn_file_actions_adddup2(&actions, out, STDOUT_FILENO);
  const char* argv[] = {"sh", "-c", command.c_str(), nullptr};
  pid_t child = -1;
  if (posix_spawn(&child, "/bin/sh", &actions, nullptr, const_cast<char**>(argv), environ) != 0)
    child = -1;
  posix_spawn_file_actions_destroy(&actions);
  return child;
}

bool ExitedWell(pid_t child) {
  int status = 0;
  return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) &&
         WEXITSTATUS(status) == 0;
}

constexpr int kPipeBytes = 1 << 20;

// first | second as a shell runs them, but with a pipe of kPipeBytes between them, so that the
// writer can run ahead while the reader writes; an empty text when both exit with 0.
std::string RunPipeline(const std::string& first, const std::string& second,
                        const std::string& what) {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) return "no pipe for " + what;
  if (::fcntl(ends[1], F_SETPIPE_SZ, kPipeBytes) < kPipeBytes) {
    ::close(ends[0]);
    ::close(ends[1]);
    return "no pipe of 1 MiB for " + what;
  }
  const pid_t writer = SpawnShell(first, -1, ends[1]);
  const pid_t reader = SpawnShell(second, ends[0], -1);
  ::close(ends[0]);
  ::close(ends[1]);
  const bool wrote = ExitedWell(writer);
  const bool read = ExitedWell(reader);
  return wrote && read ? "" : what + " failed";
}

void RestoreBesidePartclone(benchmark::State& state) {
  const Inputs* shared = bench::SourceOrSkip<Inputs>(state);
  if (!shared) return;
  const Inputs& inputs = *shared;
  const std::string synced = " && sync " + Quoted(inputs.target);
  const std::string ours =
      bench::OurSideCommand({"restore", inputs.archive, inputs.target}) + synced;
  const std::string pigz = "pigz -dc " + Quoted(inputs.partcloneGzip);
  const std::string partclone =
      WithTools("partclone.fat -q -f 1 -r -s - -O " + Quoted(inputs.target) + " -L " +
                Quoted(inputs.directory / "partclone.log")) +
      " >/dev/null 2>&1" + synced;
  auto fresh = [&] { return inputs.FreshTarget(); };
  const bench::SideBySide result = bench::RunSideBySide(
      kRounds, {fresh, [&] { return bench::ShellStep(ours, "restore"); }, true},
      {fresh, [&] { return RunPipeline(pigz, partclone, "pigz -dc | partclone.fat -r"); }});
  bench::ReportSideBySide(state,
                          {"FAT32 restore through the FAT processor", inputs.usedMegabytes,
                           "restore", "pigz -dc | partclone.fat -r", 6.0},
                          result);
}
BENCHMARK(RestoreBesidePartclone)->Unit(benchmark::kMillisecond)->Iterations(1);

// The restore's writer pool beside the same restore with one writer, alternated on the same
// archive and target, both processes that flush their target: what the pool adds. Into an image
// file on ext4 expect about 1: the kernel takes the file's lock for each buffered write, so the
// writers' copies into the page cache queue behind each other, and the flush writes the same
// pages either way. The pool is for writes that wait for the device, as writes to the program's
// own disks (opened for synchronous direct transfers) do.
void RestorePoolBesideOneWriter(benchmark::State& state) {
  const Inputs* shared = bench::SourceOrSkip<Inputs>(state);
  if (!shared) return;
  const Inputs& inputs = *shared;
  auto fresh = [&] { return inputs.FreshTarget(); };
  auto restoreWith = [&](unsigned writers) {
    return [&inputs, writers] {
      return bench::ShellStep(bench::OurSideCommand({"restore", inputs.archive, inputs.target,
                                                     std::to_string(writers)}),
                              "restore");
    };
  };
  const bench::SideBySide result = bench::RunSideBySide(kRounds, {fresh, restoreWith(0), true},
                                                        {fresh, restoreWith(1), true});
  bench::ReportSideBySide(state,
                          {"FAT32 restore, writer pool beside one writer", inputs.usedMegabytes,
                           "restore (pool)", "restore (one writer)"},
                          result);
}
BENCHMARK(RestorePoolBesideOneWriter)->Unit(benchmark::kMillisecond)->Iterations(1);

void VerifyBesideMd5sum(benchmark::State& state) {
  const Inputs* shared = bench::SourceOrSkip<Inputs>(state);
  if (!shared) return;
  const Inputs& inputs = *shared;
  const std::string md5sum = "md5sum " + Quoted(inputs.volume) + " >/dev/null";
  const std::string ours = bench::OurSideCommand({"verify", inputs.archive});
  const bench::SideBySide result = bench::RunSideBySide(
      kRounds, {nullptr, [&] { return bench::ShellStep(ours, "verify"); }, true},
      {nullptr, [&] { return bench::ShellStep(md5sum, "md5sum"); }});
  bench::ReportSideBySide(state,
                          {"FAT32 archive verification", inputs.usedMegabytes, "CheckArchive",
                           "md5sum of the volume", 5.0},
                          result);
}
BENCHMARK(VerifyBesideMd5sum)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  resizer::RegisterFATProcessors();
  const std::vector<std::string> side = bench::SideWords(argc, argv);
  if (!side.empty()) return RunSide(side);
  return bench::RunBenchmarks(argc, argv, workDirectory);
}
