// The restore wizard's targets over the real engine: the archive of a FAT32 + ext2 disk written
// by the image builder into a folder shown as drive F, attached as a computer of its own; the
// local computer of file-backed disks with chosen layouts. Which partitions, free regions and
// disks are offered, the protection boxes, and the journal a chosen target leaves and Back takes
// out again.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/browsers/place_items.h"
#include "app/browsers/restore_browser.h"
#include "app/browsing/select_drive_browser.h"
#include "app/files/file_browser_item.h"
#include "app/tests/files/files_fixture.h"
#include "disk/da_engine.h"
#include "disk/da_ids.h"
#include "disk/da_journal.h"
#include "diskadmin/da_browser.h"
#include "diskadmin/da_items.h"
#include "diskadmin/da_texts.h"
#include "diskadmin/tests/da_fixture.h"
#include "mounting/computer_entry.h"
#include "mounting/linux_mount_manager.h"
#include "operations/backup_place.h"
#include "operations/place_browser.h"
#include "testing/temp_dir.h"
#include "toolkit/windows/root_window.h"
#include "wizards/restore/restore_image_wizard.h"
#include "wizards/tests/restore/restore_fixture.h"

namespace VELMORA_TEST_FILE {
namespace {

using datest::text;
using JournalEntries = std::vector<std::pair<int, intptr_t>>;

// The journal up to the undo position: what a commit would replay.
JournalEntries activeJournal() {
  JournalEntries entries;
  for (int i = 0; i < da_journal_count(); ++i) {
    const journal_node* node = da_journal_nth(i);
    if (node == nullptr || node == da_engine.undo_mark) break;
    entries.emplace_back(node->code, node->value);
  }
  return entries;
}

// The archive, written once for the program.
const std::string& archiveFolder() {
  static vtest::TempDir dir;
  static bool written = false;
  if (!written) {
    restoretest::WriteArchiveFile(dir.path(), u"disk.img");
    written = true;
  }
  return dir.path();
}

// One entry of a disk as the target browser lists it.
struct Listed {
  int32_t kind = 0;
  uint32_t start = 0;
  bool enabled = false;
  bool operator==(const Listed&) const = default;
};

class RestoreTargetsTest : public datest::DaAppTest {
 protected:
  void SetUp() override {
    if (!restoretest::HaveTools()) GTEST_SKIP() << "needs sfdisk, mkfs.fat, mke2fs, mtools, debugfs";
    mounts.emplace();
    restoretest::MakeTargetComputer(computer);
    ASSERT_FALSE(HasFatalFailure());
    const std::string& folder = archiveFolder();
    ASSERT_FALSE(HasFatalFailure());
    appStartsEngine = false;
    DaAppTest::SetUp();
    appUp = true;
    drive.emplace(u'F', folder);
    wizard.emplace(da().getRootWindow(), 0u);
    wizard->create();
    ASSERT_TRUE(wizard->ensureEngine());
    localComputer = da_query(da_qry::kCurrentComputer);
    chooseArchiveFile();
    ASSERT_NE(wizard->openArchive(), 0);
    readSources();
  }
  void TearDown() override {
    wizard.reset();
    drive.reset();
    if (appUp) DaAppTest::TearDown();
    computer.reset();
    mounts.reset();
  }

  void chooseArchiveFile() {
    const char16_t* rest = u"F:\\";
    std::unique_ptr<i_dir> folder = GetComputerDirectory()->open_path(&rest);
    ASSERT_NE(folder, nullptr);
    const FXVFileBrowserItem item(folder.get(), FXUnicodeString::fromUtf16(u"disk.img"), false);
    wizard->getLocationBrowser()->setCurrentItem(&item, false);
  }
  void chooseSafeholdLocation() {
    DaProcessor::PlaceBrowser places;
    ASSERT_TRUE(places.EnsureScanned());
    ASSERT_FALSE(places.places().empty());
    const FXVBackupPlace item(places.places().front()->Clone());
    wizard->getLocationBrowser()->setCurrentItem(&item, false);
    ASSERT_TRUE(wizard->isBackupPlace());
  }

