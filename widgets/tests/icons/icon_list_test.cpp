// The icon list on the headless screen: view modes and their notices, styles, the context menu,
// cell sizes, the stacking of groups, the header's place while scrolling and the background
// picture.

#include <gtest/gtest.h>

#include <algorithm>

#include "toolkit/draw/image.h"
#include "toolkit/layout/scrollbar.h"
#include "toolkit/menus/menu_cascade.h"
#include "toolkit/menus/menu_command.h"
#include "toolkit/menus/menu_pane.h"
#include "toolkit/menus/menu_separator.h"
#include "toolkit/core/message_types.h"
#include "widgets/elements/column_header.h"
#include "widgets/elements/icon_group.h"
#include "widgets/tests/icons/icons_fixture.h"

namespace VELMORA_TEST_FILE {

using icontest::IconTest;
using icontest::ListTarget;
using Notice = ListTarget::Notice;

constexpr int32_t kDetails = FXVIconList::ModeDetails;
constexpr int32_t kIcons = FXVIconList::ModeIcons;

TEST_F(IconTest, NamesTheSixModesAndNothingElse) {
  makeList(0, 1, 0, {});
  const char16_t* names[] = {u"LIST", u"DETAILS", u"ICONS", u"THUMBNAILS", u"TILES", u"CATEGORY"};
  for (int32_t mode = 1; mode <= 6; ++mode)
    EXPECT_EQ(list->getViewModeName(mode), FXUnicodeString::fromUtf16(names[mode - 1]));
  EXPECT_TRUE(list->getViewModeName(0).empty());
  EXPECT_TRUE(list->getViewModeName(7).empty());
  EXPECT_EQ(list->getViewMode(), FXVIconList::ModeNone);
}

TEST_F(IconTest, TheFirstPushedModeSwitchesAndNotifiesLaterOnesDoNot) {
  makeList(0, 1, 0, {kDetails});
  EXPECT_EQ(list->getViewMode(), kDetails);
  EXPECT_EQ(target.notices, (std::vector<Notice>{{MsgChanged, 5, 0}}));
  list->pushViewMode(kIcons);
  list->pushViewMode(FXVIconList::ModeList);
  list->setViewMode(kDetails, true);
  EXPECT_EQ(list->getViewMode(), kDetails);
  EXPECT_EQ(target.notices.size(), 1u);
  list->setViewModeByName(FXUnicodeString::fromUtf16(u"TILES"));
  EXPECT_EQ(list->getViewMode(), kDetails) << "TILES is not offered";
  list->setViewModeByName(FXUnicodeString::fromUtf16(u"ICONS"));
  EXPECT_EQ(list->getViewMode(), kIcons);
  EXPECT_EQ(target.notices.size(), 2u);
}

TEST_F(IconTest, EachModeTakesItsStyleAndColoursStayWithTheirMode) {
  makeList(0, 1, 0, {kDetails, FXVIconList::ModeCategory});
  const uint32_t defaultBack = list->getCurrentStyle().colors[0].getColor();
  list->setViewMode(FXVIconList::ModeCategory, false);
  EXPECT_EQ(list->getCurrentStyle().colors[0].getColor(), 0xffd67563u);
  EXPECT_EQ(list->getBackColor().getColor(), 0xffd67563u);
  list->setColor(1, FXColorValue(0xff112233));
  list->setViewMode(kDetails, false);
  EXPECT_EQ(list->getCurrentStyle().colors[0].getColor(), defaultBack);
  EXPECT_NE(list->getCurrentStyle().colors[1].getColor(), 0xff112233u);
  EXPECT_EQ(list->getStyle(FXVIconList::ModeCategory).colors[1].getColor(), 0xff112233u);
  // The current style was copied before the editor colours were set.
  EXPECT_EQ(list->getStyle(kDetails).colors[7].getColor(), 0xff606060u);
}

// The entries of a pane: commands by id, 'S' for a separator, 'C' for a cascade.
std::vector<int32_t> Entries(FXMenuPane* pane) {
  std::vector<int32_t> entries;
  for (FXWindow* child = pane->getFirst(); child != nullptr; child = child->getNext()) {
    if (dynamic_cast<FXMenuSeparator*>(child))
      entries.push_back('S');
    else if (dynamic_cast<FXMenuCascade*>(child))
      entries.push_back('C');
    else if (auto* command = dynamic_cast<FXMenuCommand*>(child))
      entries.push_back(int32_t(command->getSelector()));
  }
  return entries;
}

TEST_F(IconTest, TheBackgroundMenuOffersModesOnlyWhenThereIsAChoice) {
  struct Case {
    std::initializer_list<int32_t> modes;
    uint32_t flags;
    std::vector<int32_t> entries;
  };
  const Case cases[] = {
      // The sortable NAME column always brings the sort cascade.
      {{kDetails}, 0, {'C', FXVIconList::IdChooseDetails, FXVIconList::IdRefresh}},
      {{kIcons}, 0, {'C', FXVIconList::IdRefresh}},
      {{kDetails, kIcons},
       0,
       {72, 73, 'S', 'C', FXVIconList::IdChooseDetails, FXVIconList::IdRefresh}},
      {{kDetails, kIcons},
       2,
       {'C', 'S', 'C', FXVIconList::IdChooseDetails, FXVIconList::IdRefresh}},
  };
  for (const Case& c : cases) {
    makeList(3, 1, FXVIconList::ListDefaultColumns, c.modes);
    showList();
    FXMenuPane pane(list, 0);
    EXPECT_TRUE(list->fillContextMenu(&pane, nullptr, c.flags));
    EXPECT_EQ(Entries(&pane), c.entries);
    delete top;
  }
}

TEST_F(IconTest, TheModeEntriesShowARadioMarkOnTheCurrentMode) {
  makeList(0, 1, 0, {kDetails, kIcons});
  showList();
  FXMenuPane pane(list, 0);
  list->fillContextMenu(&pane, nullptr, 0);
  auto* details = static_cast<FXMenuCommand*>(pane.childAtIndex(0));
  auto* icons = static_cast<FXMenuCommand*>(pane.childAtIndex(1));
  details->handle(details, fxsel(MsgUpdate, 0), nullptr);
  list->handle(details, fxsel(MsgUpdate, 72), nullptr);
  list->handle(icons, fxsel(MsgUpdate, 73), nullptr);
  EXPECT_TRUE(details->isRadioChecked());
  EXPECT_FALSE(icons->isRadioChecked());
  list->handle(icons, fxsel(MsgCommand, 73), nullptr);
  EXPECT_EQ(list->getViewMode(), kIcons);
}

TEST_F(IconTest, CellSizesFollowTheMode) {
  makeList(4, 2, FXVIconList::ListDefaultColumns,
           {kDetails, kIcons, FXVIconList::ModeTiles, FXVIconList::ModeThumbnails});
  showList();
  // The test font: 15 high, "M" 8 wide.
  struct Case {
    int32_t mode;
    int32_t width;
    int32_t height;
  };
  for (const Case& c : {Case{kIcons, 72, 72}, Case{FXVIconList::ModeTiles, 196, 52},
                        Case{FXVIconList::ModeThumbnails, 0, 0}}) {
    list->setViewMode(c.mode, false);
    EXPECT_EQ(list->getCellWidth(), c.width) << c.mode;
    EXPECT_EQ(list->getCellHeight(), c.height) << c.mode;
  }
  FXVIconListStyle wide = list->getStyle(FXVIconList::ModeTiles);
  wide.tileWidthChars = 10;
  list->setStyle(FXVIconList::ModeTiles, wide);
  list->setViewMode(FXVIconList::ModeTiles, false);
  EXPECT_EQ(list->getCellWidth(), 10 * 6 * 2) << "x and a zero unit, 6 each";
  list->setViewMode(kDetails, false);
  EXPECT_EQ(list->getCellHeight(), 20);
  EXPECT_GE(list->getCellWidth(), list->getHeader()->getDefaultWidth());
}

TEST_F(IconTest, GroupsStackBelowTheHeaderInDetailsAndFromTheTopElsewhere) {
  makeList(30, 3, FXVIconList::ListDefaultColumns, {kDetails, kIcons});
  showList();
  std::vector<FXVIconGroup*> groups = list->iconGroups();
  ASSERT_EQ(groups.size(), 3u);
  const int32_t headerHeight = list->getHeader()->getDefaultHeight(0);
  EXPECT_EQ(groups[0]->getY(), headerHeight);
  for (size_t i = 1; i < groups.size(); ++i)
    EXPECT_EQ(groups[i]->getY(), groups[i - 1]->getY() + groups[i - 1]->getHeight());
  EXPECT_EQ(list->contentHeight(), groups[2]->getY() + groups[2]->getHeight());
  list->setViewMode(kIcons, false);
  list->layout();
  EXPECT_EQ(list->iconGroups()[0]->getY(), 0);
  EXPECT_FALSE(list->getHeader()->isShown());
}

TEST_F(IconTest, TheHeaderStaysOnTopAndFollowsSidewaysScrolling) {
  makeList(200, 2, FXVIconList::ListDefaultColumns, {kDetails}, 200, 150);
  showList();
  FXVHeader* header = list->getHeader();
  header->setItemSize(0, 400);
  list->layout();
  ASSERT_TRUE(header->isShown());
  list->setPosition(0, -100);
  EXPECT_EQ(header->getY(), 0);
  EXPECT_EQ(header->getX(), 0);
  list->setPosition(-50, -100);
  EXPECT_EQ(header->getY(), 0);
  EXPECT_EQ(header->getX(), -50);
  EXPECT_EQ(list->verticalScrollbar()->getLine(), list->getCellHeight());
}

// A list that records the rectangles it paints.
class RecordingList : public FXVIconList {
 public:
  using FXVIconList::FXVIconList;
  void paint(FXPaintDevice* device, const FXRectangle& rectangle) override {
    repaints.push_back(rectangle);
    FXVIconList::paint(device, rectangle);
  }
  std::vector<FXRectangle> repaints;
};

// The top of what was painted; the window's height when nothing was.
int32_t PaintedTop(const std::vector<FXRectangle>& rectangles, int32_t height) {
  int32_t top = height;
  for (const FXRectangle& r : rectangles) top = std::min<int32_t>(top, r.y);
  return top;
}

TEST_F(IconTest, ABackgroundPictureOnlyFromSixteenBitsAndTheWholeWindowRepaintedOnScroll) {
  struct Case {
    const grtest::HeadlessMode* mode;
    bool picture;
  };
  constexpr grtest::HeadlessMode k16{"640x480x16", 640, 480, 16};
  for (const Case& c : {Case{&wintest::kScreen640x32, true}, Case{&k16, true},
                        Case{&wintest::kScreen640x8, false}}) {
    SCOPED_TRACE(c.mode->name);
    open(*c.mode);
    makeTop(200, 150);
    browser = makeBrowser(200, 2);
    auto* recording = new RecordingList(top, browser, 0);
    list = recording;
    list->position(0, 0, 200, 150);
    list->pushViewMode(kDetails);
    list->addColumnById(ColumnName);
    FXImage picture(&application(), nullptr, 0, 40, 30);
    list->setBackgroundImage(&picture);
    showList();
    EXPECT_EQ(list->hasBackgroundImage(), c.picture);
    EXPECT_EQ(list->getBackgroundRect(), (FXVRect{160, 120, 40, 30}));
    recording->repaints.clear();
    list->setPosition(0, -40);
    ASSERT_EQ(list->getYPosition(), -40);
    walk();
    // With a picture the band below the header is painted again; without one the moved pixels
    // stay and only the strip that came into view is painted. The picture stays in its corner (it
    // is black, the list's back is not).
    const int32_t paintedTop = PaintedTop(recording->repaints, list->getHeight());
    if (c.picture)
      EXPECT_EQ(paintedTop, list->getHeader()->getHeight());
    else
      EXPECT_EQ(paintedTop, list->getHeight() - 40);
    EXPECT_EQ(screenColour(10 + 165, 10 + 140) == 0, c.picture);
    list->setBackgroundImage(nullptr);
    delete top;
    top = nullptr;
  }
}

TEST_F(IconTest, SwitchingModesKeepsAPictureThatNeedsNoCopy) {
  makeList(3, 1, 0, {kDetails, kIcons});
  FXImage picture(&application(), nullptr, 0, 20, 20);
  list->setBackgroundImage(&picture);
  showList();
  EXPECT_EQ(list->getBackgroundCache(), &picture);
  list->setViewMode(kIcons, true);
  walk();
  EXPECT_EQ(list->getBackgroundCache(), &picture);
  list->setBackgroundImage(nullptr);
}

TEST_F(IconTest, APictureWithOptionEightIsComposedOntoACopy) {
  makeList(3, 1, 0, {kDetails, kIcons});
  FXImage picture(&application(), nullptr, 0x8, 20, 20);
  list->setBackgroundImage(&picture);
  showList();
  ASSERT_NE(list->getBackgroundCache(), nullptr);
  EXPECT_NE(list->getBackgroundCache(), &picture);
  list->setViewMode(kIcons, true);
  EXPECT_EQ(list->getBackgroundCache(), nullptr) << "the copy is dropped with the mode";
  walk();
  EXPECT_NE(list->getBackgroundCache(), nullptr);
  list->setBackgroundImage(nullptr);
}

TEST_F(IconTest, AnEmptyListPaintsItsNotice) {
  makeList(0, 1, FXVIconList::ListDefaultColumns, {kIcons});
  showList();
  EXPECT_TRUE(list->isEmpty());
  EXPECT_TRUE(windowMatches(list, "icon_list_empty"));
}

TEST_F(IconTest, AGroupedListInDetailsAndIcons) {
  struct Case {
    int32_t mode;
    const char* golden;
  };
  for (const Case& c : {Case{kDetails, "icon_list_details"}, Case{kIcons, "icon_list_icons"}}) {
    makeList(9, 3, FXVIconList::ListDefaultColumns, {c.mode}, 260, 200);
    showList();
    EXPECT_TRUE(windowMatches(list, c.golden));
    delete top;
  }
}

}  // namespace VELMORA_TEST_FILE
