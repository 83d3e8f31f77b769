// Painting the rows, finding rows at a point and scrolling an item into view.
#include <algorithm>

#include "graphics/region.h"
#include "toolkit/controls/tree_list.h"
#include "toolkit/draw/image.h"
#include "toolkit/draw/paint_device.h"
#include "toolkit/draw/region.h"

namespace {

// The paint device's stippled fill and its 50% checkerboard.
constexpr int32_t FillSolid = 0;
constexpr int32_t FillStippled = 2;
constexpr int32_t CheckerboardStipple = 8;

FXRectangle rectangleOf(int32_t x, int32_t y, int32_t w, int32_t h) {
  return FXRectangle(int16_t(x), int16_t(y), int16_t(w), int16_t(h));
}

}  // namespace

void FXTreeList::paint(FXPaintDevice* device, const FXRectangle& rectangle) {
  refreshRows();
  device->setTextFont(font);
  paintArea.grRegion().setRect(rectangle.x, rectangle.y, rectangle.x + rectangle.w,
                               rectangle.y + rectangle.h);
  const int32_t bottom = rectangle.y + rectangle.h;
  int32_t column = (options & TreeListRootBoxes) ? indent + 4 : 0;
  FXTreeItem* item = shownItemAt(rectangle.y - positionY, column);
  if (item == nullptr) item = firstRoot;
  int32_t top = item ? positionY + item->y : positionY;
  while (item != nullptr && top < bottom) {
    const int32_t h = item->getHeight(this);
    if (top + h > rectangle.y) paintRow(device, item, positionX + column, top);
    top += h;
    item = nextShownItem(item, column);
  }
  if (top < bottom) {
    device->setForeColor(backColor.getColor());
    device->paintRect(rectangle.x, top, rectangle.w, bottom - top);
  }
}

// The item in its box (raised to the window's left and top edges), then its expand box, then
// the rest of the row band cleared and the lines drawn into that rest.
void FXTreeList::paintRow(FXPaintDevice* device, FXTreeItem* item, int32_t left, int32_t top) {
  const int32_t w = item->getWidth(this);
  const int32_t h = item->getHeight(this);
  const GrRect itemBox{std::max(left, 0), std::max(top, 0), left + w, top + h};
  GrRegion& clip = rowClip.grRegion();
  clip.assign(paintArea.grRegion());
  clip.intersectRect(itemBox);
  device->clipToRegion(rowClip);
  device->setOrigin(left, top);
  item->draw(this, device, w, h);
  device->setOrigin(0, 0);
  const int32_t bandWidth = std::max(fullWidth, width);
  GrRegion& toClear = rowClearArea.grRegion();
  toClear.assign(paintArea.grRegion());
  toClear.intersectRect(GrRect{positionX, top, positionX + bandWidth, top + h});
  toClear.subtractRect(itemBox);
  const uint32_t back = backColor.getColor();
  const bool decorated = (options & (TreeListShowsLines | TreeListShowsBoxes)) &&
                         (item->parent != nullptr || (options & TreeListRootBoxes));
  const int32_t boxX = left - indent + 2;
  const bool withBox = (options & TreeListShowsBoxes) && boxImage != nullptr &&
                       (item->firstChild != nullptr || item->hasItems());
  if (decorated && withBox) {
    const int32_t fh = boxImage->getHeight() / 3;
    const int32_t frame = item->isBusy() ? 2 : showsExpanded(item) ? 1 : 0;
    const FXRectangle box = rectangleOf(boxX - 4, top + h / 2 - 4, boxImage->getWidth(), fh);
    device->clipToRegion(paintArea);
    device->setBackColor(back);
    device->drawImage(box, boxImage, 0, frame * fh);
    toClear.subtractRect(GrRect{box.x, box.y, box.x + box.w, box.y + box.h});
  }
  device->clipToRegion(rowClearArea);
  device->setForeColor(back);
  device->paintRect(positionX, top, bandWidth, h);
  if (decorated && (options & TreeListShowsLines)) paintLines(device, item, boxX, top, h, withBox);
  device->clipToRegion(paintArea);
}

