// The restore wizard's whole-disk restore of a 256 MiB disk (FAT32 and ext2 made by mkfs.fat and
// mke2fs, about 150 MB of files, a third of them random) from its archive, made by the engine's
// backup through the image builder, onto an image disk of the same size and geometry: the
// wizard's Finish (the commit road: pending dialog, the journal replayed on the commit's worker
// while the GUI thread dispatches, the engine's callbacks through the wizard's callback, the
// closing box answered at once) beside the engine's replay of the same restore called directly
// (da_commit_journal on a worker of the same runner, no dialog, no callback), alternated round by
// round in one process. The wizard's pages (archive, source disk, target disk, the restore built
// in the journal) and the direct side's journal are prepared outside the timing. Goal: the
// wizard's median at least 0.95 times as fast as the direct one.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/bridge/archive_session.h"
#include "app/browsers/restore_browser.h"
#include "app/browsing/select_drive_browser.h"
#include "app/files/file_browser_item.h"
#include "appframe/message_box_params.h"
#include "appframe/widget_creators.h"
#include "core/scoped_mutex.h"
#include "core/system_root.h"
#include "disk/da_computer.h"
#include "disk/da_engine.h"
#include "disk/da_ids.h"
#include "disk/da_journal.h"
#include "disk/disk_geometry.h"
#include "disk/disk_trees.h"
#include "disk/local_computer.h"
#include "disk/plain_disk.h"
#include "disk/sector_buffer.h"
#include "disk/volume_binding.h"
#include "diskadmin/backup_app.h"
#include "diskadmin/da_browser.h"
#include "files/mount_manager.h"
#include "files/posix_dir.h"
#include "fsproc/generic/processor_groups.h"
#include "graphics/testing/memory_screen.h"
#include "imaging/backup/backup_image_builder.h"
#include "imaging/backup/builder_sink.h"
#include "imaging/bench/bench_support.h"
#include "imaging/bench/mixed_data.h"
#include "imaging/fwriter/multi_file_archive_writer.h"
#include "mounting/computer_entry.h"
#include "mounting/linux_mount_manager.h"
#include "toolkit/tests/open_display.h"
#include "toolkit/windows/root_window.h"
#include "wizards/restore/restore_engine.h"
#include "wizards/restore/restore_image_wizard.h"
#include "wizards/restore/whole_disk_layout.h"

namespace {

namespace fs = std::filesystem;

constexpr uint32_t kSectorBytes = 512;
constexpr uint32_t kTrack = 63;
constexpr uint8_t kHighestHead = 15;
constexpr uint32_t kDiskSectors = 524288;
constexpr uint32_t kFatStart = 2048;
constexpr uint32_t kFatSectors = 262144;
constexpr uint32_t kExtStart = kFatStart + kFatSectors;
constexpr uint32_t kExtSectors = kDiskSectors - kExtStart;
// Files of each file system: twelve of 6 MiB, text-like and random in turn.
constexpr int kFiles = 12;
constexpr size_t kFileBytes = size_t(6) << 20;
constexpr unsigned kRounds = 15;
constexpr char16_t kArchiveName[] = u"disk.img";
constexpr double kGoal = 0.95;
// The disk backup level of a whole disk with its table.
constexpr intptr_t kWholeDiskLevel = 2;

fs::path workDirectory = ".";

// An image file as a writable disk with a table.
class ImageDisk : public plain_disk {
 public:
  explicit ImageDisk(const fs::path& path) : fd(::open(path.c_str(), O_RDWR | O_CLOEXEC)) {
    set_sector_size(*this, kSectorBytes);
    const off_t size = fd < 0 ? 0 : ::lseek(fd, 0, SEEK_END);
    last_sector = size > 0 ? uint32_t(size / kSectorBytes - 1) : 0;
    set_geometry(*this, kTrack, kHighestHead);
    has_table = 1;
  }
  ~ImageDisk() override {
    if (fd >= 0) ::close(fd);
  }
  bool device_op(int32_t op, uint32_t first, void* buffer, uint32_t count,
                 uint32_t& done) override {
    ScopedMutex hold(request_lock);
    done = 0;
    if (op == kSectorRereadTable) return true;
    if ((op != kSectorRead && op != kSectorWrite) || buffer == nullptr ||
        uint64_t(first) + count > uint64_t(last_sector) + 1)
      return false;
    const size_t length = size_t(count) * kSectorBytes;
    auto* bytes = static_cast<char*>(buffer);
    const off_t at = off_t(first) * kSectorBytes;
    for (size_t moved = 0; moved < length;) {
      const ssize_t step = op == kSectorRead
                               ? ::pread(fd, bytes + moved, length - moved, at + off_t(moved))
                               : ::pwrite(fd, bytes + moved, length - moved, at + off_t(moved));
      if (step <= 0) return false;
      moved += size_t(step);
    }
    done = count;
    return true;
  }
  bool isOpen() const { return fd >= 0; }

