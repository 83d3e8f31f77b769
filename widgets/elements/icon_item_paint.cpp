// Drawing an icon item: the off-screen picture behind a selected or hot item, its cells, the
// check-box frames and the focus marks.
#include <algorithm>

#include "toolkit/draw/font.h"
#include "toolkit/draw/icon.h"
#include "toolkit/draw/image.h"
#include "toolkit/draw/paint_device.h"
#include "toolkit/draw/rectangle.h"
#include "toolkit/draw/region.h"
#include "toolkit/draw/theme_xp.h"
#include "widgets/elements/icon_item.h"

namespace {

// The skin's corners are kept and its edges and centre stretched.
constexpr uint32_t kSkinMargins = 63;

FXRegion& clipTo(FXRegion& region, const FXVRect& rect) {
  return region.intersectRect(rect.x, rect.y, rect.w, rect.h);
}

FXRectangle rectangleOf(const FXVRect& rect) {
  return FXRectangle(int16_t(rect.x), int16_t(rect.y), int16_t(rect.w), int16_t(rect.h));
}

bool rectsMeet(const FXVRect& a, const FXVRect& b) { return !fxvintersection(a, b).empty(); }

FXVRect grownBy(const FXVRect& rect, int32_t by) {
  return {rect.x - by, rect.y - by, rect.w + 2 * by, rect.h + 2 * by};
}

// The item's state as the list reports it, asked once per paint.
struct ItemLook {
  const FXVIconListHost& host;
  int32_t mode;
  bool selected;
  bool enabled;
  bool focused;
  bool checked;
  bool hot;
  bool listFocused;
};

ItemLook lookOf(const FXVIconItem& item, const FXVIconListHost& host, FXVBrowserView& view) {
  return {host,
          host.getViewMode(),
          view.isItemSelected(item.getItem()),
          view.isItemEnabled(item.getItem()),
          view.isItemFocused(item.getItem()),
          view.isItemChecked(item.getItem()),
          host.getHotElement() == &item,
          host.listHasFocus()};
}

// Back and text colours of a cell.
std::pair<uint32_t, uint32_t> cellColours(const ItemLook& look) {
  if (look.selected)
    return look.listFocused ? std::pair{look.host.getStyleColor(3), look.host.getStyleColor(5)}
                            : std::pair{look.host.getStyleColor(4), look.host.getStyleColor(6)};
  const uint32_t text = look.enabled ? look.host.getStyleColor(1) : look.host.getStyleColor(9);
  return {look.host.getStyleColor(0), text};
}

void drawCheckFrame(FXDC* dc, const FXVIconCell& cell, const ItemLook& look, uint32_t back) {
  const FXImage* strip = look.host.getCheckStrip();
  if (strip == nullptr) return;
  const int32_t frame = (look.checked ? 4 : 0) + (!look.enabled ? 3 : look.focused ? 1 : 0);
  dc->setBackColor(back);
  dc->drawImage(rectangleOf(cell.iconRect), strip, 0, frame * (strip->getHeight() / 12));
}

void drawIcons(FXDC* dc, const FXVIconCell& cell, const ItemLook& look, const FXVRect& rect,
               int32_t backgroundMode, uint32_t back) {
  const int32_t size = std::clamp(look.host.getIconSizeIndex(), 0, 2);
  const FXVRect& at = cell.iconRect;
  for (size_t index = 0; index < cell.icons.size(); ++index) {
    FXIcon* icon = cell.icons[index].icons[size];
    if (icon == nullptr || !rectsMeet(at, rect)) continue;
    const uint32_t options = icon->getOptions();
    const bool opaque = index == 0 && backgroundMode == FXVIconItem::BackgroundPlain;
    icon->setOptions(opaque ? options | ImageOverBackground : options & ~ImageOverBackground);
    dc->setBackColor(look.mode == ViewModeDetails ? back : look.host.getStyleColor(0));
    if (!look.enabled) dc->drawIconSunken(icon, at.x, at.y);
    if (look.selected || look.hot) {
      dc->drawIconShaded(icon, at.x, at.y);
    } else if (look.enabled) {
      dc->drawIcon(icon, at.x, at.y);
    }
    icon->setOptions(options);
  }
}

// The 2-pixel frame between the text box and the text rectangle.
void fillTextFrame(FXDC* dc, const FXVRect& box, const FXVRect& text) {
  dc->paintRect(box.x, box.y, box.w, text.y - box.y);
  dc->paintRect(box.x, text.y + text.h, box.w, box.y + box.h - text.y - text.h);
  dc->paintRect(box.x, text.y, text.x - box.x, text.h);
  dc->paintRect(text.x + text.w, text.y, box.x + box.w - text.x - text.w, text.h);
}

// The cell's text in its colours; true when it was drawn transparent.
bool drawCellText(FXVIconItem& item, FXPaintDevice* device, FXVIconCell& cell, const ItemLook& look,
                  uint32_t textColour, uint32_t back, int32_t backgroundMode) {
  FXFont* font = look.host.getStyleFont();
  const bool transparent = backgroundMode == FXVIconItem::BackgroundSkin ||
                           (backgroundMode == FXVIconItem::BackgroundPicture && !look.selected);
  device->setTextFont(font);
  device->setForeColor(textColour);
  device->setBackColor(back);
  cell.text->draw(device, font, cell.textRect,
                  item.isIconMode(&look.host) && look.focused && look.selected, transparent,
                  look.mode == ViewModeCategory && look.hot, look.mode);
  return transparent;
}

void drawFocusMark(FXDC* dc, const FXVRect& box, uint32_t textColour) {
  dc->setForeColor(textColour);
  dc->drawFocusRect(box.x, box.y, box.w, box.h);
}

}  // namespace

