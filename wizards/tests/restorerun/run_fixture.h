#pragma once
// The restore wizard ready to finish, over the real engine: the archive of the restore fixture's
// FAT32 + ext2 disk opened from a folder shown as drive F, the local computer of file-backed
// target disks, and helpers that journal a restore as the wizard's pages do. A forwarding engine
// seam records the engine commands (from every thread), answers chosen queries itself and can
// report engine errors through the engine's error hook at the start of the replay. The disk flush
// before a halt is recorded instead of run.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/tests/files/files_fixture.h"
#include "appframe/browser/browser_item.h"
#include "disk/tests/image_computer.h"
#include "diskadmin/tests/da_fixture.h"
#include "mounting/linux_mount_manager.h"
#include "operations/tests/forwarding_engine.h"
#include "wizards/restore/restore_image_wizard.h"

namespace restoreruntest {

// The real engine, watched.
class WatchedEngine : public DaProcessor::testing::ForwardingEngine {
 public:
  struct InjectedError {
    int code = 0;
    std::string detail;
    uint8_t flag = 0;
  };

  WatchedEngine();
  int Command(int code, intptr_t value) override;
  intptr_t Query(int id) override;
  void CommitJournal() override;

  std::vector<std::pair<int, intptr_t>> commands();
  // Queries answered here instead of by the engine.
  std::map<int, intptr_t> answers;
  // Reported through the error hook before the replay; skipReplay leaves the journal unplayed.
  std::optional<InjectedError> injected;
  bool skipReplay = false;

 private:
  std::mutex lock;
  std::vector<std::pair<int, intptr_t>> sent;
};

// What the flush before a halt saw: whether a commit was running and how many halts were
// recorded already.
struct FlushSeen {
  bool committing = false;
  size_t haltsBefore = 0;
};

// The wizard whose Finish runs only once the test has armed it: a wizard without pages finishes
// as soon as it is created.
class ArmedWizard : public FXVRestoreImageWizard {
 public:
  using FXVRestoreImageWizard::FXVRestoreImageWizard;
  void onFinish() override {
    if (armed) FXVRestoreImageWizard::onFinish();
  }
  bool armed = false;
};

class RunTest : public datest::DaAppTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Points the wizard's location at the archive file, or at the first safehold.
  void chooseArchiveFile();
  void chooseSafeholdLocation();
  intptr_t localDisk(int number);
  std::unique_ptr<FXVBrowserItem> diskItem(int number);
  // The entry (partition or free region) of a local disk that starts at the sector.
  std::unique_ptr<FXVBrowserItem> entryAt(int number, uint32_t start);
  // Journals the restore of the archive's FAT32 partition onto the FAT32 partition of local
  // disk 1, as the source and target pages do; false when a step refused.
  bool journalPartitionRestore();
  // Watches the engine from now until TearDown.
  void watchEngine();
  // Boxes asked since the count.
  std::vector<datest::AskedBox> boxesSince(size_t before);

  std::optional<LinuxMountManager> mounts;
  std::optional<dtest::ImageComputer> computer;
  std::optional<filestest::FolderDrive> drive;
  bool appUp = false;
  std::optional<ArmedWizard> wizard;
  std::optional<WatchedEngine> engine;
  intptr_t localComputer = 0;
  intptr_t archiveComputer = 0;
  intptr_t archiveDisk = 0;
  std::unique_ptr<FXVBrowserItem> sourceDiskItem;
  std::vector<std::unique_ptr<FXVBrowserItem>> sourceParts;
  // The flushes before a halt, as recorded.
  static std::vector<FlushSeen> flushes;
  static RunTest* current;
};

}  // namespace restoreruntest
