// Laying out an icon group: the header's rectangles, then its items for the list's view mode.
#include <algorithm>

#include "toolkit/draw/font.h"
#include "toolkit/draw/image.h"
#include "widgets/elements/icon_group.h"
#include "widgets/elements/icon_item.h"

void FXVIconGroup::layout() {
  if (flags & FlagAnimating) return;
  const FXVIconListHost* host = listHost();
  if (host != nullptr) {
    const int32_t indent = hasCheckBox() && title.length() != 0 &&
                                   host->getViewMode() == ViewModeDetails
                               ? 20
                               : 0;
    const int32_t start = layoutHeader(indent);
    itemsRect = {indent, start, width, height - start};
    layoutItems(indent, start);
    noteRowOrder();
  }
  flags &= ~FlagLayout;
}

int32_t FXVIconGroup::layoutHeader(int32_t indent) {
  const FXVIconListHost* host = listHost();
  const bool titled = title.length() != 0;
  FXFont* font = getTitleFont();
  headerRect = {0, 4, 0, 0};
  titleRect = {20, 4, titled ? font->getTextWidth(title) : 0, font->getFontHeight()};
  int32_t c = titled ? font->getFontHeight() + 4 : 0;
  // Centres the title on a control `f` high when the control is the taller.
  auto fitControl = [&](int32_t f) {
    if (c >= f + 4) return;
    titleRect.y = (f + 4 - c) / 2 + 4;
    c = f + 4;
  };
  int32_t controlsRight = 4;
  if (titled && hasCollapseButton() && host->getCollapseStrip() != nullptr) {
    const FXImage* strip = host->getCollapseStrip();
    const int32_t f = strip->getHeight() / 3;
    fitControl(f);
    collapseRect = {4, (c - f) / 2 + 4, strip->getWidth(), f};
    titleRect.x = strip->getWidth() + 8;
    controlsRight = collapseRect.x + collapseRect.w + 4;
  }
  if (titled && hasCheckBox() && host->getCheckStrip() != nullptr) {
    const FXImage* strip = host->getCheckStrip();
    const int32_t f = strip->getHeight() / 12;
    fitControl(f);
    // Behind the collapse button when the group has both.
    checkRect = {controlsRight, (c - f - 4) / 2 + 4, strip->getWidth(), f};
    titleRect.x = checkRect.x + strip->getWidth() + 8;
  }
  if (description.length() != 0) {
    FXFont* descriptionFont = getDescriptionFont();
    descriptionRect = {indent, c + 2, descriptionFont->getTextWidth(description),
                       descriptionFont->getFontHeight()};
    c += 2 + descriptionFont->getFontHeight();
  }
  if (c == 0) return 0;
  headerRect.w = UnderlineLength;
  headerRect.h = c + 2;
  return c + 10;
}

void FXVIconGroup::noteRowOrder() {
  rowsOrdered = true;
  rowTops.resize(elements.size());
  rowBottoms.resize(elements.size());
  for (size_t i = 0; i < elements.size() && rowsOrdered; ++i) {
    rowTops[i] = elements[i]->getY();
    rowBottoms[i] = rowTops[i] + elements[i]->getHeight();
    rowsOrdered = i == 0 || (rowTops[i - 1] <= rowTops[i] && rowBottoms[i - 1] <= rowBottoms[i]);
  }
  if (rowsOrdered) return;
  rowTops.clear();
  rowBottoms.clear();
}

size_t FXVIconGroup::firstRowReaching(size_t from, int32_t limit, bool byTop) const {
  auto above = [&](const FXVTerminal* e) {
    return (byTop ? e->getY() : e->getY() + e->getHeight()) <= limit;
  };
  const std::vector<int32_t>& kept = byTop ? rowTops : rowBottoms;
  if (kept.size() == elements.size()) {
    const auto found = std::partition_point(kept.begin() + std::ptrdiff_t(from), kept.end(),
                                            [&](int32_t edge) { return edge <= limit; });
    const size_t at = size_t(found - kept.begin());
    // A row moved since the layout leaves the kept answer aside.
    if ((at == from || above(elements[at - 1])) && (at == elements.size() || !above(elements[at])))
      return at;
  }
  return size_t(std::partition_point(elements.begin() + std::ptrdiff_t(from), elements.end(), above) -
                elements.begin());
}

