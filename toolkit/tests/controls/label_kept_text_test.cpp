// A label's one-line text drawn from its kept stencil against the same runs drawn glyph by glyph,
// through changes between paints that the kept copy must follow: the text, the cut and its dots,
// the font (an emboldened one is drawn glyph by glyph), the disabled etch.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/controls/label.h"
#include "toolkit/draw/font.h"
#include "toolkit/draw/paint_device.h"
#include "toolkit/tests/controls/controls_fixture.h"
#include "toolkit/tests/controls/value_pixels.h"

namespace VELMORA_TEST_FILE {

namespace {

constexpr int32_t kWidth = 70;
constexpr int32_t kHeight = 24;
constexpr char16_t kDots[] = u"...";

FXUnicodeString text(const std::u16string& units) {
  return FXUnicodeString::fromUtf16(units.c_str());
}

// Paints what an enabled label with the same text, places and colours shows, each run through
// the device's text call: the back colour, the shown units, then the dots where the label puts
// them. `hilite` adds the disabled label's first, shifted pass.
class GlyphByGlyph : public FXWindow {
 public:
  GlyphByGlyph(FXComposite* parent, const FXLabel* shown, int32_t y)
      : FXWindow(parent, 0, 0, y, kWidth, kHeight), label(shown) {}
  void paint(FXPaintDevice* device, const FXRectangle& rectangle) override {
    device->setForeColor(label->getBackColor().getColor());
    device->paintRect(rectangle.x, rectangle.y, rectangle.w, rectangle.h);
    // An empty label keeps its last measures but draws no text.
    if (label->getText().empty()) return;
    FXFont* font = label->getFont();
    device->setTextFont(font);
    if (!label->isEnabled()) {
      device->setForeColor(label->getHiliteColor());
      drawRuns(device, font, 1);
      device->setForeColor(label->getShadowColor());
    } else {
      device->setForeColor(label->getTextColor());
    }
    drawRuns(device, font, 0);
  }

 private:
  void drawRuns(FXPaintDevice* device, const FXFont* font, int32_t shift) {
    const int32_t x = label->getTextX() + shift;
    const int32_t baseline = label->getTextY() + shift + font->getFontAscent();
    device->drawString(x, baseline, label->getText().array(), uint32_t(label->getShownLength()));
    if (!(label->getLabelState() & LabelEllipsisShown)) return;
    const int32_t dots = font->getTextWidth(kDots, 3);
    device->drawString(x + label->getTextWidth() - dots, baseline, kDots, 3);
  }
  const FXLabel* label;
};

class KeptTextTest : public controlstest::PixelReading<controlstest::ControlTest> {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    reopenWithShippedFont();
  }
  void TearDown() override {
    bold.reset();
    ControlTest::TearDown();
  }
  // The label's pixels against the glyph-by-glyph picture, after both are repainted.
  ::testing::AssertionResult drawsAsGlyphByGlyph(FXLabel* shown, GlyphByGlyph* expected) {
    shown->update();
    expected->update();
    walk();
    if (pixels(shown) == pixels(expected)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the label's pixels differ";
  }
  std::unique_ptr<FXFontDevice> bold;
};

TEST_F(KeptTextTest, OneLineTextFollowsEachChangeBetweenPaints) {
  FXLabel* shown =
      new FXLabel(top, text(u"Label 12"), nullptr, JustifyLeft, 0, 0, kWidth, kHeight, 2, 2, 2, 2);
  shown->setLabelStyle(LabelCut | LabelEllipsis);
  auto* expected = new GlyphByGlyph(top, shown, 40);
  showShell();
  bold.reset(
      FXFontDevice::forFace(&application(), shown->getFont()->getName(), 9, 700, 1, 0, 0, 0));
  bold->create();
  struct Step {
    const char* why;
    std::u16string units;
    bool boldFont;
    bool enabled;
  };
  const Step steps[] = {
      {"fits", u"Label 12", false, true},
      {"same length, other units", u"Label 13", false, true},
      {"cut, with dots", u"A label far too wide for its room", false, true},
      {"cut elsewhere", u"Another label far too wide", false, true},
      {"back to whole", u"Ok", false, true},
      {"no glyph for some units", u"\u4e2d\u6587 ab", false, true},
      {"emboldened font", u"Bold and cut far too wide", true, true},
      {"back to the regular font", u"Bold and cut far too wide", false, true},
      {"disabled etch", u"Etched and cut too wide", false, false},
      {"empty", u"", false, true},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.why);
    shown->setText(text(step.units));
    shown->setFont(step.boldFont ? bold.get() : application().getFont(0));
    if (step.enabled)
      shown->enable();
    else
      shown->disable();
    EXPECT_TRUE(drawsAsGlyphByGlyph(shown, expected));
  }
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
