// The engine archive's point list over archives of several points that the image builder and
// appender write, read by the real reader and attached to the real engine beside a computer of
// the test's own; and its wizard sub-item.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/browsers/pits_list.h"
#include "app/browsers/point_time.h"
#include "app/browsers/wizard_pits_list.h"
#include "app/files/file_browser_item.h"
#include "app/tests/archive/point_archive.h"
#include "app/tests/files/name_field_fixture.h"
#include "core/date_format.h"
#include "disk/da_engine.h"
#include "disk/da_ids.h"
#include "disk/tests/apply_fixture.h"
#include "toolkit/controls/label.h"
#include "toolkit/text/catalogue_text.h"
#include "widgets/elements/simple_list.h"
#include "widgets/richtext/text_layout.h"
#include "widgets/richtext/text_view.h"

namespace VELMORA_TEST_FILE {
namespace {

using nametest::Text16;

constexpr uint32_t kPanelId = 9;

class HeldEngine : public dtest::ApplyTest {
 public:
  using ApplyTest::SetUp;
  using ApplyTest::TearDown;
  void TestBody() override {}
  intptr_t computerHandle() const { return computer_->handle; }
};

class PitsListTest : public nametest::FileBrowserTest {
 protected:
  void SetUp() override {
    engine.SetUp();
    if (engine.IsSkipped()) GTEST_SKIP() << "needs sfdisk";
    da_command(da_cmd::kSelectComputer, engine.computerHandle());
    FileBrowserTest::SetUp();
    browser = makeBrowser(folderDir.get());
  }
  void TearDown() override {
    if (browser == nullptr) return;
    FileBrowserTest::TearDown();
    engine.TearDown();
  }

  // Writes an archive of `points` points, makes it the browser's current item and attaches it.
  void attach(int points) {
    const std::string path = folder.path() + "/points.img";
    ASSERT_EQ(pitstest::writePointArchive(path, points), "");
    posix_dir parent(folder.path());
    FXVFileBrowserItem item(&parent, FXUnicodeString::fromUtf16(u"points.img"), false);
    browser->setCurrentItem(&item, false);
    ASSERT_NE(pitstest::attachPointArchive(path), 0);
  }

  FXVPitsList* makePanel() {
    auto* panel = new FXVPitsList(shell, browser, &target, kPanelId, 0);
    panel->create();
    panel->position(0, 0, 500, 300);
    return panel;
  }

  // The data words of the rows, by asking the panel row by row.
  std::vector<int32_t> rowPoints(FXVPitsList& panel) {
    std::vector<FXVIconItem*> rows;
    FXVSimpleList& list = *panel.getList();
    for (FXVIconItem* row = list.firstItem(); row != nullptr; row = list.nextItem())
      rows.push_back(row);
    FXVIconItem* current = list.getCurrentItem();
    std::vector<int32_t> points;
    for (FXVIconItem* row : rows) {
      list.setCurrentItem(row, false);
      points.push_back(panel.getSelectedPoint());
    }
    list.setCurrentItem(current, false);
    return points;
  }

  std::u16string comment(FXVPitsList& panel) {
    return Text16(panel.getComment()->getLayout()->getText());
  }

