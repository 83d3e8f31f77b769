// The XP look of the scroll bars, the root background with the logo, the drag corner, the menu
// buttons and the menu bar's titles.

#include <algorithm>
#include <memory>
#include <optional>

#include "toolkit/draw/font.h"
#include "toolkit/draw/icon.h"
#include "toolkit/draw/image.h"
#include "toolkit/draw/paint_device.h"
#include "toolkit/draw/region.h"
#include "toolkit/draw/theme_xp.h"
#include "toolkit/draw/visual.h"
#include "toolkit/layout/scrollbar.h"
#include "toolkit/menus/menu_button.h"
#include "toolkit/menus/menu_title.h"
#include "toolkit/windows/drag_corner.h"
#include "toolkit/windows/root_mdi_client.h"

namespace {

constexpr int32_t GlyphSkin = 9;
constexpr int32_t GlyphFrames = 16;
constexpr int32_t XPGlyphSize = 10;
constexpr int32_t ArrowSkin = 10;
constexpr int32_t ArrowFrames = 16;
constexpr int32_t VerticalTroughSkin = 11;
constexpr int32_t HorizontalTroughSkin = 12;
constexpr int32_t VerticalThumbSkin = 13;
constexpr int32_t HorizontalThumbSkin = 14;
constexpr int32_t VerticalGripSkin = 15;
constexpr int32_t HorizontalGripSkin = 16;
constexpr int32_t BarFrames = 4;
constexpr int32_t ThumbGripSize = 8;
constexpr int32_t GripSkin = 26;
constexpr int32_t GripWidth = 16;
constexpr int32_t GripHeight = 17;
constexpr int32_t MenuButtonSkin = 27;
constexpr int32_t LogoMargin = 10;
constexpr uint32_t TitleHighlight = 0xffeed2c1u;
constexpr uint32_t TitleOutline = 0xffc56a31u;
constexpr uint32_t TitleTextHighlighted = 0xff000000u;
constexpr uint8_t OpaqueCopy[4] = {0, 1, 1, 255};

bool shallow(const FXPaintDevice& dc) {
  return dc.getVisual() != nullptr && dc.getVisual()->getDepth() <= 16;
}

// A scroll bar's parts along its length (a) and across it (c), for either orientation.
// A thumb move repaints only a strip of the bar: parts outside the clip are passed over before
// their skin is looked up.
struct BarPainter {
  FXPaintDevice& dc;
  // Composed copies for a true-colour device; none through the shallow displays' image.
  XPBarSkins* skins;
  bool horizontal;
  int32_t frame[5];  // by part: forward, backward, after, before, thumb
  FXRectangle clip;

