#include "toolkit/layout/splitter.h"

#include <algorithm>
#include <climits>

#include "toolkit/app/app.h"
#include "toolkit/io/registry.h"
#include "toolkit/io/stream.h"
#include "toolkit/text/unicode_string.h"

namespace {

// The standard cursors of the two orientations.
constexpr uint32_t CursorVerticalSplitter = 4;
constexpr uint32_t CursorHorizontalSplitter = 3;

FXWindow* nextShown(FXWindow* child, bool forwards) {
  for (child = forwards ? child->getNext() : child->getPrev(); child;
       child = forwards ? child->getNext() : child->getPrev()) {
    if (child->isShown()) return child;
  }
  return nullptr;
}

FXWindow* firstShown(FXWindow* child, bool forwards) {
  if (child == nullptr || child->isShown()) return child;
  return nextShown(child, forwards);
}

}  // namespace

static const FXMapEntry splitterMap[] = {
    fxmapentry<&FXSplitter::onMotion>(MsgMotion, 0),
    fxmapentry<&FXSplitter::onLeftButtonPress>(MsgLeftButtonPress, 0),
    fxmapentry<&FXSplitter::onLeftButtonRelease>(MsgLeftButtonRelease, 0),
    fxmapentry<&FXComposite::onFocusNext>(MsgFocusNext, 0),
    fxmapentry<&FXComposite::onFocusPrev>(MsgFocusPrev, 0),
    fxmapentry<&FXSplitter::onFocusUp>(MsgFocusUp, 0),
    fxmapentry<&FXSplitter::onFocusDown>(MsgFocusDown, 0),
    fxmapentry<&FXSplitter::onFocusLeft>(MsgFocusLeft, 0),
    fxmapentry<&FXSplitter::onFocusRight>(MsgFocusRight, 0),
};
FX_REGISTER_CLASS(FXSplitter, FXComposite, splitterMap);

FXSplitter::FXSplitter() = default;

FXSplitter::FXSplitter(FXComposite* parent, uint32_t options, int32_t x, int32_t y, int32_t width,
                       int32_t height)
    : FXSplitter(parent, nullptr, 0, options, x, y, width, height) {}

FXSplitter::FXSplitter(FXComposite* parent, FXObject* target, uint32_t identifier, uint32_t options,
                       int32_t x, int32_t y, int32_t width, int32_t height)
    : FXComposite(parent, options, x, y, width, height), constructedOptions(options) {
  flags |= FlagShown | FlagEnabled;
  setTarget(target);
  setSelector(identifier);
  useCursorsForOrientation();
}

FXSplitter::~FXSplitter() { splitWindow = nullptr; }

void FXSplitter::save(FXStream& stream) const {
  FXComposite::save(stream);
  stream.save32(barSize);
}

void FXSplitter::load(FXStream& stream) {
  FXComposite::load(stream);
  stream.load32(barSize);
}

void FXSplitter::useCursorsForOrientation() {
  FXCursor* cursor =
      application->getCursor(vertical() ? CursorVerticalSplitter : CursorHorizontalSplitter);
  setDefaultCursor(cursor);
  setDragCursor(cursor);
}

int32_t FXSplitter::keptSize(FXWindow* child, bool y, bool eitherSide) {
  const int32_t along = y ? child->getHeight() : child->getWidth();
  const bool unsized =
      eitherSide ? (child->getWidth() <= 1 && child->getHeight() <= 1) : along <= 1;
  if (!unsized) return along;
  return y ? child->getDefaultHeight(width) : child->getDefaultWidth();
}

void FXSplitter::place(FXWindow* child, bool y, int32_t position, int32_t size) {
  if (y)
    child->position(0, position, width, size);
  else
    child->position(position, 0, size, height);
}

void FXSplitter::placeRun(FXWindow* start, bool y, bool forwards, int32_t position,
                          bool eitherSide) {
  for (FXWindow* child = firstShown(start, forwards); child; child = nextShown(child, forwards)) {
    int32_t size = keptSize(child, y, eitherSide);
    const bool filler = nextShown(child, forwards) == nullptr;
    if (forwards) {
      if (filler) size = std::max(length(y) - position, 0);
      place(child, y, position, size);
      position += size + barSize;
    } else {
      if (filler) size = std::max(position, 0);
      place(child, y, position - size, size);
      position -= size + barSize;
    }
  }
}

