// The check-image wizard's check of an archive file of about 256 MiB: the wizard's run (the
// archive opened from drive F, mounted, verified in the application's commit on a worker while
// the GUI thread dispatches, the result box answered at once) beside the same archive verified
// directly by the archive computer's verification (ReaderArchive::VerifyArchive, what the
// engine's check runs, over the same volume reader), alternated round by round in one process.
// The archive holds a disk's table and one partition copied sector by sector with chunk digests:
// 672 MiB, three quarters text-like (coded small) and a quarter random (stored). The wizard is
// made outside the timing. Goal: the wizard's median at least 0.95 times as fast as the direct
// one.

#include <benchmark/benchmark.h>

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
#include "app/browsing/select_drive_browser.h"
#include "app/files/file_browser_item.h"
#include "appframe/message_box_params.h"
#include "appframe/widget_creators.h"
#include "core/bench/side_by_side.h"
#include "disk/da_computer.h"
#include "disk/da_engine.h"
#include "disk/da_ids.h"
#include "disk/da_journal.h"
#include "diskadmin/backup_app.h"
#include "files/mount_manager.h"
#include "files/posix_dir.h"
#include "fsproc/generic/processor_groups.h"
#include "graphics/testing/memory_screen.h"
#include "imaging/backup/backup_image_reader.h"
#include "imaging/backup/reader_archive.h"
#include "imaging/bench/bench_support.h"
#include "imaging/bench/mixed_data.h"
#include "imaging/fwriter/multi_file_archive_reader.h"
#include "imaging/fwriter/multi_file_archive_writer.h"
#include "imaging/tests/partition_archive_fixture.h"
#include "mounting/computer_entry.h"
#include "mounting/linux_mount_manager.h"
#include "toolkit/tests/open_display.h"
#include "toolkit/windows/root_window.h"
#include "wizards/check/check_image_wizard.h"

namespace {

namespace fs = std::filesystem;

constexpr uint32_t kSectorSize = 512;
constexpr uint32_t kPartitionStart = 2048;
// Three quarters text-like (coded to about a quarter), a quarter random (stored): an archive of
// about 256 MiB whose check inflates and hashes what a backup of used disks holds.
constexpr size_t kDataBytes = size_t(672) << 20;
constexpr int32_t kCompressionCode = 5;
constexpr unsigned kRounds = 11;
constexpr char16_t kArchiveName[] = u"check.img";
constexpr double kGoal = 0.95;

fs::path workDirectory = ".";

// The disk item's block as the engine fills it for a plain disk.
resizer::DiskParameters PlainDisk(const simpledisk& disk) {
  resizer::DiskParameters parameters{};
  parameters.diskNumber = 1;
  parameters.lastSector = disk.last_sector;
  parameters.sectorsPerTrack = 63;
  parameters.highestHead = 15;
  parameters.sectorSize = disk.sector_size;
  parameters.interfaceType = 1;
  parameters.tableKind = 2;
  return parameters;
}

// One Linux partition from sector 2048 to the end, in a table of the disk's first sector, the
// sectors before it zero: the partition holds no file system it knows, so the builder copies it
// sector by sector.
void WritePartitionTable(std::vector<uint8_t>& disk) {
  std::fill(disk.begin(), disk.begin() + kPartitionStart * kSectorSize, uint8_t(0));
  const uint32_t sectors = uint32_t(disk.size() / kSectorSize) - kPartitionStart;
  uint8_t* entry = disk.data() + 446;
  const uint8_t chs[3] = {0xfe, 0xff, 0xff};
  std::copy(chs, chs + 3, entry + 1);
  entry[4] = 0x83;
  std::copy(chs, chs + 3, entry + 5);
  for (int i = 0; i < 4; ++i) {
    entry[8 + i] = uint8_t(kPartitionStart >> (8 * i));
    entry[12 + i] = uint8_t(sectors >> (8 * i));
  }
  disk[510] = 0x55;
  disk[511] = 0xaa;
}

struct Archive {
  bench::WorkDirectory work{workDirectory, "bench_check_image"};
  fs::path folder = fs::absolute(work.path());
  uint64_t bytes = 0;
  std::string failure;