std::pair<size_t, size_t> FXVIconGroup::elementsMeeting(const FXVRect& rect) const {
  if (!rowsOrdered) return FXVBrowserViewGroup::elementsMeeting(rect);
  const size_t first = firstRowReaching(0, rect.y, false);
  // A row starting at the rectangle's bottom edge does not meet it.
  const size_t last = firstRowReaching(first, rect.y + rect.h - 1, true);
  return {first, last};
}

// Without ordered rows a paint walks them all, mostly without painting: nothing is fetched.
FXVContainer::LookAhead FXVIconGroup::paintLookAhead() const {
  return rowsOrdered ? &FXVIconItem::lookAhead : nullptr;
}

// In LIST and DETAILS a row's cells wait for a paint or a question. The focus item is laid out
// at once: its cells depend on the list's focus and its selection, which change without a new
// placement. The other modes fit labels over two lines, asking the line-break rules: done at
// placement, so that scrolling through a long list does not pay for it page after page.
void FXVIconGroup::placeItem(FXVBrowserView* view, FXVTerminal* element, int32_t x, int32_t y,
                             int32_t w, int32_t h, bool rows) {
  FXVIconItem* item = placesLazily && rows ? fxviconitemof(element) : nullptr;
  if (item == nullptr || (view != nullptr && view->getFocusElement() == element))
    element->position(x, y, w, h);
  else
    item->place(x, y, w, h);
}

void FXVIconGroup::layoutItems(int32_t indent, int32_t start) {
  const FXVIconListHost* host = listHost();
  FXVBrowserView* view = hostView();
  const int32_t mode = host->getViewMode();
  const int32_t cellW = host->getCellWidth();
  const int32_t cellH = host->getCellHeight();
  int32_t x = indent;
  int32_t y = start;
  // Rows are placed in order: each one's memory is fetched a few rows ahead, only the
  // rectangle of rows whose cells wait.
  const bool rowsWait = placesLazily && mode == ViewModeDetails;
  size_t ahead = 0;
  auto fetchAhead = [&] {
    if (++ahead + FXVContainer::LookAheadFar > elements.size()) return;
    FXVTerminal* row = elements[ahead + FXVContainer::LookAheadFar - 1];
    if (rowsWait)
      FXVIconItem::lookAheadForPlacement(row);
    else
      FXVIconItem::lookAhead(row, 0);
  };
  if (mode == ViewModeList) {
    for (FXVTerminal* item : elements) {
      fetchAhead();
      // A new column when the next row would pass the group's bottom.
      if (y != start && y + cellH > height) {
        y = start;
        x += cellW + 16;
      }
      placeItem(view, item, x, y, std::min(item->getDefaultWidth(), width - x), cellH, true);
      y += cellH;
    }
  } else if (mode == ViewModeDetails) {
    for (FXVTerminal* item : elements) {
      fetchAhead();
      placeItem(view, item, indent, y, cellW - indent, cellH, true);
      y += cellH;
    }
  } else if (mode != ViewModeThumbnails) {
    const int32_t column = getGridColumnWidth(width);
    int32_t rowHeight = cellH;
    x = 20;
    for (FXVTerminal* item : elements) {
      fetchAhead();
      // The focused, selected item shows its whole text: its row and those after it grow.
      if (view != nullptr && view->isElementFocused(item) && view->isElementSelected(item))
        rowHeight = std::max(rowHeight, item->getDefaultHeight(column));
      placeItem(view, item, x, y, column, rowHeight, false);
      if (x + 2 * column + 16 > width) {
        y += rowHeight + (mode == ViewModeCategory ? 0 : 16);
        x = 20;
      } else {
        x += column + 16;
      }
    }
  }
}
