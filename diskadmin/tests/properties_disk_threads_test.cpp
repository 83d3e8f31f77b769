// The properties view's examination of a file system on a worker over the real engine: once on the
// first open, a zeroed FAT found broken as fsck.fat finds it, and the dialog's OK during the
// examination, which waits for its end.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "disk/da_engine.h"
#include "disk/stddisk.h"
#include "diskadmin/da_partition_property.h"
#include "diskadmin/da_processor.h"
#include "diskadmin/da_properties.h"
#include "diskadmin/da_property_view.h"
#include "diskadmin/tests/properties_fixture.h"
#include "testing/checker.h"
#include "testing/temp_dir.h"
#include "toolkit/controls/tree_list.h"
#include "toolkit/layout/packer.h"
#include "toolkit/windows/dialog_box.h"

namespace VELMORA_TEST_FILE {
namespace {

using Page = FXVDaParitionProperty;
using datest::ascii;
using datest::kExt3;
using datest::kFat16;
using datest::Volume;
using PropertiesDiskTest = datest::PropertiesDiskTest;

// The captions of the tree's rows, depth first.
std::vector<std::string> treeCaptions(FXVDaPropertyView* view) {
  std::vector<std::string> captions;
  for (FXTreeItem* row = view->getTree()->getFirstItem(); row != nullptr;) {
    captions.push_back(ascii(row->getText()));
    if (row->getFirst() != nullptr) {
      row = row->getFirst();
      continue;
    }
    while (row != nullptr && row->getNext() == nullptr) row = row->getParent();
    if (row != nullptr) row = row->getNext();
  }
  return captions;
}

std::string caption(int slot) { return datest::catalogueAscii(slot); }

TEST_F(PropertiesDiskTest, AFirstOpenExaminesTheFileSystemOnce) {
  if (!ready) return;
  stddisk* disk = attachFourVolumes();
  pick(disk, kFat16.start);
  ASSERT_EQ(da_query(24), 0) << "the volume starts unexamined";
  FXVDaPropertyView* shown = openView();
  EXPECT_EQ(watched->examinations, 1);
  EXPECT_FALSE(shown->isChecking());
  EXPECT_EQ(FXVDaPropertyView::checkingView(), nullptr);
  EXPECT_FALSE(shown->getStatusRow()->isShown());
  da_command(42, disk->handle);
  da_command(48, kFat16.start);
  EXPECT_NE(da_query(24), 0);
  // The overview with the position and names under it; the file system with its pages.
  EXPECT_EQ(treeCaptions(shown),
            (std::vector<std::string>{caption(1946), caption(1947), caption(1949), caption(1932),
                                      caption(1942), caption(1934), caption(1944),
                                      caption(1936)}));
  // Examined now: the used size instead of the not-examined text, and no problem.
  EXPECT_NE(row(Page::FileSystemPage, 1940, 4), caption(1921));
  EXPECT_FALSE(rows(Page::ContentsPage).empty()) << "the counts of an examined volume";
  shown->updateFromTarget(FXVDaPropertyView::MaskRebuild);
  EXPECT_EQ(watched->examinations, 1) << "an examined volume is not examined again";
}

TEST_F(PropertiesDiskTest, AZeroedFatIsAProblemAsFsckFindsOne) {
  if (!ready) return;
  const Volume& fat = kFat16;
  stddisk* disk = attachOffGui([&] {
    return engine.Disk("label: dos\nstart=2048, size=40960, type=6\n", 43008,
                       [&fat](const std::string& image) {
                         datest::makeFat(image, fat, "16");
                         // A folder whose cluster chain the FAT no longer holds.
                         datest::runTool({"mmd", "-i",
                                          image + "@@" + std::to_string(uint64_t(fat.start) * 512),
                                          "::/FOLDER"});
                         // Both FATs: four reserved sectors, then two of 40.
                         datest::runTool({"dd", "if=/dev/zero", "of=" + image, "bs=512",
                                          "seek=" + std::to_string(fat.start + 4), "count=80",
                                          "conv=notrunc", "status=none"});
                       });
  });
  selectComputer();
  vtest::TempDir cuts;
  const std::string volume = datest::cutOut(engine.Image(0), fat, cuts / "zeroed.img");
  const vtest::CheckerResult checked = vtest::RunChecker({"fsck.fat", "-n", volume});
  EXPECT_NE(checked.exit_code, 0) << "fsck.fat finds the FAT broken";
  pick(disk, fat.start);
  openView();
  EXPECT_EQ(watched->examinations, 1);
  da_command(42, disk->handle);
  da_command(48, fat.start);
  EXPECT_NE(da_query(211), 0);
  EXPECT_EQ(da_query(24), 0);
  EXPECT_EQ(row(Page::FileSystemPage, 1940, 4), caption(1954));
  EXPECT_TRUE(rows(Page::ContentsPage).empty()) << "a note instead of counts";
}

TEST_F(PropertiesDiskTest, OkDuringTheExaminationClosesTheDialogOnceItEnded) {
  if (!ready) return;
  stddisk* disk = attachFourVolumes();
  FXVDaProcessor processor(browser ? browser.get() : &makeBrowser(), nullptr, 0);
  auto* properties = new FXVDaProperties(&processor);
  bool openAfterOk = false;
  // The user's OK arrives while the engine examines, through the GUI as a click would.
  watched->beforeExamination = [this, &openAfterOk] {
    da().callOnGuiThread(
        [](void* raw) -> int32_t {
          FXVDaPropertyView* running = FXVDaPropertyView::checkingView();
          if (running == nullptr) return 0;
          FXWindow* dialog = running->getShell();
          dialog->handle(running, fxsel(MsgCommand, FXDialogBox::IdAccept), nullptr);
          *static_cast<bool*>(raw) = dialog->isShown() && running->isClosing();
          return 0;
        },
        &openAfterOk);
  };
  // On the processor's current item, and on an item handed to the operation, which gets a
  // browser of its own.
  struct Case {
    const Volume& volume;
    bool handed;
  } cases[] = {{kExt3, false}, {datest::kNtfs, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.volume.name);
    pick(disk, c.volume.start);
    std::unique_ptr<FXVBrowserItem> item(browser->getCurrentItem()->clone());
    if (c.handed) browser->setCurrentItem(nullptr, false);
    watched->examinations = 0;
    watched->cancels = 0;
    openAfterOk = false;
    EXPECT_EQ(properties->execute(c.handed ? item.get() : nullptr), 1);
    EXPECT_TRUE(openAfterOk) << "OK only asked the examination to stop";
    EXPECT_EQ(watched->examinations, 1);
    EXPECT_GE(watched->cancels, 1);
    EXPECT_EQ(FXVDaPropertyView::checkingView(), nullptr);
  }
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