void FXSplitter::layout() {
  // Horizontal normal and vertical reverse measure a child afresh by its size along the axis
  // only; the other two when both of its sides are at most 1.
  const bool eitherSide = vertical() != reversed();
  if (reversed())
    placeRun(getLast(), vertical(), false, length(vertical()), eitherSide);
  else
    placeRun(getFirst(), vertical(), true, 0, eitherSide);
  flags &= ~FlagNeedsLayout;
}

int32_t FXSplitter::getDefaultWidth() {
  int32_t total = 0;
  int32_t widest = 0;
  int32_t count = 0;
  for (FXWindow* child = firstShown(getFirst(), true); child; child = nextShown(child, true)) {
    const int32_t w = child->getDefaultWidth();
    total += w;
    widest = std::max(widest, w);
    ++count;
  }
  if (vertical()) return widest;
  return count > 1 ? total + (count - 1) * barSize : total;
}

int32_t FXSplitter::getDefaultHeight(int32_t) {
  int32_t total = 0;
  int32_t tallest = 0;
  int32_t count = 0;
  for (FXWindow* child = firstShown(getFirst(), true); child; child = nextShown(child, true)) {
    const int32_t h = child->getDefaultHeight(INT_MAX);
    total += h;
    tallest = std::max(tallest, h);
    ++count;
  }
  if (!vertical()) return tallest;
  return count > 1 ? total + (count - 1) * barSize : total;
}

void FXSplitter::setSplitterStyle(uint32_t style) {
  const uint32_t updated = (style & SplitterMask) | (options & ~SplitterMask);
  if (updated == options) return;
  const uint32_t changed = updated ^ options;
  if (changed & SplitterVertical) {
    for (FXWindow* child = firstShown(getFirst(), true); child; child = nextShown(child, true))
      child->resize(0, 0);
    options = updated;
    useCursorsForOrientation();
    requestLayout();
  }
  if (changed & SplitterReverse) {
    if (getFirst()) getFirst()->resize(0, 0);
    if (getLast()) getLast()->resize(0, 0);
    requestLayout();
  }
  options = updated;
}

void FXSplitter::setBarSize(int32_t size) {
  if (size == barSize) return;
  barSize = size;
  requestLayout();
}

void FXSplitter::writeSettings() {
  if (settingsName == nullptr) return;
  FXComposite::writeSettings();
  FXRegistry* registry = application->getRegistry();
  if (registry == nullptr) return;
  // Written every time, not only when it differs from the constructed orientation: else a
  // vertical entry once stored outlives the return to horizontal.
  registry->writeIntEntry(FXUnicodeString::fromUtf16(settingsName),
                          FXUnicodeString::fromUtf16(u"Vertical"), vertical() ? 1 : 0);
}

bool FXSplitter::readSettings() {
  if (!FXComposite::readSettings()) return false;
  FXRegistry* registry = application->getRegistry();
  const FXUnicodeString section = FXUnicodeString::fromUtf16(settingsName);
  if (registry->readIntEntry(section, FXUnicodeString::fromUtf16(u"Horizontal"), 0) != 0)
    setDefaultCursor(application->getCursor(CursorHorizontalSplitter));
  if (registry->readIntEntry(section, FXUnicodeString::fromUtf16(u"Vertical"), 0) != 0) {
    options |= SplitterVertical;
    setDefaultCursor(application->getCursor(CursorVerticalSplitter));
  } else {
    options &= ~SplitterVertical;
  }
  setDragCursor(getDefaultCursor());
  return true;
}

int32_t FXSplitter::onFocusUp(FXObject* sender, uint32_t selector, void* data) {
  return vertical() ? onFocusPrev(sender, selector, data) : 0;
}

int32_t FXSplitter::onFocusDown(FXObject* sender, uint32_t selector, void* data) {
  return vertical() ? onFocusNext(sender, selector, data) : 0;
}

int32_t FXSplitter::onFocusLeft(FXObject* sender, uint32_t selector, void* data) {
  return vertical() ? 0 : onFocusPrev(sender, selector, data);
}

int32_t FXSplitter::onFocusRight(FXObject* sender, uint32_t selector, void* data) {
  return vertical() ? 0 : onFocusNext(sender, selector, data);
}
