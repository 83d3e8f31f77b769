// The splitter's bar drag: finding the bar under the pointer, keeping the split within the
// split window's limits, placing the children around it and the inverted bar of a drag without
// tracking.

#include <algorithm>
#include <memory>

#include "toolkit/app/event.h"
#include "toolkit/draw/paint_device.h"
#include "toolkit/layout/packer.h"
#include "toolkit/layout/splitter.h"

namespace {

// The raster function that inverts the destination: a bar drawn twice leaves no trace.
constexpr int32_t RasterInvert = 10;

int32_t startOf(const FXWindow* child, bool y) { return y ? child->getY() : child->getX(); }
int32_t sizeOf(const FXWindow* child, bool y) { return y ? child->getHeight() : child->getWidth(); }

}  // namespace

FXWindow* FXSplitter::barAt(bool y, int32_t position) const {
  for (FXWindow* child = getFirst(); child; child = child->getNext()) {
    if (!child->isShown()) continue;
    const int32_t start = startOf(child, y);
    const int32_t end = start + sizeOf(child, y);
    const bool onBar = reversed() ? (start - barSize <= position && position < start)
                                  : (end <= position && position < end + barSize);
    if (onBar) return child;
  }
  return nullptr;
}

FXWindow* FXSplitter::barAtX(int32_t x) const { return barAt(false, x); }
FXWindow* FXSplitter::barAtY(int32_t y) const { return barAt(true, y); }

int32_t FXSplitter::clampSplit(bool y, int32_t position) {
  const FXWindow* split = splitWindow;
  int32_t low = reversed() ? barSize : startOf(split, y);
  int32_t high = reversed() ? startOf(split, y) + sizeOf(split, y) : length(y) - barSize;
  const uint32_t keepsMinimum =
      y ? (LayoutStretchY | LayoutKeepHeight) : (LayoutStretchX | LayoutKeepWidth);
  if ((split->getLayoutHints() & keepsMinimum) == keepsMinimum) {
    const int32_t minimum = y ? splitWindow->getDefaultHeight(0) : splitWindow->getDefaultWidth();
    if (reversed())
      high -= minimum;
    else
      low += minimum;
  }
  return std::min(std::max(position, low), high);
}

int32_t FXSplitter::clampSplitX(int32_t position) { return clampSplit(false, position); }
int32_t FXSplitter::clampSplitY(int32_t position) { return clampSplit(true, position); }

void FXSplitter::resizeAroundSplit(bool y, int32_t position) {
  FXWindow* split = splitWindow;
  const int32_t start = startOf(split, y);
  if (reversed()) {
    place(split, y, position, start + sizeOf(split, y) - position);
    placeRun(split->getPrev(), y, false, position - barSize, true);
  } else {
    place(split, y, start, position - start);
    placeRun(split->getNext(), y, true, position + barSize, true);
  }
}

void FXSplitter::resizeAroundSplitX(int32_t position) { resizeAroundSplit(false, position); }
void FXSplitter::resizeAroundSplitY(int32_t position) { resizeAroundSplit(true, position); }

void FXSplitter::invertBar(bool y, int32_t position) {
  std::unique_ptr<FXPaintDevice> device = FXPaintDevice::forWindow(this);
  device->clipChildren(false);
  device->setRasterFunction(RasterInvert);
  if (y)
    device->paintRect(0, position, width, barSize);
  else
    device->paintRect(position, 0, barSize, height);
}

void FXSplitter::invertBarX(int32_t position) { invertBar(false, position); }
void FXSplitter::invertBarY(int32_t position) { invertBar(true, position); }

int32_t FXSplitter::onLeftButtonPress(FXObject*, uint32_t, void* data) {
  if (!isEnabled()) return 0;
  grab();
  if (notifyTarget(MsgLeftButtonPress, data)) return 1;
  const FXEvent* event = static_cast<const FXEvent*>(data);
  const bool y = vertical();
  splitWindow = barAt(y, y ? event->winY : event->winX);
  if (splitWindow == nullptr) return 1;
  const int32_t start = startOf(splitWindow, y);
  splitPosition = reversed() ? start : start + sizeOf(splitWindow, y);
  dragOffset = (y ? event->winY : event->winX) - splitPosition;
  if (!(options & SplitterTracking)) invertBar(y, splitPosition);
  flags &= ~FlagUpdate;
  flags |= FlagPressed;
  return 1;
}

int32_t FXSplitter::onMotion(FXObject*, uint32_t, void* data) {
  if (!(flags & FlagPressed)) return 0;
  const FXEvent* event = static_cast<const FXEvent*>(data);
  const bool y = vertical();
  const int32_t moved = clampSplit(y, (y ? event->winY : event->winX) - dragOffset);
  if (moved == splitPosition) return 1;
  if (options & SplitterTracking) {
    splitPosition = moved;
    resizeAroundSplit(y, moved);
    notifyTarget(MsgChanged, nullptr);
  } else {
    invertBar(y, splitPosition);
    splitPosition = moved;
    invertBar(y, moved);
  }
  flags |= FlagChanged;
  return 1;
}

int32_t FXSplitter::onLeftButtonRelease(FXObject*, uint32_t, void* data) {
  if (!isEnabled()) return 0;
  const bool changed = (flags & FlagChanged) != 0;
  const bool dragging = (flags & FlagPressed) != 0;
  ungrab();
  flags &= ~(FlagPressed | FlagChanged);
  flags |= FlagUpdate;
  if (notifyTarget(MsgLeftButtonRelease, data) || !dragging) return 1;
  if (!(options & SplitterTracking)) {
    invertBar(vertical(), splitPosition);
    resizeAroundSplit(vertical(), splitPosition);
    if (changed) notifyTarget(MsgChanged, nullptr);
  }
  if (changed) notifyTarget(MsgCommand, nullptr);
  return 1;
}
