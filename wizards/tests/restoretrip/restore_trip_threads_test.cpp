// The restore wizard's round trip over the real engine: the archive of the 256 MiB FAT32 + ext2
// disk, made by the image builder into a folder shown as drive F, restored through the wizard's
// steps in the order its pages run them (the worker steps on a worker while the GUI thread
// dispatches) and committed by its Finish through the application's commit road: the whole disk onto a blank
// disk twice its size, laid out in proportion, and the ext2 partition alone into the free room of
// another disk. The images are read back by sfdisk, fsck.vfat, e2fsck, mcopy and debugfs.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/browsers/restore_browser.h"
#include "app/files/file_browser_item.h"
#include "app/tests/files/files_fixture.h"
#include "app/browsing/select_drive_browser.h"
#include "disk/da_computer.h"
#include "disk/da_engine.h"
#include "disk/da_ids.h"
#include "disk/da_journal.h"
#include "disk/stddisk.h"
#include "disk/tests/disk_fixture.h"
#include "diskadmin/da_browser.h"
#include "diskadmin/da_items.h"
#include "diskadmin/tests/da_fixture.h"
#include "files/mount_manager.h"
#include "mounting/computer_entry.h"
#include "mounting/linux_mount_manager.h"
#include "testing/checker.h"
#include "testing/temp_dir.h"
#include "toolkit/windows/root_window.h"
#include "wizards/restore/restore_engine.h"
#include "wizards/restore/restore_image_wizard.h"
#include "wizards/tests/restore/restore_fixture.h"

namespace VELMORA_TEST_FILE {
namespace {

using restoretest::kExtSectors;
using restoretest::kExtStart;
using restoretest::kFatSectors;
using restoretest::kFatStart;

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

void run(const std::vector<std::string>& argv) {
  const vtest::CheckerResult result = vtest::RunChecker(argv);
  ASSERT_EQ(result.exit_code, 0) << argv.front() << ": " << result.out << result.err;
}

// The sectors of an image as a file of their own, for the checkers that take no offset.
std::string cutRegion(const std::string& image, uint32_t start, uint32_t size,
                      const std::string& into) {
  run({"dd", "if=" + image, "of=" + into, "bs=512", "skip=" + std::to_string(start),
       "count=" + std::to_string(size), "status=none"});
  return into;
}

using Wizard = FXVRestoreImageWizard;

class RestoreTripTest : public datest::DaAppTest {
 protected:
  void SetUp() override {
    for (const char* tool : {"fsck.vfat", "e2fsck", "diff", "dd"})
      if (!vtest::HaveTool(tool)) GTEST_SKIP() << "needs " << tool;
    if (!restoretest::HaveTools()) GTEST_SKIP() << "needs sfdisk, mkfs.fat, mke2fs, mtools, debugfs";
    const std::string& folder = archiveFolder();
    ASSERT_FALSE(HasFatalFailure());
    mounts.emplace();
    restoretest::MakeRoundTripComputer(computer);
    ASSERT_FALSE(HasFatalFailure());
    appStartsEngine = false;
    DaAppTest::SetUp();
    appUp = true;
    drive.emplace(u'F', folder);
    wizard.emplace(da().getRootWindow(), 0u);
    wizard->create();
    answerBox = [](const datest::AskedBox&) { return 4u; };
  }
  void TearDown() override {
    wizard.reset();
    drive.reset();
    if (appUp) DaAppTest::TearDown();
    computer.reset();
    mounts.reset();
  }

  // Pages 0, 3 and 17 up to page 5: the engine prepared, the archive file chosen, opened and
  // counted.
  void openTheArchive() {
    ASSERT_EQ(wizard->nextPageId(Wizard::BeforeFirst), Wizard::PageWelcome);
    ASSERT_EQ(wizard->nextPageId(Wizard::PageWelcome), Wizard::PageArchive);
    ASSERT_TRUE(wizard->ensureEngine());
    localComputer = da_query(da_qry::kCurrentComputer);
    const char16_t* rest = u"F:\\";
    std::unique_ptr<i_dir> directory = GetComputerDirectory()->open_path(&rest);
    ASSERT_NE(directory, nullptr);
    const FXVFileBrowserItem item(directory.get(), FXUnicodeString::fromUtf16(u"disk.img"), false);
    wizard->getLocationBrowser()->setCurrentItem(&item, false);
    ASSERT_TRUE(wizard->selectArchive());
    ASSERT_FALSE(wizard->isPasswordRequired());
    ASSERT_TRUE(wizard->selectArchive());
    ASSERT_EQ(wizard->nextPageId(Wizard::PageArchive), Wizard::PageMount);
    ASSERT_EQ(wizard->countArchiveDisks(), 1) << "one backup point: no page 1";
    ASSERT_EQ(wizard->nextPageId(Wizard::PageMount), Wizard::PageSource);
    wizard->getSourceBrowser()->clearItemState(FXVBrowser::SetChecked, false);
    da_command(da_cmd::kFinishPending, 0);
    archiveComputer = wizard->getArchiveComputer();
    ASSERT_NE(archiveComputer, 0);
  }