  Archive() {
    if (folder.empty()) {
      failure = "cannot make the work directory";
      return;
    }
    std::vector<uint8_t> source = bench::MixedBytes(
        kDataBytes,
        {bench::Fill::kText, bench::Fill::kText, bench::Fill::kText, bench::Fill::kRandom});
    WritePartitionTable(source);
    bench::MemoryDisk disk(source, kSectorSize);
    // The volume set the wizard opens: one volume, as the file target writes it.
    posix_dir directory(folder.string());
    std::unique_ptr<BackupImageBuilder> builder =
        bench::BuilderInto(backupmedia::CreateMultiFileArchiveWriter(
                               directory, kArchiveName, nullptr, backupmedia::kNoVolumeLimit),
                           kCompressionCode);
    if (!builder) {
      failure = "cannot create the archive";
      return;
    }
    // The disk item (its table) and its partition sector by sector, as a partition item with
    // chunk digests.
    const BackupImageBuilder::SectorRange table{0, kPartitionStart};
    if (resizer::ErrorText failed =
            builder->BackupHardDisk(PlainDisk(disk), &disk, &table, 1, nullptr, nullptr, false)) {
      failure = resizer::ErrorDescription(failed);
      return;
    }
    const uint32_t partitionSectors = disk.last_sector + 1 - kPartitionStart;
    const std::vector<uint8_t> partitionBytes(
        source.begin() + std::ptrdiff_t(kPartitionStart) * kSectorSize, source.end());
    bench::MemoryDisk partition(partitionBytes, kSectorSize);
    resizer::PartitionParameters block = vtest::RawPartitionBlock(kSectorSize, partitionSectors);
    block.disk = &partition;
    resizer::PartitionPlacement placement = resizer::UnsetPartitionPlacement();
    placement.sectorCopy = 1;
    if (resizer::ErrorText failed =
            builder->BackupPartitionDirect(block, placement, nullptr, false)) {
      failure = resizer::ErrorDescription(failed);
      return;
    }
    if (resizer::ErrorText failed = builder->Close()) {
      failure = resizer::ErrorDescription(failed);
      return;
    }
    bytes = fs::file_size(folder / "check.img");
  }
};

const Archive& TheArchive() {
  static const Archive archive;
  return archive;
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
  // The benchmark starts the engine itself, over a computer without disks.
  void startDiskEngine() override {}
};

// The application, the engine and drive F, made once.
struct Ground {
  BenchApp* application = nullptr;
  LinuxMountManager* mounts = nullptr;
  FolderLetter* letter = nullptr;
  uint32_t lastBoxKind = 0;