// Dotted connectors: the columns of ancestors that have more siblings below, then the item's own
// piece, the stipple anchored to the scroll position so the dots stay put while scrolling.
void FXTreeList::paintLines(FXPaintDevice* device, const FXTreeItem* item, int32_t boxX,
                            int32_t top, int32_t height, bool withBox) {
  const int32_t cy = top + height / 2;
  device->setBackColor(backColor.getColor());
  device->setForeColor(lineColor.getColor());
  device->setFillMode(FillStippled);
  device->setStipple(CheckerboardStipple, positionX & 1, positionY & 1);
  int32_t column = boxX;
  for (const FXTreeItem* above = item->parent; above != nullptr; above = above->parent) {
    column -= above->getHeight(this) / 2 + indent;
    if (above->next != nullptr) device->paintRect(column, top, 1, height);
  }
  const bool joinsAbove = item->previous != nullptr || item->parent != nullptr;
  if (withBox) {
    if (joinsAbove) device->paintRect(boxX, top, 1, cy - top - 4);
    if (item->next != nullptr) device->paintRect(boxX, cy + 5, 1, top + height - cy - 3);
  } else {
    if (joinsAbove) device->paintRect(boxX, top, 1, height / 2);
    if (item->next != nullptr) device->paintRect(boxX, cy, 1, height);
    device->paintRect(boxX, cy, item->x + positionX - boxX, 1);
  }
  device->setFillMode(FillSolid);
}

FXTreeItem* FXTreeList::getItemAt(int32_t, int32_t y) {
  refreshRows();
  int32_t column = 0;
  FXTreeItem* item = shownItemAt(y - positionY, column);
  if (item == nullptr) return nullptr;
  return y - positionY < item->y + item->getHeight(this) ? item : nullptr;
}

int32_t FXTreeList::hitTestItem(const FXTreeItem* item, int32_t x, int32_t y) {
  if (item == nullptr) return 0;
  const int32_t cx = x - positionX;
  const int32_t cy = y - positionY;
  const int32_t h = item->getHeight(this);
  if (cy < item->y || cy >= item->y + h) return 0;
  if ((options & TreeListShowsBoxes) && (item->firstChild != nullptr || item->hasItems())) {
    const int32_t bx = item->x - indent;
    const int32_t middle = item->y + h / 2;
    if (bx - 2 <= cx && cx <= bx + 6 && middle - 4 <= cy && cy <= middle + 4) return 3;
  }
  return item->hitTest(this, cx - item->x, cy - item->y);
}

void FXTreeList::updateItem(const FXTreeItem* item, bool withBox) {
  if (item == nullptr || !(flags & FlagCreated)) return;
  const int32_t boxRoom = boxImage != nullptr ? boxImage->getWidth() + 8 : 17;
  const int32_t left = positionX + item->x - (withBox ? boxRoom : 0);
  updateRect(left, positionY + item->y, fullWidth, item->getHeight(this));
}

void FXTreeList::ensureItemVisible(FXTreeItem* item, FXTreeItem* secondItem) {
  if (flags & FlagRecalc) {
    if (!(flags & FlagCreated) || width <= 1 || height <= 1) {
      // Measured for now; the rows stay stale for the layout that follows creation.
      measureItems();
      requestLayout();
      return;
    }
    // The layout request marks the rows stale again: measured after it, the layout finds them
    // measured instead of walking every row a second time.
    requestLayout();
    measureItems();
    layout();
  }
  if (item == nullptr) return;
  if (!(options & TreeListAutoSelect)) {
    bool opened = false;
    for (FXTreeItem* above = item->parent; above != nullptr; above = above->parent) {
      if (above->isExpanded()) continue;
      above->setExpanded(true);
      opened = true;
    }
    if (opened) {
      requestLayout();
      if (flags & FlagCreated) layout();
    }
  }
  if (!(flags & FlagCreated)) return;
  int32_t sx = positionX;
  int32_t sy = positionY;
  auto bring = [&](const FXTreeItem* shown) {
    const int32_t w = shown->getWidth(this);
    const int32_t h = shown->getHeight(this);
    if (shown->x + sx + w >= shownWidth) sx = shownWidth - shown->x - w;
    if (shown->x + sx <= 0) sx = -shown->x;
    if (shown->y + sy + h >= shownHeight) sy = shownHeight - shown->y - h;
    if (shown->y + sy <= 0) sy = -shown->y;
  };
  if (secondItem != nullptr) bring(secondItem);
  bring(item);
  setPosition(sx, sy);
}
