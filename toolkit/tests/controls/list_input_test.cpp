// The list under the user's hands, as scripts of pointer and key records with the selection after
// each step and the whole sequence of notices the target window logged; type-ahead on the fake
// clock, tips, right-button presses and a drag carried to a drop target on the drag channel.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "toolkit/app/event.h"
#include "toolkit/controls/list.h"
#include "toolkit/tests/controls/list_fixture.h"

namespace VELMORA_TEST_FILE {

namespace {

using listtest::kListId;
using listtest::Notices;
using Rows = std::vector<int32_t>;

constexpr int kShift = 0x1;
constexpr int kControl = 0x4;
constexpr int kHome = 0xFF50;
constexpr int kUp = 0xFF52;
constexpr int kDown = 0xFF54;
constexpr int kEnd = 0xFF57;

class ListInputTest : public listtest::ListTest {};

// One user action: a left press, release or click on a row, or a key, with modifiers, and the
// rows selected afterwards.
struct Step {
  char action;  // 'p' press, 'r' release, 'c' click, 'k' key
  int32_t rowOrKey;
  int modifiers;
  Rows selected;
};

struct Script {
  const char* name;
  uint32_t mode;
  // Run before the notices are cleared.
  std::vector<Step> setup;
  std::vector<Step> steps;
  Notices notices;
};

class ScriptRunner : public ListInputTest {
 protected:
  void perform(const Step& step) {
    switch (step.action) {
      case 'p':
        pressRow(step.rowOrKey, step.modifiers);
        break;
      case 'r':
        releaseRow(step.rowOrKey, step.modifiers);
        break;
      case 'c':
        clickRow(step.rowOrKey, step.modifiers);
        break;
      default:
        typeChar(step.rowOrKey, 0, step.modifiers);
        break;
    }
  }
  void run(const Script& script) {
    SCOPED_TRACE(script.name);
    delete list;
    makeList({u"a0", u"a1", u"a2", u"a3", u"a4"}, script.mode);
    for (const Step& step : script.setup) perform(step);
    target->clear();
    int index = 0;
    for (const Step& step : script.steps) {
      perform(step);
      EXPECT_EQ(selectedRows(), step.selected) << "after step " << index;
      ++index;
    }
    EXPECT_EQ(target->notices(), script.notices);
  }
};

TEST_F(ScriptRunner, PointerScriptsBySelectionMode) {
  const Script scripts[] = {
      {"range: a press on a selected item of several keeps them until the release",
       ListRangeSelect,
       {{'c', 0, 0, {}}, {'c', 2, kShift, {}}},
       {{'p', 1, 0, {0, 1, 2}}, {'r', 1, 0, {1}}},
       {{MsgChanged, 1}, {MsgDeselected, 0}, {MsgDeselected, 1}, {MsgDeselected, 2},
        {MsgSelected, 1}, {MsgClicked, 1}, {MsgCommand, 1}}},
      {"range: with Control the release deselects it",
       ListRangeSelect,
       {{'c', 0, 0, {}}, {'c', 2, kShift, {}}},
       {{'p', 1, kControl, {0, 1, 2}}, {'r', 1, kControl, {0, 2}}},
       {{MsgChanged, 1}, {MsgDeselected, 1}, {MsgClicked, 1}, {MsgCommand, 1}}},
      {"range: a plain click selects one, Shift extends from the anchor",
       ListRangeSelect,
       {},
       {{'c', 1, 0, {1}}, {'c', 3, kShift, {1, 2, 3}}, {'c', 0, kControl, {0, 1, 2, 3}}},
       {{MsgChanged, 1}, {MsgSelected, 1}, {MsgClicked, 1}, {MsgCommand, 1},
        {MsgChanged, 3}, {MsgSelected, 2}, {MsgSelected, 3}, {MsgClicked, 3}, {MsgCommand, 3},
        {MsgChanged, 0}, {MsgSelected, 0}, {MsgClicked, 0}, {MsgCommand, 0}}},
      {"browse: a click moves the selection with the current item",
       ListBrowseSelect,
       {},
       {{'c', 2, 0, {2}}, {'c', 2, kControl, {2}}},
       {{MsgChanged, 2}, {MsgDeselected, 0}, {MsgSelected, 2}, {MsgClicked, 2}, {MsgCommand, 2},
        {MsgClicked, 2}, {MsgCommand, 2}}},
      {"single: a second click on the selected item deselects it at the release",
       ListSingleSelect,
       {},
       {{'c', 1, 0, {1}}, {'p', 1, 0, {1}}, {'r', 1, 0, {}}, {'c', 3, 0, {3}}},
       {{MsgChanged, 1}, {MsgSelected, 1}, {MsgClicked, 1}, {MsgCommand, 1},
        {MsgDeselected, 1}, {MsgClicked, 1}, {MsgCommand, 1},
        {MsgChanged, 3}, {MsgSelected, 3}, {MsgClicked, 3}, {MsgCommand, 3}}},
      {"toggle: each click flips one item",
       ListToggleSelect,
       {},
       {{'c', 1, 0, {1}}, {'c', 3, 0, {1, 3}}, {'c', 1, 0, {3}}},
       {{MsgChanged, 1}, {MsgSelected, 1}, {MsgClicked, 1}, {MsgCommand, 1},
        {MsgChanged, 3}, {MsgSelected, 3}, {MsgClicked, 3}, {MsgCommand, 3},
        {MsgChanged, 1}, {MsgDeselected, 1}, {MsgClicked, 1}, {MsgCommand, 1}}},
  };
  for (const Script& script : scripts) run(script);
}

TEST_F(ScriptRunner, KeyScriptsInRangeMode) {
  const Script scripts[] = {
      {"rows by keys: plain moves select, Shift extends, Control only moves",
       ListRangeSelect,
       {},
       {{'k', kDown, 0, {1}}, {'k', kDown, kShift, {1, 2}}, {'k', kEnd, 0, {4}},
        {'k', kHome, kControl, {4}}, {'k', kUp, 0, {4}}},
       {{MsgChanged, 1}, {MsgSelected, 1}, {MsgCommand, 1},
        {MsgChanged, 2}, {MsgSelected, 2}, {MsgCommand, 2},
        {MsgChanged, 4}, {MsgDeselected, 1}, {MsgDeselected, 2}, {MsgSelected, 4},
        {MsgCommand, 4}, {MsgChanged, 0}, {MsgCommand, 0}, {MsgCommand, 0}}},
      {"space selects the current item, with Control toggles it",
       ListRangeSelect,
       {},
       {{'k', 0x20, 0, {0}}, {'k', 0x20, kControl, {}}},
       {{MsgSelected, 0}, {MsgClicked, 0}, {MsgCommand, 0}, {MsgDeselected, 0},
        {MsgClicked, 0}, {MsgCommand, 0}}},
  };
  for (const Script& script : scripts) run(script);
}

TEST_F(ListInputTest, AnEmptyListIgnoresMovementKeys) {
  makeList({});
  for (int key : {kUp, kDown, kHome, kEnd}) typeChar(key, 0);
  EXPECT_EQ(list->getCurrentItem(), -1);
  EXPECT_TRUE(target->notices().empty());
}

TEST_F(ListInputTest, TypeAheadFindsAPrefixWithWrapAndLeavesTheKeyUnhandled) {
  makeList({u"abc", u"banana", u"cherry", u"axe"});
  list->setCurrentItem(2);
  target->clear();
  typeChar('a', u'a');
  EXPECT_EQ(list->getCurrentItem(), 3);
  advanceMs(500);
  // "ab" from "axe" on: no later item has it, so the search wraps to the first.
  typeChar('b', u'b');
  EXPECT_EQ(list->getCurrentItem(), 0);
  EXPECT_EQ(selectedRows(), (Rows{0}));
  EXPECT_EQ(target->notices(),
            (Notices{{MsgChanged, 3}, {MsgSelected, 3}, {MsgCommand, 3}, {MsgChanged, 0},
                     {MsgDeselected, 3}, {MsgSelected, 0}, {MsgCommand, 0}}));
  // After a pause longer than the typing speed a "b" searches for "b" alone.
  advanceMs(801);
  typeChar('b', u'b');
  EXPECT_EQ(list->getCurrentItem(), 1);
  // Within the typing speed it would have been "bb": nothing, the current item stays.
  advanceMs(100);
  typeChar('b', u'b');
  EXPECT_EQ(list->getCurrentItem(), 1);

  advanceMs(900);
  FXEvent key;
  key.type = MsgKeyPress;
  key.code = 'c';
  key.text = FXUnicodeString::fromUtf16(u"c");
  EXPECT_EQ(list->handle(nullptr, fxsel(MsgKeyPress, 0), &key), 0);
  EXPECT_EQ(list->getCurrentItem(), 2);
}

// Takes the text of a tip or help answer.
class QueryAsker : public FXObject {
 public:
  int32_t handleUnmapped(FXObject*, uint32_t selector, void* data) override {
    if (selector != fxsel(MsgCommand, FXWindow::IdSetStringValue)) return 0;
    text = *static_cast<const FXUnicodeString*>(data);
    return 1;
  }
  FXUnicodeString text;
};

TEST_F(ListInputTest, TheTipShowsTheRowUnderTheRestingPointer) {
  makeList({u"first", u"second"});
  QueryAsker asker;
  pointerRecord(GrEventMotion, 5, list->getItemHeight() + 3, 0);
  EXPECT_EQ(list->handle(&asker, fxsel(MsgUpdate, FXWindow::IdQueryTip), nullptr), 0);
  advanceMs(399);
  EXPECT_EQ(list->handle(&asker, fxsel(MsgUpdate, FXWindow::IdQueryTip), nullptr), 0);
  advanceMs(1);
  EXPECT_EQ(list->handle(&asker, fxsel(MsgUpdate, FXWindow::IdQueryTip), nullptr), 1);
  EXPECT_EQ(asker.text, FXUnicodeString::fromUtf16(u"second"));
  list->setHelpText(FXUnicodeString::fromUtf16(u"pick one"));
  EXPECT_EQ(list->handle(&asker, fxsel(MsgUpdate, FXWindow::IdQueryHelp), nullptr), 1);
  EXPECT_EQ(asker.text, FXUnicodeString::fromUtf16(u"pick one"));
}

TEST_F(ListInputTest, ARightPressOnEmptySpaceDeselectsWithoutNotices) {
  makeList({u"a", u"b", u"c"});
  list->selectItem(0);
  list->selectItem(2);
  pressRow(4, 0, GrEventRightPress);
  releaseRow(4, 0, GrEventRightRelease);
  EXPECT_TRUE(selectedRows().empty());
  EXPECT_TRUE(target->notices().empty());
  EXPECT_EQ(list->getCurrentItem(), 0);
}

TEST_F(ListInputTest, ADragOfASelectedItemStartsOnTheDragChannelAndDrops) {
  listtest::DropRecorder drop;
  drop.window = new FXWindow(top, 0, 150, 10, 100, 85);
  drop.window->dropEnable();
  drop.window->setTarget(&drop);
  makeList({u"a", u"b", u"c"});
  for (int32_t i = 0; i < 3; ++i) list->retrieveItem(i)->setDraggable(true);
  target->dragsOnRequest = true;
  const int32_t y = list->getItemHeight() + 3;
  pointerRecord(GrEventMotion, 5, y, 0);
  pointerRecord(GrEventLeftPress, 5, y, 0);
  EXPECT_EQ(list->getFlags() & FXList::FlagTryDrag, FXList::FlagTryDrag);
  pointerRecord(GrEventMotion, 20, y + 10, 0);
  EXPECT_TRUE(list->getFlags() & FXList::FlagDragging);
  EXPECT_TRUE(list->isDragging());
  pointerRecord(GrEventMotion, 150, y, 0);
  pointerRecord(GrEventMotion, 160, y, 0);
  pointerRecord(GrEventLeftRelease, 160, y, 0);
  EXPECT_FALSE(list->isDragging());
  EXPECT_EQ(drop.seen, (std::vector<uint32_t>{MsgDndEnter, MsgDndMotion, MsgDndMotion,
                                               MsgDndDrop}));
  std::vector<uint32_t> dragNotices;
  for (const auto& [type, data] : target->received)
    if (type >= MsgBeginDrag && type <= MsgDragged) dragNotices.push_back(type);
  EXPECT_EQ(dragNotices.front(), uint32_t(MsgBeginDrag));
  EXPECT_EQ(dragNotices.back(), uint32_t(MsgEndDrag));
  EXPECT_EQ(selectedRows(), (Rows{1}));
}

TEST_F(ListInputTest, WithTrackingTheCurrentItemFollowsThePointerAndTheReleaseCommits) {
  makeList({u"a", u"b", u"c"}, ListAutoSelect);
  const int32_t h = list->getItemHeight();
  pointerRecord(GrEventMotion, 5, 2 * h + 3, 0);
  EXPECT_EQ(list->getCurrentItem(), 2);
  pointerRecord(GrEventLeftPress, 5, 2 * h + 3, 0);
  EXPECT_TRUE(selectedRows().empty());
  pointerRecord(GrEventLeftRelease, 5, 2 * h + 3, 0);
  EXPECT_EQ(target->notices(), (Notices{{MsgChanged, 2}, {MsgClicked, 2}, {MsgCommand, 2}}));
  // No tips while tracking.
  advanceMs(1000);
  QueryAsker asker;
  EXPECT_EQ(list->handle(&asker, fxsel(MsgUpdate, FXWindow::IdQueryTip), nullptr), 0);
}

class ListPaintTest : public ListInputTest {
 protected:
  uint32_t pixel(int32_t x, int32_t y) {
    int16_t sx = int16_t(x);
    int16_t sy = int16_t(y);
    list->translateToScreen(sx, sy);
    return screenColour(sx, sy);
  }
};

TEST_F(ListPaintTest, SelectedRowsTheFocusOutlineAndTheEmptyRest) {
  makeList({u"a", u"b", u"c"});
  list->selectItem(1);
  walk();
  const int32_t h = list->getItemHeight();
  const uint32_t back = pixel(90, 2 * h + 5);
  EXPECT_NE(pixel(90, h + 5), back);
  EXPECT_EQ(pixel(90, 3 * h + 5), back);
  // The current row's dotted outline runs one pixel inside its edges, alternating with the back.
  EXPECT_NE(pixel(40, 1), pixel(41, 1));
  EXPECT_TRUE(pixel(40, 1) == back || pixel(41, 1) == back);
  EXPECT_EQ(pixel(40, 0), back);
  list->killFocus();
  walk();
  EXPECT_EQ(pixel(40, 1), back);
  EXPECT_EQ(pixel(41, 1), back);
  EXPECT_EQ(list->getAnchorItem(), -1);
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