void FXVIconItem::drawCell(FXDC* dc, int32_t column, const FXVRect& rect, int32_t backgroundMode) {
  FXVIconCell* cell = findCell(column);
  const FXVIconListHost* host = listHost();
  FXVBrowserView* view = listView();
  if (cell == nullptr || host == nullptr || view == nullptr) return;
  const ItemLook look = lookOf(*this, *host, *view);
  const auto [back, textColour] = cellColours(look);
  // What is left of the clip after the icons and the text is the cell's background.
  FXRegion saved;
  dc->clipRegion(saved);
  const bool filled = backgroundMode == BackgroundFilled;
  // Over a filled background the icons and the text are drawn as over a plain one.
  if (filled) backgroundMode = BackgroundPlain;
  if (column == CheckColumn) {
    drawCheckFrame(dc, *cell, look, back);
  } else {
    drawIcons(dc, *cell, look, rect, backgroundMode, back);
  }
  auto* device = dynamic_cast<FXPaintDevice*>(dc);
  const bool renamed = host->getRenameElement() == this;
  if (filled) {
    if (!renamed && !cell->text->isEmpty() && device != nullptr &&
        rectsMeet(grownBy(cell->textRect, 2), rect)) {
      // A plain cell fills all of its box around the text after drawing it, so only the text
      // rectangle shows of it: the text is clipped to that.
      FXRegion textClip(saved);
      textClip.intersectRect(cell->textRect.x, cell->textRect.y, cell->textRect.w,
                             cell->textRect.h);
      const FXVRect& icon = cell->iconRect;
      if (rectsMeet(icon, cell->textRect)) textClip.subtractRect(icon.x, icon.y, icon.w, icon.h);
      dc->clipToRegion(textClip);
      drawCellText(*this, device, *cell, look, textColour, back, backgroundMode);
      if (look.focused && look.mode != ViewModeDetails && look.mode != ViewModeCategory) {
        dc->clipToRegion(saved);
        dc->excludeRect(rectangleOf(icon));
        drawFocusMark(dc, grownBy(cell->textRect, 2), textColour);
      }
      dc->setForeColor(back);
    }
    dc->clipToRegion(saved);
    return;
  }
  dc->excludeRect(rectangleOf(cell->iconRect));
  const uint32_t backgroundColour = look.mode == ViewModeDetails ? back : host->getStyleColor(0);
  // A plain cell whose background has the text's back colour fills the frame around the text with
  // the background, in one fill rather than four more; a focus mark then follows that fill.
  const bool frameWithBackground = backgroundMode == BackgroundPlain && backgroundColour == back;
  bool focusMark = false;
  FXVRect box;
  if (!renamed && !cell->text->isEmpty() && device != nullptr) {
    box = grownBy(cell->textRect, 2);
    if (rectsMeet(box, rect)) {
      const bool transparent =
          drawCellText(*this, device, *cell, look, textColour, back, backgroundMode);
      dc->setForeColor(back);
      if (!transparent && !frameWithBackground) fillTextFrame(dc, box, cell->textRect);
      focusMark = look.focused && look.mode != ViewModeDetails && look.mode != ViewModeCategory;
      if (focusMark && !frameWithBackground) {
        drawFocusMark(dc, box, textColour);
        focusMark = false;
      }
    }
    if (backgroundMode == BackgroundPlain)
      dc->excludeRect(rectangleOf(frameWithBackground ? cell->textRect : box));
  }
  dc->setForeColor(backgroundColour);
  if (backgroundMode == BackgroundPlain) dc->paintRect(rect.x, rect.y, rect.w, rect.h);
  if (focusMark) {
    drawFocusMark(dc, box, textColour);
    dc->setForeColor(backgroundColour);
  }
  dc->clipToRegion(saved);
}