  HeldEngine engine;
  nametest::TestBrowser* browser = nullptr;
  nametest::Recorder target;
};

// The walk lists every point in the engine's order, selects the point that was current, and
// leaves the engine's point and value stack as they were, whichever point that was.
TEST_F(PitsListTest, ListsEveryPointSelectsTheCurrentOneAndRestoresTheEngine) {
  attach(3);
  const intptr_t last = da_query(da_qry::kBackupSetFilter);
  ASSERT_NE(last, -1);
  const size_t stackBefore = da_engine.value_stack.size();

  FXVPitsList* panel = makePanel();
  EXPECT_EQ(da_query(da_qry::kBackupSetFilter), last);
  EXPECT_EQ(da_engine.value_stack.size(), stackBefore);
  EXPECT_EQ(panel->getSelectedPoint(), last) << "the archive opens on its newest point";
  EXPECT_EQ(Text16(panel->getHeader()->getText()), u"points.img");
  EXPECT_EQ(comment(*panel), Text16(fxcataloguetext(FXVPitsList::NoCommentText)));
  const std::vector<int32_t> points = rowPoints(*panel);
  ASSERT_EQ(points.size(), 3u);
  EXPECT_LT(points[0], points[1]);
  EXPECT_LT(points[1], points[2]);
  EXPECT_EQ(points[2], last);
  // Each row shows its own point's time, as ICU's own medium format writes it.
  const std::unique_ptr<Processor::DateFormat> icu = Processor::CreateDateFormat(1);
  FXVSimpleList& list = *panel->getList();
  size_t at = 0;
  for (FXVIconItem* row = list.firstItem(); row != nullptr; row = list.nextItem(), ++at) {
    da_command(da_cmd::kSetBackupSetFilter, points[at]);
    Processor::String expected;
    icu->FormatSeconds(expected, int32_t(da_query(da_qry::kBackupSetTime)));
    EXPECT_EQ(Text16(row->getCellText(0)), Text16(FXUnicodeString::fromUnicodeString(expected)));
  }
  da_command(da_cmd::kSetBackupSetFilter, last);

  // A panel made while the first point is current selects that one and puts it back.
  da_command(da_cmd::kSetBackupSetFilter, points[0]);
  FXVPitsList* second = makePanel();
  EXPECT_EQ(second->getSelectedPoint(), points[0]);
  EXPECT_EQ(da_query(da_qry::kBackupSetFilter), points[0]);
  EXPECT_EQ(da_engine.value_stack.size(), stackBefore);
  const size_t rows = rowPoints(*second).size();
  second->create();
  EXPECT_EQ(rowPoints(*second).size(), rows) << "a second create fills nothing";
}

// Without points (the filter answers -1 at once, as on a computer that is no archive) the list
// is empty and nothing is selected, and the engine is as before.
TEST_F(PitsListTest, NoPointsGiveAnEmptyListAndTheEngineIsRestored) {
  const intptr_t computer = da_query(da_qry::kCurrentComputer);
  const size_t stackBefore = da_engine.value_stack.size();
  FXVPitsList* panel = makePanel();
  EXPECT_EQ(panel->getList()->firstItem(), nullptr);
  EXPECT_EQ(panel->getSelectedPoint(), -1);
  EXPECT_EQ(da_engine.value_stack.size(), stackBefore);
  EXPECT_EQ(da_query(da_qry::kCurrentComputer), computer);
  EXPECT_EQ(panel->getHeader()->getIcon(), nullptr) << "no archive item, no icon";
}

// Choosing a row makes its point the engine's current one and tells the panel's target; the
// wizard's variable changes once per choice.
TEST_F(PitsListTest, AChosenRowBecomesTheEnginesPointAndReachesTheWizardOnce) {
  attach(2);
  int32_t chosen = -7;
  FXVWizardPitsList subitem(0, FXUnicodeString(), FXUnicodeString(), 0, &chosen, browser);
  auto* panel = static_cast<FXVPitsList*>(subitem.createWidget(shell, &target, kPanelId));
  ASSERT_EQ(subitem.widget, panel);
  panel->create();
  const std::vector<int32_t> points = rowPoints(*panel);
  ASSERT_EQ(points.size(), 2u);

  FXVSimpleList& list = *panel->getList();
  list.setCurrentItem(list.firstItem(), false);
  target.messages.clear();
  panel->handle(&list, fxsel(PitsChangedMessage, FXVPitsList::IdList), nullptr);
  EXPECT_EQ(da_query(da_qry::kBackupSetFilter), points[0]);
  ASSERT_EQ(target.messages.size(), 1u);
  EXPECT_EQ(target.messages[0].type, PitsChangedMessage);
  EXPECT_EQ(target.messages[0].id, kPanelId);

  EXPECT_EQ(subitem.readValue(&chosen), 1);
  EXPECT_EQ(chosen, points[0]);
  EXPECT_EQ(subitem.readValue(&chosen), 0) << "unchanged: the wizard is not told again";
  subitem.widget = nullptr;
  EXPECT_EQ(subitem.readValue(&chosen), 0) << "the page was left";
}

// The service list's time text: the local date and time, nothing for a failure.
TEST(PointTimeTest, FormatsLocalDateAndTime) {
  const std::u16string text = Text16(formatPointTime(86400 * 365));
  EXPECT_FALSE(text.empty());
  EXPECT_NE(text.find(u"1971"), std::u16string::npos) << std::string(text.begin(), text.end());
  EXPECT_NE(text, Text16(formatPointTime(86400 * 365 + 60)));
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
