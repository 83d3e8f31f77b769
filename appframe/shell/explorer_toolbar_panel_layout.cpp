// The explorer tool-bar panel's row: the tool bars placed at the scroll offset, the arrows that
// can still scroll, and scrolling.
#include "appframe/shell/explorer_toolbar_panel.h"

#include <algorithm>

#include "toolkit/controls/arrow_button.h"

namespace {

// Enough for the offset to settle: a pass either keeps it or sets the value the next keeps.
constexpr int32_t kMostPasses = 3;

}  // namespace

int32_t FXVExplorerToolbarPanel::availableWidth() const {
  return width - padLeft - padRight - 2 * border;
}

void FXVExplorerToolbarPanel::layout() {
  for (int32_t pass = 0; pass < kMostPasses; ++pass)
    if (placeToolbars()) break;
  placeArrows();
  flags &= ~uint32_t(FlagNeedsLayout);
}

bool FXVExplorerToolbarPanel::placeToolbars() {
  int32_t x = border + padLeft + scrollOffset;
  int32_t xr = width - border - padRight + scrollOffset;
  const int32_t y = padTop + border;
  const int32_t h = height - padTop - padBottom - 2 * border;
  FXWindow* lastShown = nullptr;
  for (FXWindow* child = getFirst(); child != nullptr; child = child->getNext())
    if (isScrolled(child) && child->isShown()) lastShown = child;
  contentWidth = 0;
  for (FXWindow* child = getFirst(); child != nullptr; child = child->getNext()) {
    if (!isScrolled(child) || !child->isShown()) continue;
    int32_t w = child->getDefaultWidth();
    contentWidth += w;
    // The last tool bar reaches the right edge, so the row has no gap.
    if (child == lastShown) w = std::max(w, width - border - padRight - x);
    if (child->getLayoutHints() & LayoutAlignRight) {
      xr -= w;
      child->position(xr, y, w, h);
    } else {
      child->position(x, y, w, h);
      x += w;
    }
  }
  const int32_t available = availableWidth();
  bool rightNeeded = true;
  if (contentWidth <= available) {
    rightNeeded = false;
    if (scrollOffset != 0) {
      scrollOffset = 0;
      return false;
    }
  } else if (contentWidth + scrollOffset <= available) {
    // The end is in view: it stays at the right edge, never short of it.
    rightNeeded = false;
    if (scrollOffset != available - contentWidth) {
      scrollOffset = available - contentWidth;
      return false;
    }
  }
  showArrowsFor(scrollOffset < 0, rightNeeded);
  return true;
}

void FXVExplorerToolbarPanel::placeArrows() {
  if (rightArrow == nullptr || leftArrow == nullptr) return;
  const int32_t y = padTop + border;
  const int32_t h = height - padTop - padBottom - 2 * border;
  const int32_t arrowWidth = rightArrow->getDefaultWidth();
  rightArrow->position(width - border - padRight - arrowWidth, y, arrowWidth, h);
  leftArrow->position(padLeft + border, y, arrowWidth, h);
}

void FXVExplorerToolbarPanel::showArrowsFor(bool leftNeeded, bool rightNeeded) {
  const auto showOrHide = [](FXArrowButton* arrow, bool needed) {
    if (arrow == nullptr) return;
    if (!needed) {
      arrow->hide();
      return;
    }
    arrow->show();
    arrow->raise();
  };
  showOrHide(rightArrow, rightNeeded);
  showOrHide(leftArrow, leftNeeded);
}

int32_t FXVExplorerToolbarPanel::getDefaultWidth() {
  int32_t total = 0;
  bool anyShown = false;
  for (FXWindow* child = getFirst(); child != nullptr; child = child->getNext()) {
    if (!isScrolled(child) || !child->isShown()) continue;
    total += child->getDefaultWidth();
    anyShown = true;
  }
  if (!anyShown) return 0;
  return total + padLeft + padRight + 2 * border;
}

void FXVExplorerToolbarPanel::scrollTo(int32_t offset) {
  if (offset != scrollOffset) {
    const int32_t dx = offset - scrollOffset;
    for (FXWindow* child = getFirst(); child != nullptr; child = child->getNext())
      if (isScrolled(child)) child->move(child->getX() + dx, child->getY());
  }
  scrollOffset = offset;
  showArrowsFor(scrollOffset < 0, availableWidth() < scrollOffset + contentWidth);
  update();
}