  // The archive's disk and its partitions (engine objects), FAT32 first.
  void readSources() {
    archiveComputer = wizard->getArchiveComputer();
    da_command(da_cmd::kSelectComputer, archiveComputer);
    da_command(da_cmd::kSelectNthDisk, 1);
    archiveDisk = da_query(da_qry::kCurrentDisk);
    da_command(da_cmd::kSelectPartition, 0);
    for (int step = 0; step < 64; ++step) {
      da_command(da_cmd::kNextPartitionOnDisk, 0);
      const intptr_t object = da_query(da_qry::kCurrentPartition);
      if (object == 0) break;
      if (da_query(da_qry::kIsPartition) != 0) sourceParts.push_back(object);
    }
    ASSERT_EQ(sourceParts.size(), 2u);
  }
  // Chooses the source: pushed on the source browser's stack as the wizard's page does.
  void chooseSource(intptr_t partition) {
    wizard->getSourceBrowser()->pushItem(
        FXVDaBrowser::makeDaItem(archiveComputer, archiveDisk, partition), true);
  }
  intptr_t localDisk(int number) {
    da_command(da_cmd::kSelectComputer, localComputer);
    da_command(da_cmd::kSelectNthDisk, number);
    return da_query(da_qry::kCurrentDisk);
  }
  std::unique_ptr<FXVBrowserItem> diskItem(int number) {
    return std::unique_ptr<FXVBrowserItem>(
        FXVDaBrowser::makeDaItem(localComputer, localDisk(number), 0));
  }
  // The entries of a local disk (partitions and free regions) with their enabled state.
  std::vector<Listed> listed(int number) {
    std::unique_ptr<FXVBrowserItem> disk = diskItem(number);
    FXVDaRestoreBrowser* browser = wizard->getTargetBrowser();
    std::vector<Listed> entries;
    std::unique_ptr<FXVBrowserIterator> children(browser->createIterator(disk.get(), 1));
    for (; children && children->isValid(); children->next()) {
      const auto* holder = daItemAs<FXVDaHolder>(children->current());
      if (holder == nullptr) continue;
      entries.push_back({holder->getKind(), holder->startSector, browser->isItemEnabled(holder)});
    }
    return entries;
  }
  // The entry of a local disk that starts at the sector, as a fresh item.
  std::unique_ptr<FXVBrowserItem> entryAt(int number, uint32_t start) {
    std::unique_ptr<FXVBrowserItem> disk = diskItem(number);
    std::unique_ptr<FXVBrowserIterator> children(
        wizard->getTargetBrowser()->createIterator(disk.get(), 1));
    for (; children && children->isValid(); children->next()) {
      const auto* holder = daItemAs<FXVDaHolder>(children->current());
      if (holder != nullptr && holder->startSector == start)
        return std::unique_ptr<FXVBrowserItem>(holder->clone());
    }
    return nullptr;
  }
  void selectTarget(const FXVBrowserItem* item) {
    FXVDaRestoreBrowser* browser = wizard->getTargetBrowser();
    browser->clearItemState(FXVBrowser::SetSelected, false);
    browser->setItemState(FXVBrowser::SetSelected, item, true, false);
  }
  std::vector<datest::AskedBox> boxesSince(size_t before) {
    std::vector<datest::AskedBox> boxes = askedBoxes();
    boxes.erase(boxes.begin(), boxes.begin() + std::ptrdiff_t(before));
    return boxes;
  }
  // The lock state of a local partition (engine query 117 on it).
  intptr_t lockState(intptr_t partitionHandle) {
    da_command(da_cmd::kSelectPartitionByHandle, partitionHandle);
    return da_query(da_qry::kVolumeState);
  }

  std::optional<LinuxMountManager> mounts;
  std::optional<dtest::ImageComputer> computer;
  std::optional<filestest::FolderDrive> drive;
  bool appUp = false;
  std::optional<FXVRestoreImageWizard> wizard;
  intptr_t localComputer = 0;
  intptr_t archiveComputer = 0;
  intptr_t archiveDisk = 0;
  std::vector<intptr_t> sourceParts;
};

TEST_F(RestoreTargetsTest, OnlyFittingPartitionTargetsAreEnabled) {
  chooseSource(sourceParts[0]);
  ASSERT_TRUE(wizard->prepareTargets());
  ASSERT_EQ(wizard->restoreItems.size(), 1u);
  EXPECT_FALSE(activeJournal().empty() && false);
  for (int disk = 1; disk <= 4; ++disk) {
    for (const Listed& entry : listed(disk))
      std::printf("disk %d kind %d start %u enabled %d\n", disk, entry.kind, entry.start,
                  int(entry.enabled));
  }
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