  // The archive's disk, or its partition at the start sector.
  std::unique_ptr<FXVBrowserItem> sourceItem(uint32_t start) {
    da_command(da_cmd::kSelectComputer, archiveComputer);
    da_command(da_cmd::kSelectNthDisk, 1);
    const intptr_t disk = da_query(da_qry::kCurrentDisk);
    if (start == 0) return std::unique_ptr<FXVBrowserItem>(FXVDaBrowser::makeDaItem(archiveComputer, disk, 0));
    return entryAt(archiveComputer, disk, start);
  }
  intptr_t localDisk(int number) {
    da_command(da_cmd::kSelectComputer, localComputer);
    da_command(da_cmd::kSelectNthDisk, number);
    return da_query(da_qry::kCurrentDisk);
  }
  static std::unique_ptr<FXVBrowserItem> entryAt(intptr_t computerHandle, intptr_t disk,
                                                 uint32_t start) {
    for (auto& item : restore::diskEntries(computerHandle, disk)) {
      auto* holder = const_cast<FXVDaHolder*>(daItemAs<FXVDaHolder>(item.get()));
      if (holder == nullptr) continue;
      holder->load();
      if (holder->startSector == start) return std::move(item);
    }
    return nullptr;
  }

  // Page 5 with the source ticked; page 7, when the flow asks, answered with exactCopy; leaving
  // page 5 pushes the source on the source stack. Answers the page after them.
  int32_t chooseSource(const FXVBrowserItem& item, int32_t exactCopy) {
    FXVDaRestoreBrowser* browser = wizard->getSourceBrowser();
    browser->setItemState(FXVBrowser::SetChecked, &item, true, false);
    int32_t next = wizard->nextPageId(Wizard::PageSource);
    if (next == Wizard::PageRestoreMode) {
      wizard->exactCopy = exactCopy;
      next = wizard->nextPageId(Wizard::PageRestoreMode);
    }
    browser->pushItem(item.clone(), true);
    return next;
  }
  // A worker step as the pages run it: on a worker while this thread dispatches.
  bool onWorkerStep(bool (FXVRestoreImageWizard::*step)()) {
    bool answer = false;
    onWorker([&] { answer = (*wizard.*step)(); });
    return answer;
  }
  void selectTarget(const FXVBrowserItem& item) {
    FXVDaRestoreBrowser* browser = wizard->getTargetBrowser();
    browser->clearItemState(FXVBrowser::SetSelected, false);
    browser->setItemState(FXVBrowser::SetSelected, &item, true, false);
  }
  // Page 16 with "finished", then the summary's Finish: the journal committed and the user told.
  void finish() {
    wizard->doneAnswer = 1;
    ASSERT_EQ(wizard->nextPageId(Wizard::PageMore), Wizard::PageSummary);
    ASSERT_TRUE(onWorkerStep(&FXVRestoreImageWizard::buildDiskRestore));
    ASSERT_TRUE(wizard->checkList.empty());
    const size_t before = askedBoxes().size();
    wizard->onFinish();
    EXPECT_EQ(da().getResultWord(), 0) << "engine error " << da_query(da_qry::kLastError);
    const std::vector<datest::AskedBox> boxes = askedBoxes();
    ASSERT_EQ(boxes.size(), before + 1) << "only the closing box";
    EXPECT_EQ(boxes.back().kind, 2u);
    EXPECT_EQ(boxes.back().text, datest::catalogueText(FXVRestoreImageWizard::RestoredText));
  }

  stddisk* modelDisk(int number) {
    stddisk* disk = computer->computer()->first_disk;
    for (int i = 1; disk != nullptr && i < number; ++i) disk = disk->next_disk;
    return disk;
  }

