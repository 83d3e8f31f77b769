// The XP look of a slider: a horizontal one is drawn from the groove and head skins; a vertical
// one, and any inset one, keeps a sunken groove with the slider's own head and no tick marks.

#include "toolkit/controls/slider.h"
#include "toolkit/draw/image.h"
#include "toolkit/draw/paint_device.h"
#include "toolkit/draw/region.h"
#include "toolkit/draw/theme_xp.h"
#include "toolkit/draw/xp_skins.h"

namespace {

constexpr int32_t FillSolid = 0;
constexpr int32_t FillOpaqueStippled = 3;
constexpr int32_t HalftonePattern = 8;
// The band kept for each row of tick marks.
constexpr int32_t TickBand = 4;

// Head frames.
constexpr int32_t HeadNormal = 0;
constexpr int32_t HeadHover = 1;
constexpr int32_t HeadFocused = 2;
constexpr int32_t HeadDisabled = 3;

// Inside border and pads, less the tick bands on the slider's leading side.
FXRectangle innerOf(const FXSlider& slider) {
  const int32_t b = slider.getBorderWidth();
  FXRectangle inner =
      fxxprect(slider.getPadLeft() + b, slider.getPadTop() + b,
               slider.getWidth() - 2 * b - slider.getPadLeft() - slider.getPadRight(),
               slider.getHeight() - 2 * b - slider.getPadTop() - slider.getPadBottom());
  const uint32_t options = slider.getOptions();
  const bool vertical = (options & SliderVertical) != 0;
  int16_t& start = vertical ? inner.x : inner.y;
  int16_t& extent = vertical ? inner.w : inner.h;
  if (options & SliderTickMarksTop) {
    start = int16_t(start + TickBand);
    extent = int16_t(extent - TickBand);
  }
  if (options & SliderTickMarksBottom) extent = int16_t(extent - TickBand);
  return inner;
}

// The bands between the border and the inner rectangle, in the back colour.
void fillPadBands(FXPaintDevice& dc, FXSlider& slider, const FXRectangle& inner) {
  const int32_t b = slider.getBorderWidth();
  const int32_t w = slider.getWidth();
  const int32_t h = slider.getHeight();
  dc.setForeColor(slider.getBackColor().getColor());
  dc.paintRect(b, b, w - 2 * b, inner.y - b);
  dc.paintRect(b, inner.y + inner.h, w - 2 * b, h - b - inner.y - inner.h);
  dc.paintRect(b, inner.y, inner.x - b, inner.h);
  dc.paintRect(inner.x + inner.w, inner.y, w - b - inner.x - inner.w, inner.h);
}

void paintInset(FXPaintDevice& dc, FXSlider& slider, const FXRectangle& inner) {
  slider.drawThickSunkenBorder(&dc, inner.x, inner.y, inner.w, inner.h);
  dc.setStipple(HalftonePattern, 0, 0);
  dc.setFillMode(FillOpaqueStippled);
  dc.setForeColor(slider.getSlotColor());
  dc.setBackColor(slider.getBaseColor());
  dc.paintRect(inner.x + 2, inner.y + 2, inner.w - 4, inner.h - 4);
  dc.setFillMode(FillSolid);
  if (!slider.isEnabled()) return;
  const int32_t head = slider.getHeadPosition();
  const int32_t size = slider.getHeadSize();
  if (slider.getOptions() & SliderVertical)
    slider.drawSliderHead(&dc, inner.x + 2, head, inner.w - 4, size);
  else
    slider.drawSliderHead(&dc, head, inner.y + 2, size, inner.h - 4);
}

// A vertical groove, placed beside the arrow the head points with. What groove and head leave of
// the inner rectangle is filled first: nothing else would paint it.
void paintVerticalGroove(FXPaintDevice& dc, FXSlider& slider, const FXRectangle& inner) {
  dc.setForeColor(slider.getBackColor().getColor());
  dc.paintRect(inner.x, inner.y, inner.w, inner.h);
  const int32_t t = slider.getSlotSize();
  const uint32_t options = slider.getOptions();
  int32_t g = inner.x + (inner.w - t) / 2;
  if (options & SliderArrowLeft)
    g = inner.x + (inner.w - t - 6) / 2 + 6;
  else if (options & SliderArrowRight)
    g = inner.x + (inner.w - t - 6) / 2;
  slider.drawThickSunkenBorder(&dc, g, inner.y, t, inner.h);
  dc.setForeColor(slider.getSlotColor());
  dc.paintRect(g + 2, inner.y + 2, t - 4, inner.h - 4);
  if (slider.isEnabled())
    slider.drawSliderHead(&dc, inner.x, slider.getHeadPosition(), inner.w, slider.getHeadSize());
}

int32_t headFrame(const FXSlider& slider) {
  if (!slider.isEnabled()) return HeadDisabled;
  if (slider.underCursor()) return HeadHover;
  if (slider.hasFocus()) return HeadFocused;
  return HeadNormal;
}

}  // namespace

bool FXThemeXP::paintSlider(FXPaintDevice* dc, const FXRectangle& dirty, FXSlider* slider) {
  const int32_t w = slider->getWidth();
  const int32_t h = slider->getHeight();
  const int32_t b = slider->getBorderWidth();
  const uint32_t options = slider->getOptions();
  const int32_t headSkin = (options & SliderArrowUp) ? XPSkinSliderHeadUp : XPSkinSliderHeadDown;
  const FXImage* groove = skin(XPSkinSliderGroove);
  const FXImage* head = skin(headSkin);
  const bool skinned = (options & (SliderVertical | SliderInside)) == 0;
  if (skinned && (groove == nullptr || head == nullptr)) return false;
  slider->drawBorderByStyle(dc, 0, 0, w, h);
  const FXRectangle inner = innerOf(*slider);
  if (!skinned) {
    fillPadBands(*dc, *slider, inner);
    if (options & SliderInside)
      paintInset(*dc, *slider, inner);
    else
      paintVerticalGroove(*dc, *slider, inner);
    return true;
  }
  // What groove and head leave is filled last, clipped to what they did not cover.
  const FXRectangle room = fxxprect(b, b, w - 2 * b, h - 2 * b);
  FXRegion rest = FXRegion::fromRectangle(room);
  dc->setBackColor(slider->getBackColor().getColor());
  dc->clipToRegion(rest);
  const FXRectangle slot = fxxprect(b, (h - 2 * b - 7) / 2, w - 2 * b, slider->getSlotSize());
  drawSkin(dc, slot, groove, fxxprect(0, 0, 7, 7), SkinNine);
  rest -= FXRegion::fromRectangle(slot);
  const FXRectangle face =
      fxxprect(slider->getHeadPosition(), inner.y, slider->getHeadSize(), inner.h);
  drawSkin(dc, face, head, fxxpskinframe(head, headFrame(*slider), fxxpskininfo(headSkin).frames),
           SkinNine);
  rest -= FXRegion::fromRectangle(face);
  dc->clipToRegion(rest);
  dc->setForeColor(slider->getBackColor().getColor());
  dc->paintRect(room.x, room.y, room.w, room.h);
  dc->clipToRect(dirty);
  const int32_t tickTop = slider->getPadTop() + b;
  if (options & SliderTickMarksTop) slider->drawTicks(dc, inner.x, tickTop, inner.w, inner.h);
  if (options & SliderTickMarksBottom) slider->drawTicks(dc, inner.x, tickTop, inner.w, inner.h);
  return true;
}
