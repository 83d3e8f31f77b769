// The safehold's point list over the real engine: the local computer (under a fixture root) with
// an image disk holding a FAT32 safehold labelled "VELMORA SH" made by mkfs.fat, filled by the
// safehold's own archive writer with backups of a small disk, and listed through the place
// browser's item.

#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/bridge/archive_session.h"
#include "app/browsers/place_browser.h"
#include "app/browsers/place_items.h"
#include "app/browsers/service_pits_list.h"
#include "app/browsers/wizard_service_pits_list.h"
#include "app/tests/archive/location_fixture.h"
#include "app/tests/files/name_field_fixture.h"
#include "disk/da_engine.h"
#include "disk/da_ids.h"
#include "disk/mount_vol_handler.h"
#include "disk/tests/disk_fixture.h"
#include "disk/tests/image_computer.h"
#include "fsproc/generic/processor_groups.h"
#include "imaging/servpart/service_partition.h"
#include "imaging/tests/imaging_test_support.h"
#include "operations/backup_place.h"
#include "operations/tests/fat_volume.h"
#include "testing/checker.h"
#include "testing/file_disk.h"
#include "toolkit/text/catalogue_text.h"
#include "widgets/elements/simple_list.h"
#include "widgets/richtext/text_layout.h"
#include "widgets/richtext/text_view.h"

namespace VELMORA_TEST_FILE {
namespace {

using locationtest::Text16;
using Record = backupmedia::ServicePartitionArchiveEntry;

constexpr uint32_t kSourceSectors = 64;
constexpr uint32_t kPanelId = 5;

bool Contains(const std::u16string& text, const std::u16string& part) {
  return text.find(part) != std::u16string::npos;
}

class ServicePitsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!vtest::HaveTool("mkfs.fat") || !dtest::HaveSfdisk())
      GTEST_SKIP() << "needs sfdisk and mkfs.fat";
    locationtest::MakeSafeholdComputer(computer, 0x5eed0121);
    if (HasFatalFailure()) return;
    app.startWithIcons();
    browser = new FXVBackupPlaceBrowser(&app.application());
    std::unique_ptr<FXVBrowserIterator> walk(browser->createIterator(nullptr, 1));
    ASSERT_TRUE(walk && walk->isValid());
    placeItem.reset(walk->takeCurrent());
    browser->setCurrentItem(placeItem.get(), false);
    shell = new FXComposite(&app.application(), nullptr, 0, 0, 0, 600, 400);
    shell->create();
  }
  void TearDown() override {
    FXVServicePitsList::timeText = formatPointTime;
    delete shell;
    placeItem.reset();
    if (browser != nullptr) browser->Release();
    if (computer) app.stop();
  }

  rio_dir* safehold() {
    const auto* item = dynamic_cast<const FXVBackupPlaceItem*>(placeItem.get());
    return const_cast<DaProcessor::BackupPlace*>(item->getPlace())->Directory();
  }

  // One backup of a small disk by the safehold's writer: appended to the newest archive or in a
  // new one. Each backup gets a second of its own.
  void backUp(bool append) {
    const std::time_t start = std::time(nullptr);
    while (std::time(nullptr) == start) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::unique_ptr<BackupImageBuilder> builder =
        backupmedia::OpenServicePartitionArchive(safehold(), append);
    ASSERT_NE(builder, nullptr);
    auto disk = vtest::FileDisk::InMemory(kSourceSectors);
    const BackupImageBuilder::SectorRange whole{0, kSourceSectors};
    ASSERT_EQ(builder->BackupHardDisk(vtest::TestDiskParameters(*disk), disk.get(), &whole, 1,
                                      nullptr, nullptr, true),
              nullptr);
    ASSERT_EQ(builder->Close(), nullptr);
  }

  std::vector<Record> records() {
    std::vector<Record> list;
    backupmedia::ListServicePartitionArchives(safehold(), list);
    return list;
  }

  std::vector<FXVIconItem*> rows(FXVServicePitsList& panel) {
    std::vector<FXVIconItem*> found;
    FXVSimpleList& list = *panel.getList();
    for (FXVIconItem* row = list.firstItem(); row != nullptr; row = list.nextItem())
      found.push_back(row);
    return found;
  }

  std::u16string comment(FXVServicePitsList& panel) {
    return Text16(panel.getComment()->getLayout()->getText());
  }

  DiskMountManager mounter;
  std::optional<dtest::ImageComputer> computer;
  locationtest::HeldApp app;
  FXVBackupPlaceBrowser* browser = nullptr;
  std::unique_ptr<FXVBrowserItem> placeItem;
  FXComposite* shell = nullptr;
  nametest::Recorder target;
};


