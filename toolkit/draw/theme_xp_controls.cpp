// The XP look of the check and radio buttons and of the text-field, combo-box and spinner
// outlines. The other controls' hooks are in theme_xp_controls_*.cpp.

#include "toolkit/controls/label.h"
#include "toolkit/draw/image.h"
#include "toolkit/draw/paint_device.h"
#include "toolkit/draw/rectangle.h"
#include "toolkit/draw/region.h"
#include "toolkit/draw/theme_xp.h"
#include "toolkit/draw/xp_skins.h"
#include "toolkit/layout/frame.h"

namespace {

// The outline of text fields, combo boxes and spinners.
constexpr uint32_t OutlineColour = 0xffb99d7fu;

bool overlaps(const FXRectangle& a, const FXRectangle& b) {
  return !FXRectangle::intersectionOf(a, b).empty();
}

// Frame of a mark strip: 0 normal, 1 under the pointer, 2 pressed, 3 disabled, +4 when set; a
// pressed button shows its pressed frame wherever the pointer is.
int32_t markFrame(const FXWindow& button, bool set) {
  const int32_t setOffset = set ? 4 : 0;
  if (button.getFlags() & FXWindow::FlagPressed) return 2 + setOffset;
  if (!button.isEnabled()) return 3 + setOffset;
  return (button.underCursor() ? 1 : 0) + setOffset;
}

// The caption: one pass in the text colour, or etched when disabled.
void drawMarkCaption(FXPaintDevice& dc, FXLabel& button, const FXRectangle& bounds,
                     bool windowless) {
  const FXRectangle text =
      fxxprect(button.getTextX(), button.getTextY(), button.getTextWidth(), button.getTextHeight());
  dc.setTextFont(button.getFont());
  if (button.isEnabled()) {
    dc.setForeColor(button.getTextColor());
    button.drawLabel(&dc, bounds, windowless);
    return;
  }
  // One pixel right and down: the origin moves instead of the label's laid-out place.
  dc.setForeColor(button.getHiliteColor());
  dc.moveOrigin(1, 1);
  button.drawLabel(&dc, fxxprect(bounds.x - 1, bounds.y - 1, bounds.w, bounds.h), windowless);
  dc.moveOrigin(-1, -1);
  if (!windowless) {
    dc.setForeColor(button.getBackColor().getColor());
    dc.paintRect(text.x, text.y, text.w, 1);
    dc.paintRect(text.x, text.y, 1, text.h);
  }
  dc.setForeColor(button.getShadowColor());
  button.drawLabel(&dc, bounds, true);
}

void drawMarkFocus(FXPaintDevice& dc, FXLabel& button, const FXRectangle& box,
                   const FXRectangle& bounds) {
  const FXRectangle around = button.getText().empty()
                                 ? fxxprect(box.x - 2, box.y - 2, box.w + 4, box.h + 4)
                                 : fxxprect(button.getTextX() - 1, button.getTextY() - 1,
                                            button.getTextWidth() + 2, button.getTextHeight() + 2);
  if (!overlaps(around, bounds)) return;
  dc.clipToRect(bounds);
  button.drawFocusBorder(&dc, around.x, around.y, around.w, around.h);
  dc.resetClip();
}

}  // namespace

bool FXThemeXP::markBoxSize(int32_t& size, int32_t flag) {
  size = fxxpskininfo(flag == 0 ? XPSkinRadio : XPSkinCheck).width;
  return true;
}

bool FXThemeXP::paintMark(FXPaintDevice* dc, FXWindow* window, int32_t check, int32_t state) {
  auto* button = dynamic_cast<FXLabel*>(window);
  const FXImage* strip = skin(check != 0 ? XPSkinCheck : XPSkinRadio);
  if (button == nullptr || strip == nullptr) return false;
  FXRectangle bounds;
  dc->clipBounds(bounds);
  FXRegion rest = FXRegion::fromRectangle(bounds);
  const uint32_t back = button->getBackColor().getColor();
  dc->setBackColor(back);
  const bool windowless = (button->getFlags() & FXWindow::FlagWindowless) != 0;

  // The box composites through the skin's own alpha plane: over what lies below a windowless
  // button, over the back colour in a button's own window.
  int32_t size = 0;
  markBoxSize(size, check);
  const FXRectangle box = fxxprect(button->getIconX(), button->getIconY(), size, size);
  const int32_t frames = fxxpskininfo(check != 0 ? XPSkinCheck : XPSkinRadio).frames;
  const FXRectangle source = fxxpskinframe(strip, markFrame(*button, state != 0), frames);
  const uint8_t blend[4] = {uint8_t(windowless ? 1 : 0), 0, 0, 255};
  dc->drawImageBlended(box, strip, source.x, source.y, blend);
  rest -= FXRegion::fromRectangle(box);

  if (!button->getText().empty()) {
    drawMarkCaption(*dc, *button, bounds, windowless);
    rest -= FXRegion::fromRect(button->getTextX(), button->getTextY(), button->getTextWidth(),
                               button->getTextHeight());
  }
  if (!windowless) {
    dc->clipToRegion(rest);
    dc->setForeColor(back);
    dc->paintRect(bounds.x, bounds.y, bounds.w, bounds.h);
    dc->resetClip();
  }
  if (button->isEnabled() && button->hasFocus()) drawMarkFocus(*dc, *button, box, bounds);
  button->drawBorderByStyle(dc, 0, 0, button->getWidth(), button->getHeight());
  return true;
}

bool FXThemeXP::paintTextFieldFrame(FXPaintDevice* dc, const FXRectangle& area) {
  dc->setForeColor(OutlineColour);
  dc->strokeRect(area.x, area.y, area.w - 1, area.h - 1);
  return true;
}

bool FXThemeXP::paintComboFrame(FXPaintDevice* dc, FXWindow* window) {
  const auto* frame = dynamic_cast<const FXFrame*>(window);
  const bool enabled = window->isEnabled();
  const int32_t w = window->getWidth();
  const int32_t h = window->getHeight();
  const uint32_t back = window->getBackColor().getColor();
  dc->setForeColor(enabled || frame == nullptr ? OutlineColour : frame->getShadowColor());
  dc->strokeRect(0, 0, w - 1, h - 1);
  dc->setForeColor(enabled || frame == nullptr ? back : frame->getBaseColor());
  dc->paintRect(1, 1, w - 3, h - 3);
  return true;
}