  FXRectangle place(int32_t a, int32_t c, int32_t along, int32_t across) const {
    return horizontal ? FXRectangle(a, c, along, across) : FXRectangle(c, a, across, along);
  }
  bool reaches(const FXRectangle& where) const {
    return !FXRectangle::intersectionOf(clip, where).empty();
  }
  void skin(int32_t index, int32_t frames, int32_t state, const FXRectangle& where) {
    if (!reaches(where)) return;
    const FXImage* strip = FXThemeXP::skin(index);
    if (strip == nullptr) return;
    if (skins != nullptr)
      skins->draw(dc, where, strip, state, frames, horizontal);
    else
      FXThemeXP::drawSkinFrame(&dc, where, strip, state, frames, SkinNine);
  }
  // The glyph's frame, `shown` pixels of it along the bar, kept at its start or its end.
  void glyph(int32_t first, int32_t state, int32_t a, int32_t c, int32_t shown, bool keepEnd) {
    const FXImage* glyphs = FXThemeXP::skin(GlyphSkin);
    if (glyphs == nullptr || shown <= 0) return;
    const int32_t skip = keepEnd ? XPGlyphSize - shown : 0;
    const int32_t sy = (first + state) * (glyphs->getHeight() / GlyphFrames);
    const FXRectangle where = place(a, c, shown, XPGlyphSize);
    if (!reaches(where)) return;
    if (horizontal)
      dc.drawImage(where, glyphs, skip, sy);
    else
      dc.drawImage(where, glyphs, 0, sy + skip);
  }
};

// 3 disabled, 2 pressed, 1 under the pointer or in an active parent, else 0.
int32_t partFrame(FXScrollbar* bar, uint8_t bit) {
  if (!bar->isEnabled()) return 3;
  if (bar->getMode() & bit) return 2;
  const FXWindow* parent = bar->getParent();
  return (bar->underCursor() || (parent != nullptr && parent->isActive())) ? 1 : 0;
}

void paintXPScrollbar(FXPaintDevice& dc, XPBarSkins* skins, FXScrollbar* bar) {
  const bool horizontal = bar->isHorizontal();
  const int32_t length = horizontal ? bar->getWidth() : bar->getHeight();
  const int32_t across = horizontal ? bar->getHeight() : bar->getWidth();
  const int32_t pos = bar->getThumbPosition();
  const int32_t size = bar->getThumbSize();
  BarPainter painter{
      dc,
      skins,
      horizontal,
      {partFrame(bar, FXScrollbar::PressForwardArrow), partFrame(bar, FXScrollbar::PressBackArrow),
       partFrame(bar, FXScrollbar::PressTroughAfter),
       partFrame(bar, FXScrollbar::PressTroughBefore), partFrame(bar, FXScrollbar::PressThumb)},
      {}};
  dc.clipBounds(painter.clip);
  if (size < length - 2 * across) {
    const int32_t trough = horizontal ? HorizontalTroughSkin : VerticalTroughSkin;
    painter.skin(trough, BarFrames, painter.frame[2],
                 painter.place(pos + size, 0, length - across - pos - size, across));
    painter.skin(trough, BarFrames, painter.frame[3],
                 painter.place(across, 0, pos - across, across));
    painter.skin(horizontal ? HorizontalThumbSkin : VerticalThumbSkin, BarFrames, painter.frame[4],
                 painter.place(pos, 0, size, across));
    const int32_t grip = std::min(ThumbGripSize, size / 2);
    painter.skin(
        horizontal ? HorizontalGripSkin : VerticalGripSkin, BarFrames, painter.frame[4],
        painter.place(pos + (size - grip) / 2, (across - ThumbGripSize) / 2, grip, ThumbGripSize));
  }
  const int32_t t = std::min(across, length / 2);
  painter.skin(ArrowSkin, ArrowFrames, painter.frame[0], painter.place(length - t, 0, t, across));
  painter.skin(ArrowSkin, ArrowFrames, painter.frame[1], painter.place(0, 0, t, across));
  const int32_t shown = std::min(XPGlyphSize, t);
  const int32_t c = (across - XPGlyphSize) / 2;
  // Left or up glyphs (frames 8 or 0) in the backward button, right or down in the forward one.
  painter.glyph(horizontal ? 8 : 0, painter.frame[1], (t - shown) / 2, c, shown, false);
  painter.glyph(horizontal ? 12 : 4, painter.frame[0], length - t + (t - shown) / 2, c, shown,
                true);
}

}  // namespace