  explicit Ground(const fs::path& folder) {
    RegisterFSProcessors();
    da_init(kInitNoLocalComputer | kInitScanWithoutLocks | kInitNoSpeedTests);
    auto* computer = new plain_computer;
    computer->register_computer();
    da_command(da_cmd::kSelectComputer, computer->handle);
    grtest::PrepareHeadlessScreen(grtest::kHeadless8);
    application = new BenchApp;
    openDisplayWithDefaults(*application);
    application->create();
    fxvWidgetCreators().messageBox = [this](const FXVMessageBoxParams& params) {
      lastBoxKind = params.kind;
      return 1u;
    };
    mounts = new LinuxMountManager;
    letter = new FolderLetter(u'F', folder.string());
  }
};

Ground& TheGround() {
  static Ground ground(TheArchive().folder);
  return ground;
}

// The wizard's road, prepared untimed: a new wizard over the main window's place with the
// archive file as the location browser's current item. Timed: its run.
std::unique_ptr<FXVCheckImageWizard> preparedWizard;

std::string PrepareWizard() {
  Ground& ground = TheGround();
  preparedWizard = std::make_unique<FXVCheckImageWizard>(ground.application->getRootWindow(), 0);
  preparedWizard->create();
  const char16_t* rest = u"F:\\";
  std::unique_ptr<i_dir> folder = GetComputerDirectory()->open_path(&rest);
  if (folder == nullptr) return "drive F does not open";
  const FXVFileBrowserItem item(folder.get(), FXUnicodeString::fromUtf16(kArchiveName), false);
  preparedWizard->getLocationBrowser()->setCurrentItem(&item, false);
  return "";
}

std::string CheckThroughTheWizard() {
  Ground& ground = TheGround();
  ground.lastBoxKind = 0;
  const int32_t answer = preparedWizard->runCheck();
  if (answer != 1)
    return "the wizard's check failed (box kind " + std::to_string(ground.lastBoxKind) + ")";
  return "";
}

void ForgetWizard() {
  if (preparedWizard == nullptr) return;
  preparedWizard->destroy();
  preparedWizard.reset();
}

// The reference: the same volume reader and the archive computer's verification, directly.
std::string CheckDirectly() {
  posix_dir folder(TheArchive().folder.string());
  int32_t error = 0;
  std::unique_ptr<ri_file> volumes =
      backupmedia::CreateMultiFileArchiveReader(folder, kArchiveName, nullptr, error);
  std::unique_ptr<BackupImageReader> reader;
  if (OpenBackupImageReader(std::move(volumes), reader) != nullptr || !reader)
    return "cannot open the archive";
  resizer::ReaderArchive archive(std::move(reader));
  resizer::CancelFlag cancel{};
  resizer::ErrorText failed = archive.VerifyArchive(&cancel, nullptr);
  return failed ? resizer::ErrorDescription(failed) : "";
}

double Median(std::vector<double> seconds) {
  std::sort(seconds.begin(), seconds.end());
  const size_t middle = seconds.size() / 2;
  return seconds.size() % 2 ? seconds[middle] : (seconds[middle - 1] + seconds[middle]) / 2;
}

void CheckImageWizardBesideDirectVerification(benchmark::State& state) {
  const Archive& archive = TheArchive();
  if (!archive.failure.empty()) {
    state.SkipWithError(archive.failure.c_str());
    return;
  }
  Ground& ground = TheGround();
  {
    // The wizard's road stops at a message box when the archive does not attach: fail first.
    ArchiveSession probe(ground.application);
    posix_dir folder(archive.folder.string());
    if (!probe.openFile(folder, FXUnicodeString::fromUtf16(kArchiveName)) || !probe.isAttached()) {
      state.SkipWithError("the engine does not attach the archive");
      return;
    }
  }
  double loadAtStart = 0;
  getloadavg(&loadAtStart, 1);
  std::vector<double> wizardSeconds, directSeconds;
  std::string failure;
  auto timed = [&](std::string (*run)(), std::vector<double>& seconds) {
    if (run == CheckThroughTheWizard) {
      failure = PrepareWizard();
      if (!failure.empty()) return false;
    }
    const auto start = std::chrono::steady_clock::now();
    failure = run();
    seconds.push_back(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    ForgetWizard();
    return failure.empty();
  };
  // Each side goes first in every other round.
  for (unsigned round = 0; round < kRounds && failure.empty(); ++round) {
    if (round % 2 == 0)
      timed(CheckThroughTheWizard, wizardSeconds) && timed(CheckDirectly, directSeconds);
    else
      timed(CheckDirectly, directSeconds) && timed(CheckThroughTheWizard, wizardSeconds);
  }
  for (auto _ : state) {
  }
  if (!failure.empty()) {
    state.SkipWithError(failure.c_str());
    return;
  }
  const double wizard = Median(wizardSeconds);
  const double direct = Median(directSeconds);
  const double ratio = wizard > 0 ? direct / wizard : 0;
  const double megabytes = double(kDataBytes) / 1e6;
  double loadAtEnd = 0;
  getloadavg(&loadAtEnd, 1);
  state.counters["wizard_s"] = wizard;
  state.counters["direct_s"] = direct;
  state.counters["ratio"] = ratio;
  state.counters["archive"] = double(archive.bytes);
  std::printf(
      "check of a %.0f MB archive: wizard %.1f MB/s, direct %.1f MB/s (medians of %u), ratio "
      "%.3f (goal %.2f: %s); load %.1f -> %.1f\n",
      double(archive.bytes) / 1e6, megabytes / wizard, megabytes / direct, kRounds, ratio, kGoal,
      ratio >= kGoal ? "met" : "missed", loadAtStart, loadAtEnd);
}
BENCHMARK(CheckImageWizardBesideDirectVerification)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv, workDirectory); }
