#include "widgets/controls/explorer_bar.h"

#include <algorithm>

#include "toolkit/app/app.h"
#include "toolkit/draw/font.h"
#include "toolkit/layout/packer.h"
#include "toolkit/layout/scroll_corner.h"
#include "toolkit/layout/scrollbar.h"

namespace {

constexpr FXMapEntry explorerBarMap[] = {
    fxmapentry<&FXVExplorerBar::onGroupAnimationStart>(MsgCollapsed, 0),
    fxmapentry<&FXVExplorerBar::onGroupAnimationEnd>(MsgExpanded, 0),
    fxmapentry<&FXVExplorerBar::onCmdAnimating>(MsgCommand, FXVExplorerBar::IdAnimating),
};

}  // namespace

FX_REGISTER_CLASS(FXVExplorerBar, FXScrollArea, explorerBarMap);

FXVExplorerBar::FXVExplorerBar() = default;

FXVExplorerBar::FXVExplorerBar(FXComposite* parent, uint32_t options)
    : FXScrollArea(parent, options, 0, 0, 0, 0) {
  backColor = FXColorValue(BackColour);
  flags |= FlagShown;
  flags &= ~FlagAnimating;
}

FXVExplorerBar::~FXVExplorerBar() = default;

bool FXVExplorerBar::isGroup(const FXWindow* child) const {
  return child->isShown() && child != horizontal && child != vertical && child != corner;
}

void FXVExplorerBar::placeGroups() {
  const int32_t room =
      width - padLeft - padRight - (vertical->isShown() ? vertical->getWidth() : 0);
  int32_t y = positionY + padTop;
  for (FXWindow* child = getFirst(); child != nullptr; child = child->getNext()) {
    if (!isGroup(child)) continue;
    const int32_t w =
        (child->getLayoutHints() & LayoutStretchX) ? room : getDefaultWidth();
    const int32_t h = child->getDefaultHeight(w);
    child->position(padLeft + positionX, y, w, h);
    y += h + spacing;
  }
}

bool FXVExplorerBar::placeBarsChanged() {
  const bool hShown = horizontal->isShown();
  const bool vShown = vertical->isShown();
  FXScrollArea::layout();
  return hShown != horizontal->isShown() || vShown != vertical->isShown();
}

void FXVExplorerBar::layout() {
  passes = 0;
  for (int32_t pass = 0; pass < 2; ++pass) {
    ++passes;
    placeGroups();
    // While a group animates its height changes every step: the bars stay as they are.
    if (flags & FlagAnimating) break;
    if (!placeBarsChanged()) break;
  }
  FXFont* font = getApp()->getFont(0);
  if (font != nullptr) vertical->setLine(font->getFontHeight());
  flags &= ~FlagNeedsLayout;
}

int32_t FXVExplorerBar::getDefaultWidth() {
  int32_t widest = 0;
  bool any = false;
  for (FXWindow* child = getFirst(); child != nullptr; child = child->getNext()) {
    if (!isGroup(child)) continue;
    any = true;
    widest = std::max(widest, child->getDefaultWidth());
  }
  return any ? widest + padLeft + padRight : 0;
}

int32_t FXVExplorerBar::getDefaultHeight(int32_t width) {
  int32_t total = 0;
  bool any = false;
  for (FXWindow* child = getFirst(); child != nullptr; child = child->getNext()) {
    if (!isGroup(child)) continue;
    any = true;
    total += child->getDefaultHeight(width - padLeft - padRight) + spacing;
  }
  return any ? total + padTop + padBottom - spacing : 0;
}

int32_t FXVExplorerBar::contentWidth() {
  int32_t widest = 0;
  for (FXWindow* child = getFirst(); child != nullptr; child = child->getNext())
    if (isGroup(child)) widest = std::max(widest, child->getWidth());
  return widest;
}

int32_t FXVExplorerBar::contentHeight() {
  int32_t total = 0;
  bool any = false;
  for (FXWindow* child = getFirst(); child != nullptr; child = child->getNext()) {
    if (!isGroup(child)) continue;
    any = true;
    total += child->getHeight() + spacing;
  }
  return any ? total + padTop + padBottom - spacing : 0;
}

// The groups are windows of their own: they move, and the bar paints the uncovered ground again
// instead of copying pixels that the moved groups already took along.
void FXVExplorerBar::shiftContents(int32_t x, int32_t y) {
  int32_t top = y + padTop;
  for (FXWindow* child = getFirst(); child != nullptr; child = child->getNext()) {
    if (!isGroup(child)) continue;
    child->move(x + padLeft, top);
    top += child->getHeight() + spacing;
  }
  positionX = x;
  positionY = y;
  update();
}

int32_t FXVExplorerBar::onGroupAnimationStart(FXObject*, uint32_t, void*) {
  flags |= FlagAnimating;
  return 1;
}

int32_t FXVExplorerBar::onGroupAnimationEnd(FXObject*, uint32_t, void*) {
  flags &= ~FlagAnimating;
  requestLayout();
  update();
  forceRefresh();
  return 1;
}

int32_t FXVExplorerBar::onCmdAnimating(FXObject*, uint32_t, void*) {
  return (flags & FlagAnimating) ? 1 : 0;
}
