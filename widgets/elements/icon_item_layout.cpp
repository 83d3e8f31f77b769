// Placing a cell's icon and text for the list's view mode, and the rename editor's rectangle.
#include <algorithm>

#include "toolkit/draw/font.h"
#include "toolkit/draw/icon.h"
#include "widgets/elements/icon_item.h"

namespace {

struct CellPlacing {
  FXVIconCell& cell;
  FXFont* font;
  int32_t fontHeight;
  int32_t iconW;
  int32_t iconH;
  bool hasIcon;
  bool showAll;
};

void setPlacedIcon(CellPlacing& p, int32_t w, int32_t h) {
  p.iconW = w;
  p.iconH = h;
  p.hasIcon = true;
}

void placeRow(CellPlacing& p, const FXVRect& rect, FXVRect& icon, FXVRect& text) {
  if (p.hasIcon) icon = {rect.x + 2, (rect.h - p.iconH) / 2, p.iconW, p.iconH};
  text.x = p.hasIcon ? icon.x + p.iconW + 2 : rect.x + 2;
  text.y = (rect.h - p.fontHeight) / 2;
  text.h = p.fontHeight;
  const int32_t room = std::max(0, rect.x + rect.w - text.x - 2);
  text.w = p.cell.text->fit(p.font, room, 1, true);
}

void placeIcons(CellPlacing& p, const FXVRect& rect, FXVRect& icon, FXVRect& text) {
  icon = {std::max(0, (rect.w - p.iconW) / 2 + rect.x), 2, p.iconW, p.iconH};
  text.y = icon.y + icon.h + 2;
  const int32_t fitted = p.cell.text->fit(p.font, rect.w - 4, 2, false);
  text.x = (rect.w - fitted - 4) / 2 + 2;
  text.w = fitted;
  const bool whole = p.cell.text->getLineCount() < 2 || p.showAll;
  text.h = whole ? p.cell.text->getHeight(p.font) : 2 * p.fontHeight;
}

void placeTile(CellPlacing& p, const FXVRect& rect, bool category, bool skin, FXVRect& icon,
               FXVRect& text) {
  if (p.hasIcon) {
    icon = {rect.x + 2, rect.y + 2, p.iconW, p.iconH};
    if (p.iconH < rect.h) icon.y = (rect.h - p.iconH) / 2;
  } else {
    icon = {};
  }
  if (skin) icon.x += 6;
  text.x = icon.x + icon.w + 4;
  text.w = p.cell.text->fit(p.font, rect.w - icon.x - icon.w - 6, 2, false);
  const bool whole = category || p.cell.text->getLineCount() <= 1 || p.showAll;
  text.h = whole ? p.cell.text->getHeight(p.font) : 2 * p.fontHeight;
  const int32_t centred = (rect.h - text.h) / 2;
  text.y = centred > 0 ? centred : 2;
}

}  // namespace

void FXVIconItem::layoutCell(int32_t column, const FXVRect& rect) {
  FXVIconCell* cell = storedCell(column);
  const FXVIconListHost* host = listHost();
  FXVBrowserView* view = listView();
  if (cell == nullptr || host == nullptr || view == nullptr) {
    flags &= ~FlagLayout;
    return;
  }
  const int32_t mode = host->getViewMode();
  CellPlacing placing{*cell, host->getStyleFont(), host->getStyleFont()->getFontHeight(), 0, 0,
                      false, false};
  if (column == CheckColumn) {
    if (const FXImage* strip = host->getCheckStrip())
      setPlacedIcon(placing, strip->getWidth(), strip->getHeight() / 12);
  } else if (!cell->icons.empty()) {
    if (const FXIcon* icon = cell->icons.front().icons[std::clamp(host->getIconSizeIndex(), 0, 2)])
      setPlacedIcon(placing, icon->getWidth(), icon->getFrameHeight());
  }
  // The item is its own browser item's element: asked directly, without finding it again.
  // A layout put off by a placement answers as it would have then: the group lays the focus
  // item out at once, so the item was not the focused one.
  placing.showAll =
      !quietLayout && view->isItemFocused(getItem()) && view->isItemSelected(getItem());
  FXVRect icon = cell->iconRect;
  FXVRect text = cell->textRect;
  switch (mode) {
    case ViewModeList:
    case ViewModeDetails: placeRow(placing, rect, icon, text); break;
    case ViewModeIcons: placeIcons(placing, rect, icon, text); break;
    case ViewModeTiles:
    case ViewModeCategory:
      placeTile(placing, rect, mode == ViewModeCategory, host->getSelectionSkin() != nullptr, icon,
                text);
      break;
    default: break;
  }
  // Each rectangle that moved is repainted where it was and where it is.
  for (auto [from, to] : {std::pair{&cell->iconRect, icon}, std::pair{&cell->textRect, text}}) {
    if (*from == to) continue;
    if (!quietLayout) update(*from);
    *from = to;
    if (!quietLayout) update(*from);
  }
  flags &= ~FlagLayout;
}

FXVRect FXVIconItem::getTextRect(int32_t column) {
  const FXVIconCell* cell = findCell(column);
  const FXVIconListHost* host = listHost();
  if (cell == nullptr || host == nullptr) return {};
  const FXVRect& icon = cell->iconRect;
  const int32_t fontHeight = host->getStyleFont()->getFontHeight();
  switch (host->getViewMode()) {
    case ViewModeList:
    case ViewModeDetails: {
      const int32_t left = x + icon.x + icon.w + 2;
      return {left, (height - fontHeight) / 2, x + width - left - 2, fontHeight};
    }
    case ViewModeIcons:
      return {2, icon.y + icon.h + 2, width - 4, cell->text->getHeight(host->getStyleFont())};
    case ViewModeTiles:
    case ViewModeCategory:
      return {icon.x + icon.w + 4, 2, width - icon.x - icon.w - 6, height - 2};
    default: return {};
  }
}