namespace {

// Whether the troughs and the thumb, each drawn whole, cover the device's clip: a thumb step
// repaints only such a strip, and the back colour under them would never show.
bool partsCoverClip(FXPaintDevice& dc, FXScrollbar* bar) {
  const bool horizontal = bar->isHorizontal();
  const int32_t length = horizontal ? bar->getWidth() : bar->getHeight();
  const int32_t across = horizontal ? bar->getHeight() : bar->getWidth();
  const int32_t pos = bar->getThumbPosition();
  const int32_t size = bar->getThumbSize();
  if (size >= length - 2 * across) return false;
  FXRectangle clip;
  dc.clipBounds(clip);
  const int32_t first = horizontal ? clip.x : clip.y;
  const int32_t end = first + (horizontal ? clip.w : clip.h);
  const int32_t side = horizontal ? clip.y : clip.x;
  const int32_t sideEnd = side + (horizontal ? clip.h : clip.w);
  if (first >= end || first < across || end > length - across || side < 0 || sideEnd > across)
    return false;
  const int32_t trough = horizontal ? HorizontalTroughSkin : VerticalTroughSkin;
  const int32_t thumb = horizontal ? HorizontalThumbSkin : VerticalThumbSkin;
  const struct {
    int32_t skin, start, along;
  } parts[] = {{trough, across, pos - across},
               {thumb, pos, size},
               {trough, pos + size, length - across - pos - size}};
  for (const auto& part : parts) {
    if (part.start >= end || part.start + part.along <= first) continue;
    const FXImage* strip = FXThemeXP::skin(part.skin);
    const FXRectangle where = horizontal ? FXRectangle(part.start, 0, part.along, across)
                                         : FXRectangle(0, part.start, across, part.along);
    if (strip == nullptr || !XPBarSkins::drawsWhole(strip, BarFrames, horizontal, where))
      return false;
  }
  return true;
}

}  // namespace

bool FXThemeXP::paintScrollbar(FXPaintDevice* dc, FXScrollbar* bar) {
  const int32_t w = bar->getWidth();
  const int32_t h = bar->getHeight();
  if (w <= 0 || h <= 0) return true;
  const uint32_t back = bar->getBackColor().getColor();
  // Shallow displays get the bar through a true-colour image, dithered once on the way down.
  if (!shallow(*dc)) {
    dc->setForeColor(back);
    dc->setBackColor(back);
    if (!partsCoverClip(*dc, bar)) dc->paintRect(0, 0, w, h);
    paintXPScrollbar(*dc, &barSkins, bar);
    return true;
  }
  FXImage image(dc->application(), nullptr, ImageAlpha | ImageOwned, w, h);
  image.create();
  {
    auto offScreen = FXPaintDevice::forDrawable(&image);
    offScreen->setForeColor(back);
    offScreen->setBackColor(back);
    offScreen->paintRect(0, 0, w, h);
    paintXPScrollbar(*offScreen, nullptr, bar);
  }
  FXRectangle bounds;
  dc->clipBounds(bounds);
  dc->drawImageBlended(bounds, &image, bounds.x, bounds.y, OpaqueCopy);
  return true;
}

bool FXThemeXP::paintRootBackground(FXPaintDevice* dc, FXRootMDIClient* client) {
  const uint32_t back = client->getBackColor().getColor();
  dc->setBackColor(back);
  const FXImage* logo = skin(SkinLogo);
  FXRectangle logoArea;
  if (logo != nullptr) {
    logoArea = FXRectangle(client->getWidth() - logo->getWidth() - LogoMargin,
                           client->getHeight() - logo->getHeight() - LogoMargin, logo->getWidth(),
                           logo->getHeight());
    dc->drawImage(logo, logoArea.x, logoArea.y);
  }
  FXRectangle bounds;
  dc->clipBounds(bounds);
  dc->clipToRegion(FXRegion::fromRectangle(bounds) - FXRegion::fromRectangle(logoArea));
  dc->setForeColor(back);
  dc->paintRect(bounds.x, bounds.y, bounds.w, bounds.h);
  dc->resetClip();
  return true;
}

bool FXThemeXP::paintDragCorner(FXPaintDevice* dc, FXDragCorner* corner) {
  auto* grip = static_cast<FXIcon*>(skin(GripSkin));
  if (grip == nullptr) return false;
  const int32_t w = corner->getWidth();
  const int32_t h = corner->getHeight();
  const FXRectangle g((w - GripWidth) / 2, (h - GripHeight) / 2, GripWidth, GripHeight);
  const bool windowless = (corner->getFlags() & FXWindow::FlagWindowless) != 0;
  const uint32_t options = grip->getOptions();
  FXRegion saved;
  if (windowless) {
    if (options & ImageOverBackground) grip->setOptions(options & ~ImageOverBackground);
  } else {
    dc->clipRegion(saved);
    // Its transparent pixels take the background colour.
    if (!(options & ImageOverBackground)) grip->setOptions(options | ImageOverBackground);
  }
  const uint32_t back = corner->getBackColor().getColor();
  dc->setBackColor(back);
  dc->clipToRect(g);
  dc->drawIcon(grip, g.x, g.y);
  if (!windowless) {
    dc->clipToRegion(saved - FXRegion::fromRectangle(g));
    dc->setForeColor(back);
    dc->paintRect(0, 0, w, h);
  }
  return true;
}

