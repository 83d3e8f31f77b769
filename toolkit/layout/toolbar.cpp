#include "toolkit/layout/toolbar.h"

static const FXMapEntry toolbarMap[] = {
    fxmapentry<&FXToolbar::onFocusNext>(MsgFocusNext, 0),
    fxmapentry<&FXToolbar::onFocusPrev>(MsgFocusPrev, 0),
    fxmapentry<&FXToolbar::onUpdUndock>(MsgUpdate, FXToolbar::IdUndock),
    fxmaprange<&FXToolbar::onUpdDockSide>(MsgUpdate, FXToolbar::IdDockTop, FXToolbar::IdDockRight),
    fxmapentry<&FXToolbar::onCmdUndock>(MsgCommand, FXToolbar::IdUndock),
    fxmaprange<&FXToolbar::onCmdDockSide>(MsgCommand, FXToolbar::IdDockTop, FXToolbar::IdDockRight),
    fxmapentry<&FXToolbar::onBeginDragGrip>(MsgBeginDrag, FXToolbar::IdToolbarGrip),
    fxmapentry<&FXToolbar::onDraggedGrip>(MsgDragged, FXToolbar::IdToolbarGrip),
    fxmapentry<&FXToolbar::onEndDragGrip>(MsgEndDrag, FXToolbar::IdToolbarGrip),
};
FX_REGISTER_CLASS(FXToolbar, FXPacker, toolbarMap);

namespace {

constexpr uint32_t FillBits = LayoutStretchX | LayoutStretchY;
constexpr uint32_t SideBits = LayoutFarSide | LayoutHorizontalSide;
constexpr uint32_t KeptSizes = LayoutKeepWidth | LayoutKeepHeight;

// Placement bits of one axis: keep, far end, middle. The vertical ones sit two bits higher.
constexpr uint32_t PlacementX = LayoutKeepX;
constexpr uint32_t PlacementY = LayoutKeepY;
constexpr int PlacementShift = 2;

bool isVerticalSide(uint32_t side) { return (side & LayoutHorizontalSide) != 0; }

// Tells the sender to check or uncheck itself.
void answerCheck(FXObject* sender, FXObject* self, bool checked) {
  sender->handle(self, fxsel(MsgCommand, checked ? FXWindow::IdCheck : FXWindow::IdUncheck),
                 nullptr);
}

}  // namespace

uint32_t fxtoolbarhintsforside(uint32_t hints, uint32_t side) {
  side &= SideBits;
  const uint32_t others = hints & ~(SideBits | PlacementX | PlacementY | FillBits | KeptSizes);
  const uint32_t kept = hints & KeptSizes;
  if (isVerticalSide(hints) == isVerticalSide(side)) return (hints & ~SideBits) | side;
  if (isVerticalSide(side)) {
    const uint32_t placement = (hints & PlacementX) << PlacementShift;
    const uint32_t stretch = (hints & LayoutStretchX) ? LayoutStretchY : 0;
    return others | kept | side | placement | stretch;
  }
  const uint32_t placement = (hints & PlacementY) >> PlacementShift;
  const uint32_t stretch = (hints & LayoutStretchY) ? LayoutStretchX : 0;
  return others | kept | side | placement | stretch;
}

FXToolbar::FXToolbar() = default;

FXToolbar::FXToolbar(FXComposite* parent, FXComposite* wetDock, uint32_t options, int32_t x,
                     int32_t y, int32_t width, int32_t height, int32_t padLeft, int32_t padRight,
                     int32_t padTop, int32_t padBottom, int32_t hSpacing, int32_t vSpacing)
    : FXPacker(parent, options, x, y, width, height, padLeft, padRight, padTop, padBottom, hSpacing,
               vSpacing),
      dryDock(parent),
      wetDock(wetDock) {}

FXToolbar::FXToolbar(FXComposite* parent, uint32_t options, int32_t x, int32_t y, int32_t width,
                     int32_t height, int32_t padLeft, int32_t padRight, int32_t padTop,
                     int32_t padBottom, int32_t hSpacing, int32_t vSpacing)
    : FXPacker(parent, options, x, y, width, height, padLeft, padRight, padTop, padBottom, hSpacing,
               vSpacing) {}

FXToolbar::~FXToolbar() = default;

void FXToolbar::setDockSide(uint32_t side) {
  side &= SideMask;
  if (side == getDockSide()) return;
  setLayoutHints(fxtoolbarhintsforside(getLayoutHints(), side));
}

FXWindow* FXToolbar::defaultAfterIn(FXWindow* site) {
  for (FXWindow* child = site->getFirst(); child; child = child->getNext())
    if ((child->getLayoutHints() & StretchBoth) == StretchBoth) return child->getPrev();
  return site->getLast();
}

void FXToolbar::dock(uint32_t side, FXWindow* after) {
  setDockSide(side);
  if (dryDock != nullptr && !isDocked()) {
    reparent(dryDock);
    wetDock->hide();
  }
  if (after == defaultAfter()) after = defaultAfterIn(parent);
  linkAfter(after);
}

void FXToolbar::undock() {
  if (wetDock == nullptr || !isDocked()) return;
  int16_t x = 8;
  int16_t y = 8;
  translateToScreen(x, y);
  reparent(wetDock);
  const int32_t w = wetDock->getDefaultWidth();
  wetDock->position(x, y, w, wetDock->getDefaultHeight(w));
  wetDock->show();
}

void FXToolbar::setDryDock(FXComposite* site) {
  if (site != nullptr && (site->getFlags() & FlagCreated) && parent == dryDock) {
    reparent(site);
    linkAfter(defaultAfterIn(site));
  }
  dryDock = site;
}

void FXToolbar::setWetDock(FXComposite* shell) {
  if (shell != nullptr && (shell->getFlags() & FlagCreated) && parent == wetDock) reparent(shell);
  wetDock = shell;
}

int32_t FXToolbar::onFocusNext(FXObject* sender, uint32_t selector, void* data) {
  return onFocusRight(sender, selector, data);
}

int32_t FXToolbar::onFocusPrev(FXObject* sender, uint32_t selector, void* data) {
  return onFocusLeft(sender, selector, data);
}

int32_t FXToolbar::onUpdUndock(FXObject* sender, uint32_t, void*) {
  answerCheck(sender, this, !isDocked());
  sender->handle(this, fxsel(MsgCommand, wetDock ? FXWindow::IdEnable : FXWindow::IdDisable),
                 nullptr);
  return 1;
}

int32_t FXToolbar::onUpdDockSide(FXObject* sender, uint32_t selector, void*) {
  const uint32_t side = fxselid(selector) - IdDockTop;
  answerCheck(sender, this, isDocked() && getDockSide() == side);
  return 1;
}

int32_t FXToolbar::onCmdUndock(FXObject*, uint32_t, void*) {
  undock();
  return 1;
}

int32_t FXToolbar::onCmdDockSide(FXObject*, uint32_t selector, void*) {
  dock(fxselid(selector) - IdDockTop, defaultAfter());
  return 1;
}
