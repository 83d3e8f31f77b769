// The client's geometry: placing the children, the bounding box that sizes the scrolled content,
// and the arrangements (tiles and cascade).
#include <algorithm>
#include <cmath>

#include "toolkit/layout/scrollbar.h"
#include "toolkit/mdi/mdi_child.h"
#include "toolkit/mdi/mdi_client.h"

void FXMDIClient::layout() {
  for (FXMDIChild* child = firstChild; child != nullptr; child = child->getNext()) {
    if (!child->isShown()) continue;
    if (child->isMaximized())
      child->position(0, 0, width, height);
    else if (child->isMinimized())
      child->position(child->getX(), child->getY(), child->getDefaultWidth(),
                      child->getDefaultHeight(0));
    else
      child->position(child->getX(), child->getY(), child->getWidth(), child->getHeight());
  }
  if (activeChild != nullptr && activeChild->isShown()) activeChild->raise();
  FXScrollArea::layout();
  // Children left or above the origin: the content starts at the outermost one.
  if (minX < 0) {
    horizontal->setPosition(-minX);
    positionX = -horizontal->getPosition();
  }
  if (minY < 0) {
    vertical->setPosition(-minY);
    positionY = -vertical->getPosition();
  }
  horizontal->setLine(20);
  vertical->setLine(20);
  flags &= ~FlagNeedsLayout;
}

void FXMDIClient::requestLayout() {
  FXScrollArea::requestLayout();
  flags |= FlagRecalc;
}

void FXMDIClient::recomputeBounds() {
  if (!(flags & FlagRecalc)) return;
  minX = minY = 1000000;
  maxX = maxY = -1000000;
  for (FXMDIChild* child = firstChild; child != nullptr; child = child->getNext()) {
    if (!child->isShown()) continue;
    int32_t left = child->getX();
    int32_t top = child->getY();
    int32_t right = left + child->getWidth();
    int32_t bottom = top + child->getHeight();
    if (child->isMaximized()) {
      left = top = 0;
      right = width;
      bottom = height;
    } else if (child->isMinimized()) {
      right = left + child->getDefaultWidth();
      bottom = top + child->getDefaultHeight(0);
    }
    minX = std::min(minX, left);
    minY = std::min(minY, top);
    maxX = std::max(maxX, right);
    maxY = std::max(maxY, bottom);
  }
  flags &= ~FlagRecalc;
}

// A maximised ordinary child is the whole content.
bool FXMDIClient::activeFillsClient() {
  if (activeChild == nullptr || !activeChild->isMaximized()) return false;
  minX = minY = 0;
  maxX = width;
  maxY = height;
  flags &= ~FlagRecalc;
  return true;
}

int32_t FXMDIClient::contentWidth() {
  if (activeFillsClient()) return width;
  recomputeBounds();
  int32_t room = width;
  if (height < std::max(height, maxY) - std::min(minY, 0)) room -= vertical->getDefaultWidth();
  return std::max(room, maxX) - std::min(minX, 0);
}

int32_t FXMDIClient::contentHeight() {
  if (activeFillsClient()) return height;
  recomputeBounds();
  int32_t room = height;
  if (width < std::max(width, maxX) - std::min(minX, 0))
    room -= horizontal->getDefaultHeight(0);
  return std::max(room, maxY) - std::min(minY, 0);
}

// The bounding box is in the client's coordinates, so moving every child makes it stale.
void FXMDIClient::shiftContents(int32_t x, int32_t y) {
  const int32_t dx = x - positionX;
  const int32_t dy = y - positionY;
  positionX = x;
  positionY = y;
  for (FXMDIChild* child = firstChild; child != nullptr; child = child->getNext())
    child->move(child->getX() + dx, child->getY() + dy);
  flags |= FlagRecalc;
}

int32_t FXMDIClient::onConfigure(FXObject*, uint32_t, void* data) {
  if (options & (ScrollHBarNever | ScrollVBarNever)) {
    for (FXMDIChild* child = firstChild; child != nullptr; child = child->getNext())
      pullIntoView(child);
  }
  return notifyTarget(MsgConfigure, data);
}

void FXMDIClient::pullIntoView(FXMDIChild* child) {
  if (child->isMaximizedFrame()) {
    child->position(0, 0, width, height);
    return;
  }
  int32_t x = child->getX();
  int32_t y = child->getY();
  if ((options & ScrollVBarNever) && y > height) y = height - child->getHeight() / 2;
  if ((options & ScrollHBarNever) && x > width) x = width - child->getWidth() / 2;
  child->move(x, y);
}

void FXMDIClient::tile(bool inColumns) {
  int32_t count = 0;
  for (FXMDIChild* child = firstChild; child != nullptr; child = child->getNext())
    if (child->isShown() && !child->isMinimized()) ++count;
  int32_t columns = 1;
  int32_t rows = count;
  if (count >= 4) {
    columns = int32_t(std::sqrt(double(count)));
    rows = (columns + count - 1) / columns;
  }
  // Across and down, in cells: columns and rows in rows, swapped in columns.
  const int32_t across = inColumns ? rows : columns;
  const int32_t down = inColumns ? columns : rows;
  const int32_t cellWidth = across >= 1 ? width / across : 0;
  const int32_t cellHeight = down >= 1 ? height / down : 0;
  int32_t index = 0;
  for (FXMDIChild* child = firstChild; child != nullptr; child = child->getNext()) {
    if (!child->isShown() || child->isMinimized()) continue;
    child->restore(true);
    child->position(cellWidth * (index % across), cellHeight * (index / across), cellWidth,
                    cellHeight);
    ++index;
  }
  if (activeChild != nullptr && activeChild->isShown()) activeChild->raise();
  requestLayout();
}

int32_t FXMDIClient::onCmdTileHorizontal(FXObject*, uint32_t, void*) {
  tile(false);
  return 1;
}

int32_t FXMDIClient::onCmdTileVertical(FXObject*, uint32_t, void*) {
  tile(true);
  return 1;
}

// The others only hear of the restore: a maximised one keeps its state under the new geometry.
int32_t FXMDIClient::onCmdCascade(FXObject*, uint32_t, void*) {
  const int32_t cellWidth = width * 2 / 3;
  const int32_t cellHeight = height * 2 / 3;
  int32_t x = 5;
  int32_t y = 5;
  for (FXMDIChild* child = firstChild; child != nullptr; child = child->getNext()) {
    if (child == activeChild || !child->isShown() || child->isMinimized()) continue;
    child->handle(this, fxsel(MsgRestore, 0), nullptr);
    child->position(x, y, cellWidth, cellHeight);
    child->raise();
    x += cascadeX;
    if (width < x + child->getWidth()) {
      x = 5;
      y = 5;
    } else {
      y += cascadeY;
    }
    if (height < y + child->getHeight()) y = 5;
  }
  if (activeChild != nullptr && activeChild->isShown() && !activeChild->isMinimized()) {
    activeChild->restore(true);
    activeChild->position(x, y, cellWidth, cellHeight);
    activeChild->raise();
  }
  requestLayout();
  return 1;
}