  // The restored FAT32 and ext2 partitions against the source's: clean, with the same trees.
  void expectSameFat(const std::string& image, const dtest::listed& restored) {
    const std::string copy =
        cutRegion(image, restored.start, restored.size, work.path() + "/fat.img");
    const vtest::CheckerResult fsck = vtest::RunChecker({"fsck.vfat", "-n", copy});
    EXPECT_EQ(fsck.exit_code, 0) << fsck.out << fsck.err;
    const std::string source = restoretest::SourceImage() + "@@" +
                               std::to_string(uint64_t(kFatStart) * 512);
    expectSameTree({"mcopy", "-s", "-n", "-i", source, "::/*"},
                   {"mcopy", "-s", "-n", "-i", copy, "::/*"}, "fat", "docs/readme.txt");
  }
  void expectSameExt(const std::string& image, const dtest::listed& restored) {
    const std::string copy =
        cutRegion(image, restored.start, restored.size, work.path() + "/ext.img");
    const vtest::CheckerResult fsck = vtest::RunChecker({"e2fsck", "-fn", copy});
    EXPECT_EQ(fsck.exit_code, 0) << fsck.out << fsck.err;
    const std::string source = cutRegion(restoretest::SourceImage(), kExtStart, kExtSectors,
                                         work.path() + "/ext-source.img");
    expectSameTree({"debugfs", "-R", "rdump /", source}, {"debugfs", "-R", "rdump /", copy},
                   "ext", "notes/notes.txt");
  }
  // Each command gets the folder to write into as its last argument (after "::/*" for mcopy,
  // inside the request for debugfs); the copy's tree must hold the known file, so that two empty
  // trees do not pass.
  void expectSameTree(std::vector<std::string> fromSource, std::vector<std::string> fromCopy,
                      const std::string& stem, const std::string& known) {
    const std::string a = work.path() + "/" + stem + "-a";
    const std::string b = work.path() + "/" + stem + "-b";
    run({"mkdir", "-p", a, b});
    for (auto [argv, folder] : {std::pair{fromSource, a}, std::pair{fromCopy, b}}) {
      if (argv.front() == "debugfs") {
        argv[2] += " " + folder;
      } else {
        argv.push_back(folder);
      }
      run(argv);
    }
    const vtest::CheckerResult same =
        vtest::RunChecker({"diff", "-r", "-x", "lost+found", a, b});
    EXPECT_EQ(same.exit_code, 0) << same.out << same.err;
    EXPECT_TRUE(std::filesystem::is_regular_file(b + "/" + known)) << known;
    run({"rm", "-rf", a, b});
  }

