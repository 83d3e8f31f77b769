// The restore wizard's targets over the real engine: the archive of a FAT32 + ext2 disk written
// by the image builder into a folder shown as drive F, attached as a computer of its own; the
// local computer of file-backed disks with chosen layouts. Which partitions, free regions and
// disks are offered, the protection boxes, and the journal a chosen target leaves and Back takes
// out again.

#include <gtest/gtest.h>

#include <algorithm>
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
#include "disk/disk_lookup.h"
#include "disk/holder.h"
#include "disk/stddisk.h"
#include "disk/vol_handler.h"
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
    // The archive is made by the engine's own backup on a computer of its own, before the
    // targets' computer.
    const std::string& folder = archiveFolder();
    ASSERT_FALSE(HasFatalFailure());
    mounts.emplace();
    restoretest::MakeTargetComputer(computer);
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

  // The partitions and free regions of a disk in disk order, as the browsers' walk makes them.
  static std::vector<std::unique_ptr<FXVBrowserItem>> holdersOf(intptr_t computer, intptr_t disk) {
    std::vector<intptr_t> objects;
    da_command(da_cmd::kPushValue, kStackMarker);
    for (int setting : {36, 42, 50, 133}) da_command(da_cmd::kPushValue, setting);
    da_command(da_cmd::kSelectComputer, computer);
    da_command(da_cmd::kSelectDisk, disk);
    da_command(da_cmd::kListDiskFilter, disk);
    da_command(da_cmd::kSelectPartition, 0);
    for (int step = 0; step < 256; ++step) {
      da_command(da_cmd::kNextPartitionOnDisk, 0);
      const intptr_t object = da_query(da_qry::kCurrentPartition);
      if (object == 0) break;
      if (da_query(da_qry::kIsTable) == 0) objects.push_back(object);
    }
    da_command(da_cmd::kPopValue, kStackMarker);
    std::vector<std::unique_ptr<FXVBrowserItem>> items;
    for (intptr_t object : objects)
      items.emplace_back(FXVDaBrowser::makeDaItem(computer, disk, object));
    return items;
  }
  // The archive's disk and its two partitions, FAT32 first.
  void readSources() {
    archiveComputer = wizard->getArchiveComputer();
    da_command(da_cmd::kSelectComputer, archiveComputer);
    da_command(da_cmd::kSelectNthDisk, 1);
    archiveDisk = da_query(da_qry::kCurrentDisk);
    sourceDiskItem.reset(FXVDaBrowser::makeDaItem(archiveComputer, archiveDisk, 0));
    for (auto& item : holdersOf(archiveComputer, archiveDisk))
      if (item != nullptr && item->getKind() >= FXVDaBrowserItem::KindPrimary)
        sourceParts.push_back(std::move(item));
    ASSERT_EQ(sourceParts.size(), 2u);
  }
  // Chooses the source: pushed on the source browser's stack as the wizard's page does.
  void chooseSource(const FXVBrowserItem& item) {
    wizard->getSourceBrowser()->pushItem(item.clone(), true);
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
    FXVDaRestoreBrowser* browser = wizard->getTargetBrowser();
    std::vector<Listed> entries;
    for (const auto& item : holdersOf(localComputer, localDisk(number))) {
      auto* holder = const_cast<FXVDaHolder*>(daItemAs<FXVDaHolder>(item.get()));
      if (holder == nullptr) continue;
      holder->load();
      entries.push_back({holder->getKind(), holder->startSector, browser->isItemEnabled(holder)});
    }
    return entries;
  }
  // The entry of a local disk that starts at the sector.
  std::unique_ptr<FXVBrowserItem> entryAt(int number, uint32_t start) {
    for (auto& item : holdersOf(localComputer, localDisk(number))) {
      auto* holder = const_cast<FXVDaHolder*>(daItemAs<FXVDaHolder>(item.get()));
      if (holder == nullptr) continue;
      holder->load();
      if (holder->startSector == start) return std::move(item);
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
  // The volume handler of the partition at the start of a disk of the computer; it outlives the
  // model's rebuilds, so its lock mode tells whether the wizard's lock is still held.
  static vol_handler* volumeAt(intptr_t computerHandle, intptr_t disk, uint32_t start) {
    da_command(da_cmd::kSelectComputer, computerHandle);
    da_command(da_cmd::kSelectDisk, disk);
    da_command(da_cmd::kSelectBySector, start);
    holder* node = da_holder_by_handle(int32_t(da_query(da_qry::kPartitionHandle)));
    return node != nullptr ? node->volume : nullptr;
  }

  // The (start, size) of each partition of the disk's model.
  static std::vector<std::pair<uint32_t, uint32_t>> placesOn(intptr_t disk) {
    std::vector<std::pair<uint32_t, uint32_t>> places;
    stddisk* model = da_disk_by_handle(int32_t(disk));
    for (holder* node = model != nullptr ? model->partitions.first : nullptr; node != nullptr;
         node = node->next)
      if (node->is_partition()) places.emplace_back(node->start, node->size);
    return places;
  }

  std::optional<LinuxMountManager> mounts;
  std::optional<dtest::ImageComputer> computer;
  std::optional<filestest::FolderDrive> drive;
  bool appUp = false;
  std::optional<FXVRestoreImageWizard> wizard;
  intptr_t localComputer = 0;
  intptr_t archiveComputer = 0;
  intptr_t archiveDisk = 0;
  std::unique_ptr<FXVBrowserItem> sourceDiskItem;
  std::vector<std::unique_ptr<FXVBrowserItem>> sourceParts;
};

// The FAT32 source, restored as it is or with its file system handled: a target is offered only
// where the engine can place it; trying every target leaves the journal as it was.
TEST_F(RestoreTargetsTest, OnlyFittingPartitionTargetsAreEnabled) {
  using restoretest::kExtStart;
  using restoretest::kFatStart;
  using restoretest::kSafeholdStart;
  constexpr int32_t kFree = FXVDaBrowserItem::KindUnallocated;
  constexpr int32_t kPrimary = FXVDaBrowserItem::KindPrimary;
  constexpr int32_t kUnusable = FXVDaBrowserItem::KindUnusable;
  struct Case {
    int32_t exactCopy;
    std::map<int, std::vector<Listed>> disks;
  };
  const Case cases[] = {
      {1,
       {{1, {{kFree, 1, false}, {kPrimary, kFatStart, true}, {kPrimary, kExtStart, false}}},
        {2, {{kFree, 1, false}, {kPrimary, 2048, false}, {kFree, 67584, false}}},
        {3, {{kFree, 1, false}, {kPrimary, 2048, true}, {kPrimary, kSafeholdStart, false}}},
        {4, {{kUnusable, 1, true}}}}},
      {0,
       // With its file system handled the FAT32 source's few used clusters fit even the 2015
       // sectors before the first partition (as FAT16).
       {{1, {{kFree, 1, true}, {kPrimary, kFatStart, true}, {kPrimary, kExtStart, true}}},
        {2, {{kFree, 1, true}, {kPrimary, 2048, true}, {kFree, 67584, true}}},
        {3, {{kFree, 1, true}, {kPrimary, 2048, true}, {kPrimary, kSafeholdStart, true}}},
        {4, {{kUnusable, 1, true}}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "exact copy " << c.exactCopy);
    wizard->restoreItems.clear();
    wizard->exactCopy = c.exactCopy;
    wizard->getSourceBrowser()->popItem(true);
    chooseSource(*sourceParts[0]);
    const JournalEntries before = activeJournal();
    ASSERT_TRUE(wizard->prepareTargets());
    EXPECT_EQ(activeJournal(), before) << "every trial is taken back";
    ASSERT_EQ(wizard->restoreItems.size(), 1u);
    EXPECT_EQ(wizard->restoreItems.front().fsKind, 9);
    for (const auto& [disk, expected] : c.disks) EXPECT_EQ(listed(disk), expected) << "disk " << disk;
  }
}

// The choice journals one restore onto the target; Back takes exactly that out again and gives
// the locks back.
TEST_F(RestoreTargetsTest, ChoosingATargetJournalsOneRestoreAndBackTakesItOut) {
  chooseSource(*sourceParts[0]);
  ASSERT_TRUE(wizard->prepareTargets());
  std::unique_ptr<FXVBrowserItem> target = entryAt(1, restoretest::kFatStart);
  ASSERT_NE(target, nullptr);
  const intptr_t targetDisk = localDisk(1);
  vol_handler* targetVolume = volumeAt(localComputer, targetDisk, restoretest::kFatStart);
  ASSERT_NE(targetVolume, nullptr);
  // Held for the test: the model's rebuilds release their nodes' references.
  ++targetVolume->references;
  struct Release {
    vol_handler* volume;
    ~Release() { release_volume(volume); }
  } held{targetVolume};
  const uint32_t targetLock = targetVolume->lock_mode;
  const JournalEntries before = activeJournal();
  const std::vector<std::pair<uint32_t, uint32_t>> placesBefore = placesOn(targetDisk);

  selectTarget(target.get());
  ASSERT_TRUE(wizard->applyTargetChoice());
  const JournalEntries chosen = activeJournal();
  ASSERT_GT(chosen.size(), before.size());
  EXPECT_EQ(std::count(chosen.begin() + std::ptrdiff_t(before.size()), chosen.end(),
                       std::make_pair(int(da_cmd::kBeginCopy), intptr_t(0))),
            1)
      << "one restore";
  EXPECT_NE(wizard->restoreItems.front().targetPartition, 0);
  EXPECT_NE(wizard->restoreItems.front().lockedTarget, 0);
  EXPECT_NE(targetVolume->lock_mode, targetLock) << "the target is locked";
  ASSERT_NE(wizard->getTargetBrowser()->topItem(true), nullptr);

  EXPECT_TRUE(wizard->undoTargetChoice());
  EXPECT_EQ(activeJournal(), before);
  // The wizard's own lock and the write lock of the undone placement are both given back.
  EXPECT_EQ(targetVolume->lock_mode, targetLock) << "Back gave the lock back";
  EXPECT_EQ(placesOn(targetDisk), placesBefore) << "the model is back too";
  EXPECT_EQ(wizard->getTargetBrowser()->topItem(true), nullptr);
  EXPECT_EQ(wizard->restoreItems.size(), 1u);
}

// A partition that took an earlier item is not offered to the next one.
TEST_F(RestoreTargetsTest, ATargetOfAnEarlierItemIsNotOfferedAgain) {
  wizard->exactCopy = 0;
  chooseSource(*sourceParts[0]);
  ASSERT_TRUE(wizard->prepareTargets());
  std::unique_ptr<FXVBrowserItem> first = entryAt(1, restoretest::kExtStart);
  ASSERT_NE(first, nullptr);
  selectTarget(first.get());
  ASSERT_TRUE(wizard->applyTargetChoice());

  chooseSource(*sourceParts[1]);
  ASSERT_TRUE(wizard->prepareTargets());
  ASSERT_EQ(wizard->restoreItems.size(), 2u);
  EXPECT_EQ(wizard->restoreItems.front().fsKind, 4);
  // The first item's restored partition, placed where the ext2 partition was.
  bool listedAtAll = false;
  for (const Listed& entry : listed(1)) {
    if (entry.start < restoretest::kExtStart || entry.kind != FXVDaBrowserItem::KindPrimary)
      continue;
    listedAtAll = true;
    EXPECT_FALSE(entry.enabled);
  }
  EXPECT_TRUE(listedAtAll);
  EXPECT_TRUE(listed(3)[1].enabled) << "another partition that fits stays offered";
}

// The archive's own partition and disk are refused; a safehold partition, or a disk holding one,
// is overwritten only on Yes. Nothing is journaled by a refusal.
TEST_F(RestoreTargetsTest, ProtectionChecksRefuseOrAsk) {
  wizard->exactCopy = 0;
  chooseSource(*sourceParts[0]);
  ASSERT_TRUE(wizard->prepareTargets());
  enum Location { File, Safehold };
  enum Target { SafeholdPartition, SafeholdDisk };
  struct Case {
    const char* what;
    Location location;
    Target target;
    uint32_t answer;
    bool goesOn;
    uint32_t boxKind;
    int slot;
  };
  // The archive's disk (838) has a test of its own below.
  const Case cases[] = {
      {"the archive's partition", Safehold, SafeholdPartition, 4, false, 1, 840},
      {"a disk with a safehold, No", File, SafeholdDisk, 8, false, 3, 2546},
      {"a disk with a safehold, Yes", File, SafeholdDisk, 4, true, 3, 2546},
      {"a safehold partition, No", File, SafeholdPartition, 8, false, 3, 2545},
      {"a safehold partition, Yes", File, SafeholdPartition, 4, true, 3, 2545},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.location == Safehold) {
      chooseSafeholdLocation();
    } else {
      chooseArchiveFile();
    }
    ASSERT_FALSE(HasFatalFailure());
    if (c.target == SafeholdDisk) {
      // A whole-disk restore: the source is the archive's disk.
      wizard->getSourceBrowser()->pushItem(sourceDiskItem->clone(), true);
    }
    std::unique_ptr<FXVBrowserItem> target = c.target == SafeholdPartition
                                                 ? entryAt(3, restoretest::kSafeholdStart)
                                                 : diskItem(3);
    ASSERT_NE(target, nullptr);
    selectTarget(target.get());
    answerBox = [&c](const datest::AskedBox&) { return c.answer; };
    const JournalEntries before = activeJournal();
    const size_t boxesBefore = askedBoxes().size();
    EXPECT_EQ(wizard->applyTargetChoice(), c.goesOn);
    const std::vector<datest::AskedBox> boxes = boxesSince(boxesBefore);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].kind, c.boxKind);
    EXPECT_EQ(boxes[0].text, text(diskadmin::catalogue(c.slot)));
    if (c.boxKind == 3) {
      EXPECT_EQ(boxes[0].buttons, FXVRestoreImageWizard::QuestionButtons);
    }
    if (!c.goesOn) {
      EXPECT_EQ(activeJournal(), before) << "a refusal journals nothing";
      EXPECT_EQ(wizard->getTargetBrowser()->topItem(true), nullptr);
    } else if (c.target == SafeholdPartition) {
      EXPECT_TRUE(wizard->undoTargetChoice());
      EXPECT_EQ(activeJournal(), before);
    } else {
      wizard->getTargetBrowser()->popItem(true);
    }
    if (c.target == SafeholdDisk) wizard->getSourceBrowser()->popItem(true);
  }
}