void FXVIconItem::paint(FXDC* dc, const FXVRect& rect, FXRegion&) {
  placeCells();
  const FXVIconListHost* host = listHost();
  FXVBrowserView* view = listView();
  auto* device = dynamic_cast<FXPaintDevice*>(dc);
  if (host == nullptr || view == nullptr || device == nullptr) return;
  const ItemLook look = lookOf(*this, *host, *view);
  const bool details = look.mode == ViewModeDetails;
  uint32_t row = host->getStyleColor(0);
  if (details && look.selected) row = host->getStyleColor(look.listFocused ? 3 : 4);
  const FXImage* skin = host->getSelectionSkin();
  const bool useSkin =
      skin != nullptr &&
      ((details && look.selected) ||
       (look.mode == ViewModeCategory && (look.focused || (!look.listFocused && look.hot))));
  FXVPoint at;
  toWindow(at);
  const bool usePicture = !useSkin && host->paintsBackgroundImage() &&
                          rectsMeet({at.x, at.y, width, height}, host->getBackgroundRect());
  if (!useSkin && !usePicture) {
    paintCells(device, rect, BackgroundPlain, row);
    return;
  }
  FXImage image(dc->application(), nullptr, ImageOwned, std::max(1, rect.w), std::max(1, rect.h));
  image.create();
  {
    auto offScreen = FXPaintDevice::forDrawable(&image);
    offScreen->moveOrigin(-rect.x, -rect.y);
    offScreen->setForeColor(row);
    offScreen->setBackColor(row);
    if (useSkin) {
      FXThemeXP::drawSkin(offScreen.get(), FXRectangle(0, 0, int16_t(width), int16_t(height)), skin,
                          FXRectangle(0, 0, int16_t(skin->getWidth()), int16_t(skin->getHeight())),
                          kSkinMargins);
    } else {
      paintListBackground(offScreen.get(), rect);
    }
    paintCells(offScreen.get(), rect, useSkin ? BackgroundSkin : BackgroundPicture, row);
  }
  dc->drawImage(&image, rect.x, rect.y);
}

void FXVIconItem::paintCells(FXPaintDevice* dc, const FXVRect& rect, int32_t backgroundMode,
                             uint32_t row) {
  const FXVIconListHost* host = listHost();
  FXVBrowserView* view = listView();
  FXRegion saved;
  dc->clipRegion(saved);
  // The clip of each cell in turn, and then of the rest, cut in one region: every row paints
  // several cells, and a region made for each cut would allocate.
  FXRegion clip(saved);
  if (host->getViewMode() != ViewModeDetails) {
    dc->clipToRegion(clipTo(clip, rect));
    drawCell(dc, 0, rect, backgroundMode);
    dc->clipToRegion(saved);
    return;
  }
  // A plain row whose cells have its colour, without check boxes, is filled whole first and the
  // cells draw their icons and texts over it: one fill for the row rather than one for each
  // cell's background around its icon and text and one for the rest.
  const bool checks = host->hasColumn(CheckColumn);
  const bool filled = backgroundMode == BackgroundPlain && !checks &&
                      !host->paintsBackgroundImage() &&
                      cellColours(lookOf(*this, *host, *view)).first == row;
  if (filled) {
    dc->setForeColor(row);
    dc->paintRect(rect.x, rect.y, rect.w, rect.h);
  }
  FXRegion covered;
  auto drawColumn = [&](int32_t column) {
    const FXVRect area = {host->getColumnOffset(column), 0, host->getColumnWidth(column), height};
    if (area.empty()) return;
    const FXVRect box = fxvintersection(area, rect);
    if (!filled) covered.uniteRect(area.x, area.y, area.w, area.h);
    if (box.empty()) return;
    dc->clipToRegion(clipTo(clip.copy(saved), box));
    drawCell(dc, column, box, filled ? BackgroundFilled : backgroundMode);
  };
  if (checks) drawColumn(CheckColumn);
  for (const auto& entry : cells)
    if (entry.first != CheckColumn) drawColumn(entry.first);
  const FXRegion& rest =
      filled ? clip.setRect(0, 0, 0, 0) : clipTo(clip.copy(saved), rect) -= covered;
  if (!rest.empty()) {
    dc->clipToRegion(rest);
    if (host->paintsBackgroundImage() && !view->isItemSelected(getItem())) {
      paintListBackground(dc, rect);
    } else {
      dc->setForeColor(row);
      dc->paintRect(rect.x, rect.y, rect.w, rect.h);
    }
  }
  dc->clipToRegion(saved);
  if (view->isItemFocused(getItem())) {
    dc->setBackColor(host->getStyleColor(0));
    dc->setForeColor(host->getStyleColor(1));
    dc->drawFocusRect(0, 0, width, height);
  }
}
