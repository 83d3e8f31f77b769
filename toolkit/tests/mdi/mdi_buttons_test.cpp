// The caption buttons: their classic sizes, the pressed close button's sunken border and moved
// cross, and the disabled glyph's colour.

#include "toolkit/mdi/mdi_buttons.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/draw/icon.h"
#include "toolkit/mdi/mdi_window_button.h"
#include "toolkit/tests/mdi/mdi_fixture.h"

namespace VELMORA_TEST_FILE {

namespace {

class MdiButtons : public mditest::MdiTest {};

TEST_F(MdiButtons, ClassicButtonsAreSixteenByFourteen) {
  FXMDIChild* child = frame(u"Sizes", 10, 10, 200, 150);
  showAll();
  FXWindow* buttons[] = {child->getCloseButton(), child->getMaximizeButton(),
                         child->getMinimizeButton(), child->getRestoreButton(),
                         child->getWindowButton()};
  for (FXWindow* button : buttons) {
    SCOPED_TRACE(button->getClassName());
    EXPECT_EQ(button->getDefaultWidth(), 16);
    EXPECT_EQ(button->getDefaultHeight(0), 14);
  }
  // Each glyph button's record names the push button as its base.
  EXPECT_TRUE(child->getCloseButton()->isMemberOf(&FXButton::classSlot));
  EXPECT_STREQ(child->getCloseButton()->getClassName(), "FXMDIDeleteButton");
  EXPECT_STREQ(child->getWindowButton()->getClassName(), "FXMDIWindowButton");
}

}  // namespace

}  // namespace VELMORA_TEST_FILE

namespace VELMORA_TEST_FILE {

namespace {

// The look, on the 32-bit screen where colours come back as they were set.
class MdiButtonLook : public mditest::MdiTest {
 protected:
  grtest::HeadlessMode screenMode() const override { return wintest::kScreen640x32; }
  // The button's inside as glyph-coloured or not, row by row.
  std::vector<std::string> glyphMap(const FXMDIGlyphButton* button, uint32_t glyph) {
    std::vector<std::string> rows;
    for (int32_t y = 1; y < button->getHeight() - 1; ++y) {
      std::string row;
      for (int32_t x = 1; x < button->getWidth() - 1; ++x)
        row += colourIn(button, x, y) == (glyph & 0xFFFFFF) ? '#' : '.';
      rows.push_back(row);
    }
    return rows;
  }
  static std::vector<std::string> shifted(const std::vector<std::string>& rows) {
    std::vector<std::string> moved(rows.size(), std::string(rows[0].size(), '.'));
    for (size_t y = 0; y + 1 < rows.size(); ++y)
      for (size_t x = 0; x + 1 < rows[y].size(); ++x) moved[y + 1][x + 1] = rows[y][x];
    return moved;
  }
};

TEST_F(MdiButtonLook, APressedCloseButtonIsSunkenWithItsCrossMovedByOnePixel) {
  FXMDIChild* child = frame(u"Pressed", 10, 10, 200, 150);
  showAll();
  auto* close = static_cast<FXMDIGlyphButton*>(static_cast<FXWindow*>(child->getCloseButton()));
  const uint32_t glyph = close->glyphColour();
  EXPECT_EQ(close->glyphX(), 4);
  EXPECT_EQ(close->glyphY(), 3);
  const std::vector<std::string> up = glyphMap(close, glyph);
  EXPECT_EQ(colourIn(close, 0, 0), close->getHiliteColor() & 0xFFFFFF);
  close->changeState(StateDown);
  paintExposes();
  EXPECT_EQ(colourIn(close, 0, 0), close->getShadowColor() & 0xFFFFFF);
  EXPECT_EQ(colourIn(close, close->getWidth() - 1, close->getHeight() - 1),
            close->getHiliteColor() & 0xFFFFFF);
  EXPECT_EQ(glyphMap(close, glyph), shifted(up));
  // The cross: two diagonals, three pixels thick, two at the ends.
  const int32_t x0 = 4;
  const int32_t y0 = 3;
  EXPECT_EQ(up[y0 - 1].substr(x0 - 1, 9), "##.....##");
  EXPECT_EQ(up[y0 + 3].substr(x0 - 1, 9), "...###...");
}

TEST_F(MdiButtonLook, ADisabledGlyphTakesTheShadowColour) {
  FXMDIChild* child = frame(u"Disabled", 10, 10, 200, 150);
  showAll();
  FXMDIGlyphButton* buttons[] = {child->getCloseButton(), child->getMaximizeButton(),
                                 child->getMinimizeButton()};
  for (FXMDIGlyphButton* button : buttons) {
    SCOPED_TRACE(button->getClassName());
    const int32_t x0 = button->glyphX();
    // Every glyph covers its bottom-left pixel.
    const int32_t y0 = button->glyphY() + 7;
    EXPECT_EQ(colourIn(button, x0, y0), button->getTextColor() & 0xFFFFFF);
    // Painted without an update walk, which would ask the frame and enable it again.
    button->disable();
    paintExposes();
    EXPECT_EQ(colourIn(button, x0, y0), button->getShadowColor() & 0xFFFFFF);
    EXPECT_EQ(button->glyphColour(), button->getShadowColor());
  }
}

}  // namespace

}  // namespace VELMORA_TEST_FILE

namespace VELMORA_TEST_FILE {

namespace {

class MdiWindowButton : public mditest::MdiTest {};

TEST_F(MdiWindowButton, TheFramesIconSizesTheButton) {
  FXMDIChild* child = frame(u"Icon", 10, 10, 200, 150);
  FXIcon icon(&application(), nullptr, 0, 0, 20, 12);
  child->setIcon(&icon);
  EXPECT_EQ(child->getIcon(), &icon);
  EXPECT_EQ(child->getWindowButton()->getDefaultWidth(), 20);
  EXPECT_EQ(child->getWindowButton()->getDefaultHeight(0), 12);
  child->setIcon(nullptr);
  EXPECT_EQ(child->getWindowButton()->getDefaultWidth(), 16);
  EXPECT_EQ(child->getWindowButton()->getDefaultHeight(0), 14);
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