 private:
  int fd;
};

bool run(const std::string& command) {
  return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

// The files one file system gets, in a folder of their own.
std::string makeFiles(const fs::path& folder) {
  fs::create_directories(folder / "data");
  for (int i = 0; i < kFiles; ++i) {
    const bench::Fill fill = i % 3 == 2 ? bench::Fill::kRandom : bench::Fill::kText;
    const std::vector<uint8_t> bytes = bench::MixedBytes(kFileBytes, {fill}, uint64_t(i) + 7);
    const fs::path name = folder / "data" / ("part" + std::to_string(i) + ".bin");
    if (!bench::WriteFile(name, bytes.data(), bytes.size())) return "cannot write the files";
  }
  return "";
}

// The source image: the table by sfdisk, FAT32 by mkfs.fat filled by mcopy, ext2 by mke2fs from
// the folder.
std::string makeSource(const fs::path& image, const fs::path& files) {
  if (std::string failure = makeFiles(files); !failure.empty()) return failure;
  const std::string script = "label: dos\nstart=" + std::to_string(kFatStart) +
                             ", size=" + std::to_string(kFatSectors) + ", type=c\nstart=" +
                             std::to_string(kExtStart) + ", size=" + std::to_string(kExtSectors) +
                             ", type=83\n";
  const fs::path scriptFile = image.string() + ".sfdisk";
  if (!bench::WriteFile(scriptFile, reinterpret_cast<const uint8_t*>(script.data()), script.size()))
    return "cannot write the table script";
  const std::string quoted = bench::Quoted(image);
  if (!run("truncate -s " + std::to_string(uint64_t(kDiskSectors) * kSectorBytes) + " " + quoted))
    return "cannot make the source image";
  if (!run("sfdisk --no-reread --no-tell-kernel " + quoted + " < " + bench::Quoted(scriptFile)))
    return "sfdisk refused the table";
  if (!run("mkfs.fat -F 32 -n BENCHFAT --offset=" + std::to_string(kFatStart) + " " + quoted + " " +
           std::to_string(kFatSectors / 2)))
    return "mkfs.fat failed";
  if (!run("mcopy -s -i " + quoted + "@@" + std::to_string(uint64_t(kFatStart) * kSectorBytes) +
           " " + bench::Quoted(files / "data") + " ::/"))
    return "mcopy failed";
  if (!run("mke2fs -q -F -t ext2 -I 128 -O ^resize_inode -d " + bench::Quoted(files) +
           " -E offset=" + std::to_string(uint64_t(kExtStart) * kSectorBytes) + " " + quoted + " " +
           std::to_string(kExtSectors / 2) + "k"))
    return "mke2fs failed";
  return "";
}

// Drive F over the archive's folder, for the wizard's file item.
class FolderLetter : public MountManager::DriveHandler {
 public:
  FolderLetter(char16_t letter, std::string root) : root_(std::move(root)) {
    MountManager::TakeLetter(this, letter_, letter);
  }
  ~FolderLetter() override { MountManager::TakeLetter(this, letter_, 0); }
  std::unique_ptr<rio_dir> OpenDirectory(const std::u16string& path) override {
    std::string local = root_;
    for (char16_t unit : path) local.push_back(unit == u'\\' ? '/' : char(unit));
    while (local.size() > 1 && local.back() == '/') local.pop_back();
    return std::make_unique<posix_dir>(local);
  }
  int32_t Kind() override { return dk_local; }
  void Release() override {}

 private:
  std::string root_;
  char16_t letter_ = 0;
};

class BenchApp : public FXVBackupApp {
 public:
  BenchApp()
      : FXVBackupApp(FXUnicodeString::fromUtf16(u"Bench"), FXUnicodeString::fromUtf16(u"Velmora"),
                     FXUnicodeString::fromUtf16(u"Bench")) {}
  // The benchmark starts the engine itself.
  void startDiskEngine() override {}
};

// The engine's backup of the source disk into the archive file of the folder.
std::string backUp(const fs::path& folder) {
  posix_dir directory(folder.string());
  std::unique_ptr<BackupImageBuilder> builder;
  if (CreateBackupImageBuilder(backupmedia::CreateMultiFileArchiveWriter(
                                   directory, kArchiveName, nullptr, backupmedia::kNoVolumeLimit),
                               builder) != nullptr)
    return "cannot create the archive";
  da_command(da_cmd::kSelectLocalComputer, 0);
  da_command(da_cmd::kSelectNthDisk, 1);
  da_command(da_cmd::kSetDiskBackupLevel, kWholeDiskLevel);
  da_command(da_cmd::kSelectPartition, 0);
  for (int step = 0; step < 16; ++step) {
    da_command(da_cmd::kNextPartitionOnDisk, 0);
    if (da_query(da_qry::kCurrentPartition) == 0) break;
    if (da_query(da_qry::kIsPartition) != 0) da_command(da_cmd::kSetBackupLevel, 0);
  }
  da_command(da_cmd::kImageOptions, reinterpret_cast<intptr_t>(new uint32_t[3]{1, 0x10000, 0}));
  const intptr_t sink =
      reinterpret_cast<intptr_t>(new resizer::BuilderSink(std::move(builder), false, false));
  if (da_command(da_cmd::kRunBackup, sink) != 1 || da_query(da_qry::kLastError) != 0)
    return "the engine's backup failed with error " +
           std::to_string(da_query(da_qry::kLastError));
  return "";
}

// The source and target disks on the local computer, the archive of the source, the application
// and drive F; made once.
struct Ground {
  bench::WorkDirectory work{workDirectory, "bench_restore_wizard"};
  fs::path folder = fs::absolute(work.path());
  std::string failure;
  uint64_t archiveBytes = 0;
  BenchApp* application = nullptr;
  intptr_t localComputer = 0;
  intptr_t targetDisk = 0;
  uint32_t boxes = 0;

  Ground() {
    if (work.path().empty()) {
      failure = "cannot make the work directory";
      return;
    }
    const fs::path source = folder / "source.img";
    const fs::path target = folder / "target.img";
    failure = makeSource(source, folder / "files");
    if (failure.empty() &&
        !run("truncate -s " + std::to_string(uint64_t(kDiskSectors) * kSectorBytes) + " " +
             bench::Quoted(target)))
      failure = "cannot make the target image";
    if (!failure.empty()) return;
    fs::create_directories(folder / "root");
    fs::create_directories(folder / "archive");
    // No device of the machine is looked at: the local computer holds the two images only.
    Processor::SetSystemRoot((folder / "root").string());
    RegisterFSProcessors();
    da_init(kInitNoLocalComputer | kInitScanWithoutLocks | kInitNoSpeedTests);
    local_computer* computer = local_computer_get(0);
    for (const fs::path& image : {source, target}) {
      auto* disk = new ImageDisk(image);
      if (!disk->isOpen()) {
        failure = "cannot open " + image.string();
        return;
      }
      computer->append_disk(disk);
    }
    refresh_computer(computer);
    for (stddisk* disk = computer->first_disk; disk; disk = disk->next_disk)
      make_saved_copy(*disk);
    da_refresh();
    bind_local_volumes(*computer);
    da_refresh();
    localComputer = computer->handle;
    targetDisk = computer->first_disk->next_disk->handle;
    failure = backUp(folder / "archive");
    if (!failure.empty()) return;
    archiveBytes = fs::file_size(folder / "archive" / "disk.img");
    grtest::PrepareHeadlessScreen(grtest::kHeadless8);
    application = new BenchApp;
    openDisplayWithDefaults(*application);
    application->create();
    fxvWidgetCreators().messageBox = [this](const FXVMessageBoxParams&) {
      ++boxes;
      return 4u;
    };
    new LinuxMountManager;
    new FolderLetter(u'F', (folder / "archive").string());
  }
};

Ground& TheGround() {
  static Ground* ground = new Ground;
  return *ground;
}

// The wizard on its summary page: the archive's disk chosen as the source, the target disk as the
// target, the restore built in the journal as the pages build it.
std::unique_ptr<FXVRestoreImageWizard> wizard;

std::string PrepareWizard() {
  Ground& ground = TheGround();
  wizard = std::make_unique<FXVRestoreImageWizard>(ground.application->getRootWindow(), 0);
  wizard->create();
  if (!wizard->ensureEngine()) return "the engine is not ready";
  const char16_t* rest = u"F:\\";
  std::unique_ptr<i_dir> directory = GetComputerDirectory()->open_path(&rest);
  if (directory == nullptr) return "drive F does not open";
  const FXVFileBrowserItem location(directory.get(), FXUnicodeString::fromUtf16(kArchiveName),
                                    false);
  wizard->getLocationBrowser()->setCurrentItem(&location, false);
  if (!wizard->selectArchive() || wizard->countArchiveDisks() != 1) return "the archive is not open";
  const intptr_t archiveComputer = wizard->getArchiveComputer();
  da_command(da_cmd::kSelectComputer, archiveComputer);
  da_command(da_cmd::kSelectNthDisk, 1);
  std::unique_ptr<FXVBrowserItem> source(
      FXVDaBrowser::makeDaItem(archiveComputer, da_query(da_qry::kCurrentDisk), 0));
  wizard->getSourceBrowser()->pushItem(source->clone(), true);
  wizard->exactCopy = 1;
  if (!wizard->prepareTargets()) return "no targets";
  std::unique_ptr<FXVBrowserItem> target(
      FXVDaBrowser::makeDaItem(ground.localComputer, ground.targetDisk, 0));
  FXVDaRestoreBrowser* targets = wizard->getTargetBrowser();
  if (!targets->isItemEnabled(target.get())) return "the target disk is not offered";
  targets->setItemState(FXVBrowser::SetSelected, target.get(), true, false);
  if (!wizard->applyTargetChoice()) return "the target was refused";
  if (!wizard->buildDiskRestore()) return "the restore was not built";
  return "";
}

std::string RestoreThroughTheWizard() {
  Ground& ground = TheGround();
  const uint32_t before = ground.boxes;
  wizard->onFinish();
  if (ground.application->getResultWord() != 0)
    return "the wizard's restore failed with " + std::to_string(ground.application->getResultWord());
  return ground.boxes == before + 1 ? "" : "the wizard showed more than its closing box";
}

void ForgetWizard() {
  if (wizard == nullptr) return;
  wizard->destroy();
  wizard.reset();
}

// The direct side: the archive attached by a session of its own and the same restore, the disk as
// it is, journaled by the engine's commands.
std::unique_ptr<ArchiveSession> directSession;

std::string PrepareDirect() {
  Ground& ground = TheGround();
  directSession = std::make_unique<ArchiveSession>(ground.application);
  posix_dir folder((ground.folder / "archive").string());
  if (!directSession->openFile(folder, FXUnicodeString::fromUtf16(kArchiveName)) ||
      !directSession->isAttached())
    return "the engine does not attach the archive";
  da_command(da_cmd::kSelectComputer, directSession->getArchiveComputer());
  da_command(da_cmd::kSelectNthDisk, 1);
  const intptr_t archiveDisk = da_query(da_qry::kCurrentDisk);
  da_command(da_cmd::kSelectLocalComputer, 0);
  da_command(da_cmd::kJournalOff, 0);
  da_command(da_cmd::kStepMark, restorelayout::restoreJournalMark());
  da_command(da_cmd::kSelectDisk, ground.targetDisk);
  da_command(da_cmd::kCloneDisk, archiveDisk);
  da_command(da_cmd::kJournalOff, 1);
  return da_query(da_qry::kLastError) == 0 ? "" : "the engine refused the restore";
}

int32_t commitJournal(void*) {
  da_commit_journal();
  return 0;
}

std::string RestoreDirectly() {
  TheGround().application->runInWorkerThread(commitJournal, nullptr);
  return da_query(da_qry::kLastError) == 0
             ? ""
             : "the direct restore failed with " + std::to_string(da_query(da_qry::kLastError));
}

void ForgetDirect() { directSession.reset(); }

double Median(std::vector<double> seconds) {
  std::sort(seconds.begin(), seconds.end());
  const size_t middle = seconds.size() / 2;
  return seconds.size() % 2 ? seconds[middle] : (seconds[middle - 1] + seconds[middle]) / 2;
}

void RestoreWizardBesideDirectRestore(benchmark::State& state) {
  Ground& ground = TheGround();
  if (!ground.failure.empty()) {
    state.SkipWithError(ground.failure.c_str());
    return;
  }
  double loadAtStart = 0;
  getloadavg(&loadAtStart, 1);
  std::vector<double> wizardSeconds, directSeconds;
  std::string failure;
  struct Side {
    std::string (*prepare)();
    std::string (*run)();
    void (*forget)();
    std::vector<double>* seconds;
  };
  const Side wizardSide{PrepareWizard, RestoreThroughTheWizard, ForgetWizard, &wizardSeconds};
  const Side directSide{PrepareDirect, RestoreDirectly, ForgetDirect, &directSeconds};
  auto timed = [&](const Side& side) {
    failure = side.prepare();
    if (failure.empty()) {
      const auto start = std::chrono::steady_clock::now();
      failure = side.run();
      side.seconds->push_back(
          std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    side.forget();
    return failure.empty();
  };
  // Each side goes first in every other round.
  for (unsigned round = 0; round < kRounds && failure.empty(); ++round) {
    if (round % 2 == 0)
      timed(wizardSide) && timed(directSide);
    else
      timed(directSide) && timed(wizardSide);
  }
  for (auto _ : state) {
  }
  if (!failure.empty()) {
    state.SkipWithError(failure.c_str());
    return;
  }
  const double wizardMedian = Median(wizardSeconds);
  const double directMedian = Median(directSeconds);
  const double ratio = wizardMedian > 0 ? directMedian / wizardMedian : 0;
  const double megabytes = double(uint64_t(kDiskSectors) * kSectorBytes) / 1e6;
  double loadAtEnd = 0;
  getloadavg(&loadAtEnd, 1);
  state.counters["wizard_s"] = wizardMedian;
  state.counters["direct_s"] = directMedian;
  state.counters["ratio"] = ratio;
  state.counters["archive"] = double(ground.archiveBytes);
  std::printf(
      "whole-disk restore of a %.0f MB disk from a %.0f MB archive: wizard %.1f ms, direct %.1f "
      "ms (medians of %u), ratio %.3f (goal %.2f: %s); load %.1f -> %.1f\n",
      megabytes, double(ground.archiveBytes) / 1e6, wizardMedian * 1e3, directMedian * 1e3,
      kRounds, ratio, kGoal, ratio >= kGoal ? "met" : "missed", loadAtStart, loadAtEnd);
  std::fflush(stdout);
}
BENCHMARK(RestoreWizardBesideDirectRestore)->Unit(benchmark::kMillisecond)->Iterations(1);

// The engine's device-event thread waits until its computers are released.
void stopEngine() { da_shutdown(); }

}  // namespace

int main(int argc, char** argv) {
  return bench::RunBenchmarks(argc, argv, workDirectory, stopEngine);
}
