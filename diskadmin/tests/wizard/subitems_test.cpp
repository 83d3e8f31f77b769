// The browser-bound subitems on a wizard page over the scripted three-disk model: each builds its
// view over the browser it was given, in the frame the page expects, and follows that browser;
// the lists send no messages of their own. No subitem reads anything back, with or without its
// widget, and none touches the item's value.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "appframe/wizard/wizard_item_kinds.h"
#include "diskadmin/da_color_control.h"
#include "diskadmin/da_disk_list.h"
#include "diskadmin/da_graph_view.h"
#include "diskadmin/da_partition_list.h"
#include "diskadmin/tests/wizard/wizard_fixture.h"
#include "diskadmin/wizard/da_wizard_label.h"
#include "diskadmin/wizard/da_wizard_numbers.h"
#include "diskadmin/wizard/da_wizard_resizer.h"
#include "diskadmin/wizard/da_wizard_views.h"
#include "diskadmin/wizard/resize_params_fs.h"
#include "toolkit/layout/packer.h"

namespace VELMORA_TEST_FILE {
namespace {

using dawiztest::Text;

class ViewSubitemsTest : public dawiztest::ModelWizardTest {
 protected:
  void SetUp() override {
    dawiztest::ModelWizardTest::SetUp();
    FXVDaBrowser* shown = &makeBrowser();
    auto* lists = new FXVWizardChooseItem(nullptr, &itemValue, FXUnicodeString());
    partitions = new FXVWizardDaPartitionList(shown, 0);
    disks = new FXVWizardDaDiskList(shown, 0);
    lists->appendChild(partitions);
    lists->appendChild(disks);
    auto* pictures = new FXVWizardChooseItem(lists, &itemValue, FXUnicodeString());
    graph = new FXVWizardDaGraphView(shown, 0);
    legend = new FXVWizardDaColorPanel(shown, 0);
    pictures->appendChild(graph);
    pictures->appendChild(legend);
    driver().addPage(0, lists);
    driver().addPage(1, new FXVWizardChooseItem(nullptr, nullptr, FXUnicodeString()));
  }
  std::vector<FXWindow*> views() {
    return {partitions->widget, disks->widget, graph->widget, legend->widget};
  }
  static std::vector<FXVDaColorControl*> legends(FXWindow* panel) {
    std::vector<FXVDaColorControl*> found;
    for (FXWindow* child = panel->getFirst(); child != nullptr; child = child->getNext())
      found.push_back(dynamic_cast<FXVDaColorControl*>(child));
    return found;
  }

  int32_t itemValue = 3;
  FXVWizardDaPartitionList* partitions = nullptr;
  FXVWizardDaDiskList* disks = nullptr;
  FXVWizardDaGraphView* graph = nullptr;
  FXVWizardDaColorPanel* legend = nullptr;
};

TEST_F(ViewSubitemsTest, EachViewShowsTheGivenBrowserInItsFrame) {
  driver().start();
  // The lists sit in packers of their own (line frame, sunken frame), show details and report
  // through the browser only.
  ASSERT_NE(partitions->list(), nullptr);
  EXPECT_EQ(partitions->list()->getBrowser(), browser.get());
  EXPECT_EQ(partitions->list()->getViewMode(), FXVIconList::ModeDetails);
  EXPECT_EQ(partitions->list()->getParent()->getOptions() & 0xFFFF, 0x3C00u);
  EXPECT_EQ(partitions->list()->getTarget(), nullptr);
  ASSERT_NE(disks->list(), nullptr);
  EXPECT_EQ(disks->list()->getBrowser(), browser.get());
  EXPECT_EQ(disks->list()->getViewMode(), FXVIconList::ModeDetails);
  EXPECT_EQ(disks->list()->getParent()->getOptions() & 0xFFFF, 0x1C00u);
  EXPECT_EQ(disks->list()->getTarget(), nullptr);
  ASSERT_NE(graph->view(), nullptr);
  EXPECT_EQ(graph->view()->getBrowser(), browser.get());
  // The legend: primary, logical and free space, in one frame that is the widget.
  std::vector<int32_t> indexes;
  for (FXVDaColorControl* control : legends(legend->widget)) {
    ASSERT_NE(control, nullptr);
    indexes.push_back(control->getIndex());
  }
  EXPECT_EQ(indexes, (std::vector<int32_t>{0, 1, 2}));
  // Each view and legend listens to the browser, which hands them its change masks.
  const auto& listening = browser->getListeners();
  for (FXWindow* view : {partitions->widget, disks->widget, graph->widget})
    EXPECT_EQ(listening.count(view), 1u) << view->getClassName();
  for (FXVDaColorControl* control : legends(legend->widget))
    EXPECT_EQ(listening.count(control), 1u);
}

TEST_F(ViewSubitemsTest, TheViewsAreBuiltAgainOnTheNextVisit) {
  driver().start();
  driver().next();
  for (FXWindow* view : views()) EXPECT_EQ(view, nullptr);
  EXPECT_TRUE(browser->getListeners().empty());
  driver().back();
  ASSERT_EQ(driver().wizard->getCurrentPageId(), 0);
  for (FXWindow* view : views()) ASSERT_NE(view, nullptr);
  EXPECT_EQ(partitions->list()->getBrowser(), browser.get());
  EXPECT_EQ(browser->getListeners().count(graph->widget), 1u);
  EXPECT_EQ(legends(legend->widget).size(), 3u);
}

TEST(DaWizardSubitems, ReadNothingBackAndLeaveTheItemsValue) {
  int32_t itemValue = 7;
  FXUnicodeString label;
  FXVWizardDANumber number(93, 217, FXUnicodeString(), 0, 12);
  FXVWizardDAFreeBefore before(FXUnicodeString(), 0);
  FXVWizardDAFreeAfter after(FXUnicodeString(), 0);
  FXVWizardDaResizer resizer(0);
  FXVWizardDaGraphView graph(nullptr, 0);
  FXVWizardDaPartitionList partitions(nullptr, 0);
  FXVWizardDaDiskList disks(nullptr, 0);
  FXVWizardDaColorPanel legend(nullptr, 0);
  FXVWizardResizeParamsFS panel(0);
  for (FXVWizardBaseSubitem* subitem : std::vector<FXVWizardBaseSubitem*>{
           &number, &before, &after, &resizer, &graph, &partitions, &disks, &legend, &panel}) {
    EXPECT_EQ(subitem->readValue(&itemValue), 0);
    EXPECT_EQ(subitem->index, -1);
  }
  EXPECT_EQ(itemValue, 7);
  // The free-space fields are read-only numbers of 10 columns.
  for (const FXVWizardDANumber* free : std::vector<const FXVWizardDANumber*>{&before, &after}) {
    EXPECT_EQ(free->columns, 10);
    EXPECT_EQ(free->command, 0);
    EXPECT_EQ(free->query, 0);
  }
}

// The label length by file-system kind: NTFS counts two bytes a character.
TEST(DaWizardSubitems, LabelColumnsByFileSystemKind) {
  const int32_t expected[] = {0, 16, 16, 16, 16, 12, 32, 11, 11, 11, 0};
  for (int kind = 0; kind <= 10; ++kind)
    EXPECT_EQ(FXVWizardDALabel::labelColumns(kind), expected[kind]) << kind;
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