// The disk that holds the archive in its safehold cannot take a source disk whose restore would
// move the safehold: refused with its box, nothing journaled.
TEST_F(RestoreTargetsTest, TheDiskHoldingTheArchiveIsRefused) {
  chooseSafeholdLocation();
  ASSERT_FALSE(HasFatalFailure());
  wizard->getSourceBrowser()->pushItem(sourceDiskItem->clone(), true);
  std::unique_ptr<FXVBrowserItem> target = diskItem(3);
  selectTarget(target.get());
  const JournalEntries before = activeJournal();
  const size_t boxesBefore = askedBoxes().size();
  EXPECT_FALSE(wizard->applyTargetChoice());
  const std::vector<datest::AskedBox> boxes = boxesSince(boxesBefore);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].kind, 1u);
  EXPECT_EQ(boxes[0].text, text(diskadmin::catalogue(838)));
  EXPECT_EQ(activeJournal(), before);
  EXPECT_EQ(wizard->getTargetBrowser()->topItem(true), nullptr);
}

// A whole disk: the disks that take the source disk are offered; building the restore onto a disk
// of the same size journals the copy as it is and keeps the disk for the summary.
TEST_F(RestoreTargetsTest, AWholeDiskGoesOntoADiskThatTakesIt) {
  wizard->getSourceBrowser()->pushItem(sourceDiskItem->clone(), true);
  ASSERT_TRUE(wizard->prepareTargets());
  EXPECT_TRUE(wizard->restoreItems.empty()) << "a disk is no partition record";
  FXVDaRestoreBrowser* browser = wizard->getTargetBrowser();
  EXPECT_TRUE(browser->isItemEnabled(diskItem(1).get())) << "the same size";
  EXPECT_FALSE(browser->isItemEnabled(diskItem(2).get())) << "too small";

  std::unique_ptr<FXVBrowserItem> target = diskItem(1);
  selectTarget(target.get());
  answerBox = [](const datest::AskedBox&) { return 4u; };
  ASSERT_TRUE(wizard->applyTargetChoice());
  const JournalEntries before = activeJournal();
  ASSERT_TRUE(wizard->buildDiskRestore());
  const JournalEntries built = activeJournal();
  ASSERT_GT(built.size(), before.size());
  EXPECT_NE(std::find(built.begin() + std::ptrdiff_t(before.size()), built.end(),
                      std::make_pair(int(da_cmd::kCloneDisk), archiveDisk)),
            built.end())
      << "copied as it is";
  EXPECT_NE(browser->topItem(false), nullptr);
}

