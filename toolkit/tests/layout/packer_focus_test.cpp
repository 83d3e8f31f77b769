// The packer's geometric focus moves over rows and columns of buttons.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/layout/packer.h"
#include "toolkit/tests/layout/layout_fixture.h"

namespace VELMORA_TEST_FILE {

namespace {

// A button stand-in: shown, enabled, takes the focus.
class FocusButton : public FXWindow {
 public:
  FocusButton(FXWindow* parent, int32_t x, int32_t y) : FXWindow(parent, 0, x, y, 20, 10) {
    flags |= FlagShown;
  }
  bool canFocus() const override { return true; }
};

class PackerFocus : public wintest::WindowTest {};

// Buttons a..i in three rows of three (y 0, 20, 40; x 0, 30, 60), listed row by row.
TEST_F(PackerFocus, MovesToTheNearestRowOrColumnThatTakesTheFocus) {
  struct Case {
    const char* name;
    const char* disabled;  // letters of the disabled buttons
    char from;             // the focus child; ' ' for none
    uint32_t message;
    char to;  // ' ': not handled
  };
  const Case cases[] = {
      {"up to the row above, first in list order", "", 'h', MsgFocusUp, 'd'},
      {"up skips a row whose first button is disabled", "d", 'h', MsgFocusUp, 'a'},
      {"up from the top row", "", 'b', MsgFocusUp, ' '},
      {"down", "", 'b', MsgFocusDown, 'd'},
      {"down skips a row whose first button is disabled", "d", 'b', MsgFocusDown, 'g'},
      {"left to the nearest column", "", 'i', MsgFocusLeft, 'b'},
      {"right to the nearest column", "", 'd', MsgFocusRight, 'b'},
      {"right from the last column", "", 'c', MsgFocusRight, ' '},
      {"up without a focus child takes the last that can", "i", ' ', MsgFocusUp, 'h'},
      {"down without a focus child takes the first that can", "ab", ' ', MsgFocusDown, 'c'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* top = topLevel(0, 0, 200, 200);
    auto* packer = new FXPacker(top, 0, 0, 0, 100, 60, 0, 0, 0, 0, 0, 0);
    std::vector<FXWindow*> buttons;
    for (int row = 0; row < 3; ++row)
      for (int column = 0; column < 3; ++column)
        buttons.push_back(new FocusButton(packer, 30 * column, 20 * row));
    for (const char* letter = c.disabled; *letter; ++letter) buttons[*letter - 'a']->disable();
    if (c.from != ' ') buttons[c.from - 'a']->setFocus();
    const int32_t handled = packer->handle(nullptr, fxsel(c.message, 0), nullptr);
    EXPECT_EQ(handled, c.to != ' ' ? 1 : 0);
    const char expected = c.to != ' ' ? c.to : c.from;
    FXWindow* focus = packer->getFocus();
    const char got = focus ? char('a' + packer->indexOfChild(focus)) : ' ';
    EXPECT_EQ(got, expected);
    delete top;
  }
}

// Rows that are frames of their own: a row takes the move itself, and one whose buttons are all
// disabled declines it, so the search goes on to the row above.
TEST_F(PackerFocus, UpPassesOverARowOfDisabledButtonsToTheNextRowUp) {
  auto* top = topLevel(0, 0, 200, 200);
  auto* packer = new FXPacker(top, 0, 0, 0, 100, 60, 0, 0, 0, 0, 0, 0);
  std::vector<FXHorizontalFrame*> rows;
  std::vector<FXWindow*> buttons;
  for (int row = 0; row < 3; ++row) {
    rows.push_back(new FXHorizontalFrame(packer, 0, 0, 20 * row, 100, 20, 0, 0, 0, 0, 0, 0));
    for (int column = 0; column < 2; ++column)
      buttons.push_back(new FocusButton(rows.back(), 30 * column, 0));
  }
  buttons[2]->disable();
  buttons[3]->disable();
  buttons[4]->setFocus();
  EXPECT_EQ(packer->handle(nullptr, fxsel(MsgFocusUp, 0), nullptr), 1);
  EXPECT_EQ(packer->getFocus(), rows[0]);
  // Without a focus child of its own the row gives it to its last button that can take it.
  EXPECT_EQ(rows[0]->getFocus(), buttons[1]);
  delete top;
}

TEST_F(PackerFocus, FramesMapNextAndPreviousToTheirAxis) {
  auto* top = topLevel(0, 0, 200, 200);
  auto* row = new FXHorizontalFrame(top, 0, 0, 0, 100, 20, 0, 0, 0, 0, 0, 0);
  auto* a = new FocusButton(row, 0, 0);
  auto* b = new FocusButton(row, 30, 0);
  a->setFocus();
  EXPECT_EQ(row->handle(nullptr, fxsel(MsgFocusNext, 0), nullptr), 1);
  EXPECT_EQ(row->getFocus(), b);
  auto* column = new FXVerticalFrame(top, 0, 0, 30, 100, 60, 0, 0, 0, 0, 0, 0);
  auto* c = new FocusButton(column, 0, 0);
  auto* d = new FocusButton(column, 0, 20);
  d->setFocus();
  EXPECT_EQ(column->handle(nullptr, fxsel(MsgFocusPrev, 0), nullptr), 1);
  EXPECT_EQ(column->getFocus(), c);
  delete top;
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