  std::optional<LinuxMountManager> mounts;
  std::optional<dtest::ImageComputer> computer;
  std::optional<filestest::FolderDrive> drive;
  bool appUp = false;
  std::optional<FXVRestoreImageWizard> wizard;
  intptr_t localComputer = 0;
  intptr_t archiveComputer = 0;
  vtest::TempDir work;
};

// Pages 5, 9, 16 and the summary: the archive's disk onto the blank disk twice its size, with
// resizing allowed, laid out in proportion; both file systems come back clean with their files.
TEST_F(RestoreTripTest, TheWholeDiskOntoABlankLargerDisk) {
  ASSERT_NO_FATAL_FAILURE(openTheArchive());
  std::unique_ptr<FXVBrowserItem> source = sourceItem(0);
  ASSERT_NE(source, nullptr);
  ASSERT_TRUE(restore::isDiskKind(source->getKind()));
  // Resizing allowed: asked on page 7, or taken without asking for an archive on a file system.
  ASSERT_EQ(chooseSource(*source, 0), Wizard::PageTargetDisk);
  ASSERT_EQ(wizard->exactCopy, 0);
  ASSERT_TRUE(onWorkerStep(&FXVRestoreImageWizard::prepareTargets));
  // Page 9: the blank disk.
  std::unique_ptr<FXVBrowserItem> target(
      FXVDaBrowser::makeDaItem(localComputer, localDisk(1), 0));
  ASSERT_EQ(modelDisk(1)->highest_head, restoretest::kBlankDiskHighestHead);
  ASSERT_TRUE(wizard->getTargetBrowser()->isItemEnabled(target.get()));
  selectTarget(*target);
  ASSERT_EQ(wizard->nextPageId(Wizard::PageTargetDisk), Wizard::PageMore) << "a blank disk";
  ASSERT_TRUE(onWorkerStep(&FXVRestoreImageWizard::applyTargetChoice));
  ASSERT_NO_FATAL_FAILURE(finish());
  const std::vector<dtest::listed> planned = dtest::ModelPartitions(*modelDisk(1));
  ASSERT_EQ(planned.size(), 2u);
  // In proportion: each partition about twice its source size, in the source's order and types.
  EXPECT_GT(planned[0].size, kFatSectors + kFatSectors / 2);
  EXPECT_GT(planned[1].size, kExtSectors + kExtSectors / 2);
  // The engine types the laid-out FAT32 partition by its place (0x0b or 0x0c).
  EXPECT_TRUE(planned[0].type == 0x0b || planned[0].type == 0x0c) << int(planned[0].type);
  EXPECT_EQ(planned[1].type, 0x83);

  const std::string image = computer->image(0);
  EXPECT_EQ(dtest::SfdiskPartitions(image), planned);
  expectSameFat(image, planned[0]);
  expectSameExt(image, planned[1]);
}

// Pages 5, 8, 12, 13 (when shown), 14, 16 and the summary: the ext2 partition into the free room
// after the other disk's partition, which stays as it was.
TEST_F(RestoreTripTest, OnePartitionIntoTheFreeRoomOfAnotherDisk) {
  ASSERT_NO_FATAL_FAILURE(openTheArchive());
  std::unique_ptr<FXVBrowserItem> source = sourceItem(kExtStart);
  ASSERT_NE(source, nullptr);
  // As it is when page 7 asks; an archive on a file system is restored with its file system
  // handled without asking.
  ASSERT_EQ(chooseSource(*source, 1), Wizard::PageTargetPartition);
  ASSERT_TRUE(onWorkerStep(&FXVRestoreImageWizard::prepareTargets));
  ASSERT_EQ(wizard->restoreItems.size(), 1u);
  // Page 8: the free room of the second disk.
  const intptr_t roomDisk = localDisk(2);
  std::unique_ptr<FXVBrowserItem> target =
      entryAt(localComputer, roomDisk, restoretest::kRoomFreeStart);
  ASSERT_NE(target, nullptr);
  ASSERT_EQ(target->getKind(), FXVDaBrowserItem::KindUnallocated);
  ASSERT_TRUE(wizard->getTargetBrowser()->isItemEnabled(target.get()));
  selectTarget(*target);
  ASSERT_EQ(wizard->nextPageId(Wizard::PageTargetPartition), Wizard::PagePartitionKind);
  ASSERT_TRUE(onWorkerStep(&FXVRestoreImageWizard::applyTargetChoice));
  RestoreItemInfo& record = wizard->restoreItems.front();

  // Page 12: primary, not active; page 13, when the flow shows it, keeps the file system; page
  // 14 takes the place and size the engine offers. The engine may ask its callback while it takes
  // the locks of these steps, and the callback takes the GUI lock after the callback stack's: the
  // steps run on a worker, so that this thread never holds the GUI lock when it takes the
  // callback stack's. The flow itself is asked on this thread, as the dialog asks it.
  wizard->partitionKindChoice = 0;
  std::vector<int32_t> pages;
  bool taken = true;
  onWorker([&] {
    if (da_query(da_qry::kOneKindOnly) == 0) da_command(da_cmd::kWantPrimary, record.primary);
    if (record.active != 0) da_command(da_cmd::kSetActive, 0);
    taken = wizard->applyPartitionKind();
  });
  ASSERT_TRUE(taken);
  pages.push_back(wizard->nextPageId(Wizard::PagePartitionKind));
  if (pages.back() == Wizard::PageFileSystem) {
    onWorker([&] {
      da_command(da_cmd::kFsType, record.fsKind);
      wizard->chosenFsKind = record.fsKind;
      taken = wizard->applyFileSystemChoice();
    });
    ASSERT_TRUE(taken);
    pages.push_back(wizard->nextPageId(Wizard::PageFileSystem));
  }
  if (pages.back() == Wizard::PageSize) {
    onWorker([&] {
      da_command(da_cmd::kRecord, 1);
      wizard->chosenFreeBefore = record.freeBefore;
      wizard->chosenSize = record.size;
      taken = wizard->applyResize();
    });
    ASSERT_TRUE(taken);
    pages.push_back(wizard->nextPageId(Wizard::PageSize));
  }
  ASSERT_TRUE(taken);
  ASSERT_FALSE(pages.empty());
  EXPECT_EQ(pages.back(), Wizard::PageMore);
  EXPECT_EQ(pages[pages.size() - 2], Wizard::PageSize);
  ASSERT_NO_FATAL_FAILURE(finish());

  const std::vector<dtest::listed> planned = dtest::ModelPartitions(*modelDisk(2));
  ASSERT_EQ(planned.size(), 2u);
  EXPECT_EQ(planned[0], (dtest::listed{2048, restoretest::kRoomPartitionSectors, 0x83}));
  EXPECT_GE(planned[1].start, restoretest::kRoomFreeStart);
  EXPECT_GE(planned[1].size, kExtSectors);
  EXPECT_EQ(planned[1].type, 0x83);
  const std::string image = computer->image(1);
  EXPECT_EQ(dtest::SfdiskPartitions(image), planned);
  expectSameExt(image, planned[1]);
  // The blank disk was left alone.
  EXPECT_TRUE(dtest::SfdiskPartitions(computer->image(0)).empty());
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
