// The group box: what a title adds to the sizes and where the frame starts, the widened
// one-pixel styles and the exclusivity of radio children.

#include "toolkit/layout/group_box.h"

#include <gtest/gtest.h>

#include <vector>

#include "toolkit/draw/font.h"
#include "toolkit/tests/layout/layout_fixture.h"

namespace VELMORA_TEST_FILE {

namespace {

using layouttest::SizedChild;

// Reports its check to the parent as a radio button does and counts the unchecks it is sent.
class RadioProbe : public FXWindow {
 public:
  explicit RadioProbe(FXWindow* parent) : FXWindow(parent, 0, 0, 0, 10, 10) { show(); }
  int32_t check() { return getParent()->handle(this, fxsel(MsgRadioChecked, 0), nullptr); }
  int32_t handleUnmapped(FXObject* sender, uint32_t selector, void* data) override {
    if (fxseltype(selector) == MsgUncheckRadio) ++unchecks;
    return FXWindow::handleUnmapped(sender, selector, data);
  }
  int unchecks = 0;
};

class GroupBoxTest : public wintest::WindowTest {
 protected:
  void SetUp() override { open(wintest::kScreen640x32); }

  FXGroupBox* box(FXComposite* parent, const char16_t* title, uint32_t options) {
    return new FXGroupBox(parent, FXUnicodeString::fromUtf16(title), options, 0, 0, 120, 60, 2, 3,
                          4, 5, 1, 1);
  }
};

TEST_F(GroupBoxTest, EmptyTitleAddsNothingAndTheFrameStartsAtTheTop) {
  auto* top = topLevel(10, 10, 300, 200);
  FXGroupBox* untitled = box(top, u"", FrameEtched);
  auto* packer = new FXPacker(top, FrameEtched, 0, 70, 120, 60, 2, 3, 4, 5, 1, 1);
  for (FXComposite* parent :
       {static_cast<FXComposite*>(untitled), static_cast<FXComposite*>(packer)})
    new SizedChild(parent, 0, 30, 20);
  FXGroupBox* titled = box(top, u"Source", FrameEtched);
  titled->move(150, 0);
  top->show();
  top->create();
  EXPECT_EQ(untitled->getDefaultWidth(), packer->getDefaultWidth());
  EXPECT_EQ(untitled->getDefaultHeight(100), packer->getDefaultHeight(100));

  walk();
  const uint32_t shadow = untitled->getShadowColor() & 0xffffff;
  const uint32_t back = untitled->getBackColor().getColor() & 0xffffff;
  ASSERT_NE(shadow, back);
  EXPECT_EQ(screenColour(10 + 2, 10 + 0), shadow);
  // With a title the frame line moves down to the middle of the caption's ascent.
  const int32_t frameTop = titled->getFont()->getFontAscent() / 2 + 2;
  EXPECT_EQ(screenColour(10 + 150 + 2, 10 + 0), back);
  EXPECT_EQ(screenColour(10 + 150 + 2, 10 + frameTop), shadow);
}

TEST_F(GroupBoxTest, OnePixelStylesAreDrawnTwoWideInTheShadowColour) {
  auto* top = topLevel(0, 0, 300, 200);
  const struct {
    uint32_t style;
    int32_t border;
  } cases[] = {{0, 0},           {FrameInset, 2},      {FrameOutset, 2}, {FrameOutline, 2},
               {FrameEtched, 2}, {FrameDoubleInset, 2}};
  for (const auto& c : cases) {
    FXGroupBox* made = box(top, u"", c.style);
    EXPECT_EQ(made->getBorderWidth(), c.border) << c.style;
    EXPECT_EQ(made->getDefaultWidth(), 2 + 3 + 2 * c.border) << c.style;
  }
  EXPECT_EQ(box(top, u"", FrameInset)->getBorderColor(), application().getColor(3).getColor());
}

TEST_F(GroupBoxTest, WideTitleSetsTheDefaultWidth) {
  auto* top = topLevel(0, 0, 300, 200);
  FXGroupBox* titled = box(top, u"Destination disk and partition", FrameEtched);
  new SizedChild(titled, 0, 10, 10);
  top->create();
  FXFont* font = titled->getFont();
  const int32_t titleWidth = font->getTextWidth(titled->getTitle());
  ASSERT_GT(titleWidth, 10 + 2 + 3 + 4);
  EXPECT_EQ(titled->getDefaultWidth(), titleWidth + 16);
  EXPECT_EQ(titled->getDefaultHeight(100), 4 + 5 + 10 + 4 + font->getFontHeight() + 4);
}

TEST_F(GroupBoxTest, CheckedRadioUnchecksTheOthersOnly) {
  FXGroupBox* group = box(topLevel(0, 0, 300, 200), u"Mode", 0);
  std::vector<RadioProbe*> radios;
  for (int i = 0; i < 3; ++i) radios.push_back(new RadioProbe(group));
  EXPECT_EQ(radios[1]->check(), 1);
  EXPECT_EQ(radios[0]->unchecks, 1);
  EXPECT_EQ(radios[1]->unchecks, 0);
  EXPECT_EQ(radios[2]->unchecks, 1);
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