// Two points in one archive and one in a second archive: every point listed oldest first, the
// last one chosen by default, its archive opened and its point made current, and the chosen
// time reaches the wizard once; another row's choice opens that point. The panel's end puts the
// engine's computer selection back.
TEST_F(ServicePitsTest, ListsTheSafeholdsPointsAndOpensTheChosenOne) {
  backUp(false);
  backUp(true);
  backUp(false);
  const std::vector<Record> kept = records();
  ASSERT_EQ(kept.size(), 3u);
  EXPECT_EQ(std::u16string(kept[0].name), std::u16string(kept[1].name));
  EXPECT_NE(std::u16string(kept[1].name), std::u16string(kept[2].name));
  const intptr_t selectedBefore = da_query(da_qry::kCurrentComputer);

  uint32_t chosen = 0;
  FXVWizardServicePitsList subitem(0, FXUnicodeString(), FXUnicodeString(), 0, &chosen, browser);
  auto* panel =
      static_cast<FXVServicePitsList*>(subitem.createWidget(shell, &target, kPanelId));
  panel->create();
  ASSERT_EQ(rows(*panel).size(), 3u);
  EXPECT_EQ(Text16(rows(*panel)[0]->getCellText(0)), Text16(formatPointTime(kept[0].time)));
  EXPECT_EQ(panel->getSelectedTime(), kept[2].time) << "the last point by default";
  EXPECT_TRUE(panel->getSession()->isAttached());
  EXPECT_EQ(da_query(da_qry::kBackupSetFilter), intptr_t(kept[2].item));
  const std::u16string shown = comment(*panel);
  EXPECT_TRUE(Contains(shown, Text16(formatPointTime(kept[2].time))));
  EXPECT_TRUE(Contains(shown, u"\n\n" + Text16(fxcataloguetext(FXVServicePitsList::NoCommentText))));
  EXPECT_FALSE(target.messages.empty());
  EXPECT_EQ(target.messages.back().type, PitsChangedMessage);
  EXPECT_EQ(target.messages.back().id, kPanelId);

  EXPECT_EQ(subitem.readValue(&chosen), 1);
  EXPECT_EQ(chosen, kept[2].time);
  EXPECT_EQ(subitem.readValue(&chosen), 0) << "unchanged: the wizard is not told again";

  // The first archive's second point.
  FXVSimpleList& list = *panel->getList();
  list.setItemSelected(rows(*panel)[2], false, false);
  list.setItemSelected(rows(*panel)[1], true, false);
  EXPECT_EQ(subitem.readValue(&chosen), 1);
  EXPECT_EQ(chosen, kept[1].time);
  EXPECT_TRUE(panel->getSession()->isAttached());
  EXPECT_EQ(da_query(da_qry::kBackupSetFilter), intptr_t(kept[1].item));

  delete panel;
  subitem.widget = nullptr;
  EXPECT_EQ(da_query(da_qry::kCurrentComputer), selectedBefore);
  EXPECT_EQ(subitem.readValue(&chosen), 0) << "the page was left";
}

// An empty safehold gives an empty list and opens nothing; a point whose time gives no text is
// left out, and when it is the last one no point is chosen.
TEST_F(ServicePitsTest, NothingIsChosenWithoutPointsOrWhenTheLastTimeHasNoText) {
  {
    FXVServicePitsList panel(shell, browser, &target, kPanelId, 0);
    panel.create();
    EXPECT_TRUE(rows(panel).empty());
    EXPECT_EQ(panel.getSelectedTime(), 0u);
    EXPECT_FALSE(panel.getSession()->isOpen());
  }
  backUp(false);
  backUp(true);
  static uint32_t unformattable = 0;
  unformattable = records().back().time;
  FXVServicePitsList::timeText = [](uint32_t seconds) {
    return seconds == unformattable ? FXUnicodeString() : formatPointTime(seconds);
  };
  FXVServicePitsList panel(shell, browser, &target, kPanelId, 0);
  panel.create();
  ASSERT_EQ(rows(panel).size(), 1u);
  EXPECT_EQ(panel.getSelectedTime(), 0u);
  EXPECT_FALSE(panel.getSession()->isOpen());
}

// A record's name is a file of the safehold's own folder: all 14 units without a NUL are kept;
// nothing that steps out of the folder is opened.
TEST(ServiceRecordNameTest, KeepsPlainNamesOnly) {
  struct Case {
    std::u16string units;
    bool kept;
  };
  const Case cases[] = {{u"SAFEHOLD.IMG", true}, {u"ABCDEFGHIJ.IMG", true}, {u"", false},
                        {u".", false},           {u"..", false},          {u"A/B", false},
                        {u"..\\X", false},      {u"C:X.IMG", false},     {u"A..B", false},
                        {u"AAB2.VRK", true}};
  for (const Case& c : cases) {
    Record record{};
    std::copy(c.units.begin(), c.units.end(), record.name);
    FXUnicodeString name;
    EXPECT_EQ(serviceRecordName(record, name), c.kept) << std::string(c.units.begin(), c.units.end());
    if (c.kept) {
      EXPECT_EQ(Text16(name), c.units);
    }
  }
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
