#include "toolkit/layout/scrollbar.h"

#include <algorithm>

#include "toolkit/app/app.h"
#include "toolkit/draw/theme.h"
#include "toolkit/io/stream.h"
#include "toolkit/layout/colour_items.h"
#include "toolkit/windows/composite.h"

// clang-format off
static const FXMapEntry scrollbarMap[] = {
    fxmapentry<&FXScrollbar::onEnterLeave>(MsgEnter, 0),
    fxmapentry<&FXScrollbar::onEnterLeave>(MsgLeave, 0),
    fxmapentry<&FXScrollbar::onMotion>(MsgMotion, 0),
    fxmapentry<&FXScrollbar::onMouseWheel>(MsgMouseWheel, 0),
    fxmapentry<&FXScrollbar::onLeftButtonPress>(MsgLeftButtonPress, 0),
    fxmapentry<&FXScrollbar::onButtonRelease>(MsgLeftButtonRelease, 0),
    fxmapentry<&FXScrollbar::onMiddleButtonPress>(MsgMiddleButtonPress, 0),
    fxmapentry<&FXScrollbar::onButtonRelease>(MsgMiddleButtonRelease, 0),
    fxmapentry<&FXScrollbar::onRightButtonPress>(MsgRightButtonPress, 0),
    fxmapentry<&FXScrollbar::onButtonRelease>(MsgRightButtonRelease, 0),
    fxmapentry<&FXScrollbar::onUngrabbed>(MsgUngrabbed, 0),
    fxmapentry<&FXScrollbar::onTimeWheelGlide>(MsgTimeout, FXScrollbar::IdWheelGlide),
    fxmaprange<&FXScrollbar::onTimeRepeat>(MsgTimeout, FXScrollbar::IdRepeatLineForward,
                                           FXScrollbar::IdRepeatUnitBack),
    fxmapentry<&FXScrollbar::onCmdSetValue>(MsgCommand, FXWindow::IdSetValue),
    fxmapentry<&FXScrollbar::onCmdSetIntValue>(MsgCommand, FXWindow::IdSetIntValue),
    fxmapentry<&FXScrollbar::onCmdGetIntValue>(MsgCommand, FXWindow::IdGetIntValue),
    fxmapentry<&FXScrollbar::onCmdSetIntRange>(MsgCommand, FXWindow::IdSetIntRange),
    fxmapentry<&FXScrollbar::onCmdGetIntRange>(MsgCommand, FXWindow::IdGetIntRange),
};
// clang-format on
FX_REGISTER_CLASS(FXScrollbar, FXWindow, scrollbarMap);

namespace {

// The bar's thickness before the theme's say.
constexpr int32_t kBarSize = 15;
constexpr int32_t kSmallestThumb = 8;

}  // namespace

FXScrollbar::FXScrollbar() = default;

FXScrollbar::FXScrollbar(FXComposite* parent, FXObject* target, uint32_t identifier,
                         uint32_t options, int32_t x, int32_t y, int32_t width, int32_t height)
    : FXWindow(parent, options, x, y, width, height) {
  flags |= FlagShown | FlagEnabled;
  FXApp* application = getApp();
  backColor = application->getColor(0);
  hiliteColor = application->getColor(2);
  shadowColor = application->getColor(3);
  borderColor = application->getColor(1);
  setTarget(target);
  setSelector(identifier);
}

FXScrollbar::~FXScrollbar() {
  removeTimer();
  hiliteColor.release();
  shadowColor.release();
  borderColor.release();
}

void FXScrollbar::save(FXStream& stream) const {
  FXWindow::save(stream);
  fxsavecolouritem(stream, hiliteColor);
  fxsavecolouritem(stream, shadowColor);
  fxsavecolouritem(stream, borderColor);
  stream.save32(range);
  stream.save32(page);
  stream.save32(line);
  stream.save32(position);
}

void FXScrollbar::load(FXStream& stream) {
  FXWindow::load(stream);
  fxloadcolouritem(stream, hiliteColor);
  fxloadcolouritem(stream, shadowColor);
  fxloadcolouritem(stream, borderColor);
  stream.load32(range);
  stream.load32(page);
  stream.load32(line);
  stream.load32(position);
}

void FXScrollbar::layout() {
  setPosition(position);
  flags &= ~FlagNeedsLayout;
}

int32_t FXScrollbar::getDefaultWidth() {
  int32_t size = kBarSize;
  getApp()->getTheme()->scrollbarWidth(size);
  return isHorizontal() ? 2 * size + kSmallestThumb : size;
}