bool FXThemeXP::paintMenuButton(FXPaintDevice* dc, FXMenuButton* button) {
  const FXImage* face = skin(MenuButtonSkin);
  const FXImage* glyphs = skin(GlyphSkin);
  if (face == nullptr || glyphs == nullptr) return false;
  int32_t state = 3;
  if (button->getState() != 0)
    state = 2;
  else if (button->isEnabled())
    state = button->underCursor() ? 1 : 0;
  const int32_t w = button->getWidth();
  const int32_t h = button->getHeight();
  drawSkinFrame(dc, FXRectangle(0, 0, w, h), face, state, BarFrames, SkinNine);
  const int32_t glyphHeight = glyphs->getHeight() / GlyphFrames;
  dc->drawImage(
      FXRectangle((w - XPGlyphSize) / 2, (h - XPGlyphSize + 1) / 2, XPGlyphSize, XPGlyphSize),
      glyphs, 0, (state + 4) * glyphHeight);
  return true;
}

namespace {

// The title's text at (x, y) with the hot key underlined one pixel below the baseline.
void titleText(FXPaintDevice* dc, FXMenuTitle* title, int32_t x, int32_t y) {
  const FXUnicodeString& text = title->getText();
  FXFont* font = title->getFont();
  dc->drawString(x, y, text.array(), uint32_t(text.length()));
  const int32_t offset = title->getHotKeyOffset();
  if (offset < 0 || offset >= text.length()) return;
  const int32_t before = font->getTextWidth(text.array(), offset);
  const int32_t wide = font->getTextWidth(text.array() + offset, 1);
  dc->paintRect(x + before, y + 1, wide, 1);
}

}  // namespace

bool FXThemeXP::paintMenuTitle(FXPaintDevice* dc, FXMenuTitle* title) {
  FXFont* font = title->getFont();
  dc->setTextFont(font);
  const int32_t w = title->getWidth();
  const int32_t h = title->getHeight();
  const bool enabled = title->isEnabled();
  const bool highlighted = enabled && title->isActive();
  const bool windowless = (title->getFlags() & FXWindow::FlagWindowless) != 0;
  const uint32_t back = title->getBackColor().getColor();
  if (highlighted) {
    dc->setForeColor(TitleHighlight);
    dc->paintRect(1, 1, w - 2, h - 2);
    dc->setForeColor(TitleOutline);
    dc->strokeRect(0, 0, w - 1, h - 1);
  } else if (!enabled || !windowless) {
    dc->setForeColor(back);
    dc->paintRect(0, 0, w, h);
  }
  int32_t x = 6;
  if (FXIcon* icon = title->getIcon()) {
    const int32_t iy = (h - icon->getFrameHeight()) / 2;
    if (enabled)
      dc->drawIcon(icon, 6, iy);
    else
      dc->drawIconSunken(icon, 6, iy);
    x = icon->getWidth() + 11;
  }
  if (title->getText().empty()) return true;
  const int32_t y = font->getFontAscent() + (h - font->getFontHeight()) / 2;
  if (enabled) {
    dc->setForeColor(highlighted ? TitleTextHighlighted : title->getTextColor());
    titleText(dc, title, x, y);
  } else {
    dc->setForeColor(title->getHiliteColor());
    titleText(dc, title, x + 1, y + 1);
    dc->setForeColor(TitleHighlight);
    titleText(dc, title, x, y);
  }
  return true;
}