// Back to the source pages drops the partition's record and puts the source back as the ticked,
// current item; the archive is selected again.
TEST_F(RestoreTargetsTest, BackToTheSourcePagesDropsTheRecord) {
  chooseSource(*sourceParts[1]);
  ASSERT_TRUE(wizard->prepareTargets());
  ASSERT_EQ(wizard->restoreItems.size(), 1u);
  EXPECT_EQ(wizard->restoreItems.front().fsKind, 4);
  EXPECT_FALSE(wizard->isVolumeTarget());
  FXVDaRestoreBrowser* source = wizard->getSourceBrowser();
  EXPECT_TRUE(wizard->undoSourceChoice());
  EXPECT_TRUE(wizard->restoreItems.empty());
  EXPECT_EQ(source->topItem(true), nullptr);
  const FXVBrowserItem* ticked = source->getItemInState(FXVBrowser::SetChecked);
  ASSERT_NE(ticked, nullptr);
  EXPECT_TRUE(daItemOf(ticked)->isSame(sourceParts[1].get()));
  EXPECT_EQ(da_query(da_qry::kCurrentComputer), archiveComputer);
}

// A target on a disk of layout letter 'B' empties the disk first, in a group of its own; Back
// takes out both groups.
TEST_F(RestoreTargetsTest, ATargetOnALetterBDiskEmptiesItAndBackTakesBothGroupsOut) {
  wizard->exactCopy = 0;
  chooseSource(*sourceParts[0]);
  ASSERT_TRUE(wizard->prepareTargets());
  std::vector<std::unique_ptr<FXVBrowserItem>> entries = holdersOf(localComputer, localDisk(4));
  ASSERT_FALSE(entries.empty());
  auto* holder = const_cast<FXVDaHolder*>(daItemAs<FXVDaHolder>(entries.front().get()));
  ASSERT_NE(holder, nullptr);
  holder->load();
  ASSERT_EQ(holder->layoutLetter, 'B');
  const JournalEntries before = activeJournal();
  selectTarget(holder);
  ASSERT_TRUE(wizard->applyTargetChoice());
  const JournalEntries chosen = activeJournal();
  const auto added = [&](int code) {
    return std::count_if(chosen.begin() + std::ptrdiff_t(before.size()), chosen.end(),
                         [code](const auto& entry) { return entry.first == code; });
  };
  EXPECT_EQ(added(da_cmd::kEraseDisk), 1);
  EXPECT_EQ(added(da_cmd::kBeginCopy), 1);
  EXPECT_EQ(added(da_cmd::kStepMark), 2) << "the emptied disk and the restore, each its own group";
  const auto* top = daItemAs<FXVDaHolder>(wizard->getTargetBrowser()->topItem(true));
  ASSERT_NE(top, nullptr);
  EXPECT_NE(top->flags & FXVDaHolder::FlagMarked, 0u);
  EXPECT_TRUE(wizard->undoTargetChoice());
  EXPECT_EQ(activeJournal(), before);
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