int32_t FXScrollbar::getDefaultHeight(int32_t) {
  int32_t size = kBarSize;
  getApp()->getTheme()->scrollbarWidth(size);
  return isHorizontal() ? size : 2 * size + kSmallestThumb;
}

void FXScrollbar::paintEvent(FXPaintDevice* device, const FXRectangle& rectangle) {
  if (!getApp()->getTheme()->paintScrollbar(device, this)) paint(device, rectangle);
}

// A stored value out of 1..range (a loaded stream, a smaller range) is clamped here too, so the
// position never stays past range - page.
void FXScrollbar::setRange(int32_t value) {
  value = std::max(value, 1);
  if (value == range) return;
  range = value;
  page = std::clamp(page, 1, range);
  setPosition(position);
}

void FXScrollbar::setPage(int32_t value) {
  value = std::clamp(value, 1, range);
  if (value == page) return;
  page = value;
  setPosition(position);
}

void FXScrollbar::setLine(int32_t value) { line = value <= 0 ? 1 : value; }

void FXScrollbar::setPosition(int32_t value) {
  position = clampPosition(value);
  placeThumbFor(position);
}

int32_t FXScrollbar::clampPosition(int32_t value) const {
  return std::clamp(value, 0, std::max(lastPosition(), 0));
}

// page * travel overflows 32 bits for ranges in the billions; the product is taken in 64.
void FXScrollbar::placeThumbFor(int32_t value) {
  const int32_t oldStart = thumbPosition;
  const int32_t oldEnd = thumbPosition + thumbSize;
  const int32_t arrow = barThickness();
  const int32_t travel = barLength() - 2 * arrow;
  thumbSize = int32_t(int64_t(page) * travel / range);
  if (thumbSize < kSmallestThumb) thumbSize = kSmallestThumb;
  thumbPosition = arrow;
  if (page < range)
    thumbPosition += int32_t(double(value) * double(travel - thumbSize) / double(range - page));
  if (thumbPosition == oldStart && thumbPosition + thumbSize == oldEnd) return;
  repaintAlong(std::min(oldStart, thumbPosition), std::max(oldEnd, thumbPosition + thumbSize));
}

void FXScrollbar::moveThumbTo(int32_t start) {
  const int32_t arrow = barThickness();
  start = std::max(std::min(start, barLength() - arrow - thumbSize), arrow);
  if (start == thumbPosition) return;
  const int32_t oldStart = thumbPosition;
  thumbPosition = start;
  repaintAlong(std::min(oldStart, start), std::max(oldStart, start) + thumbSize);
}

void FXScrollbar::repaintAlong(int32_t start, int32_t end) {
  if (isHorizontal())
    updateRect(start, 0, end - start, height);
  else
    updateRect(0, start, width, end - start);
}

void FXScrollbar::setHiliteColor(uint32_t colour) {
  if (colour == hiliteColor.getColor()) return;
  hiliteColor = FXColorValue(colour);
  update();
}

void FXScrollbar::setShadowColor(uint32_t colour) {
  if (colour == shadowColor.getColor()) return;
  shadowColor = FXColorValue(colour);
  update();
}

void FXScrollbar::setBorderColor(uint32_t colour) {
  if (colour == borderColor.getColor()) return;
  borderColor = FXColorValue(colour);
  update();
}

void FXScrollbar::setScrollbarStyle(uint32_t style) {
  const uint32_t changed = (options & ~ScrollbarHorizontal) | (style & ScrollbarHorizontal);
  if (changed == options) return;
  options = changed;
  requestLayout();
  update();
}

int32_t FXScrollbar::onCmdSetValue(FXObject*, uint32_t, void* data) {
  setPosition(int32_t(reinterpret_cast<intptr_t>(data)));
  return 1;
}

int32_t FXScrollbar::onCmdSetIntValue(FXObject*, uint32_t, void* data) {
  if (data) setPosition(*static_cast<const int32_t*>(data));
  return 1;
}

int32_t FXScrollbar::onCmdGetIntValue(FXObject*, uint32_t, void* data) {
  if (data) *static_cast<int32_t*>(data) = position;
  return 1;
}

int32_t FXScrollbar::onCmdSetIntRange(FXObject*, uint32_t, void* data) {
  if (data) setRange(static_cast<const int32_t*>(data)[1]);
  return 1;
}

int32_t FXScrollbar::onCmdGetIntRange(FXObject*, uint32_t, void* data) {
  if (!data) return 1;
  static_cast<int32_t*>(data)[0] = 0;
  static_cast<int32_t*>(data)[1] = range;
  return 1;
}
