#include "toolkit/controls/slider.h"

#include <algorithm>

#include "toolkit/app/app.h"
#include "toolkit/app/event.h"
#include "toolkit/core/diagnostics.h"
#include "toolkit/draw/theme.h"
#include "toolkit/io/stream.h"
#include "toolkit/layout/colour_items.h"
#include "toolkit/windows/composite.h"

namespace {

constexpr FXMapEntry sliderMap[] = {
    fxmapentry<&FXSlider::onMotion>(MsgMotion, 0),
    fxmapentry<&FXSlider::onEnter>(MsgEnter, 0),
    fxmapentry<&FXSlider::onLeave>(MsgLeave, 0),
    fxmapentry<&FXSlider::onFocusIn>(MsgFocusIn, 0),
    fxmapentry<&FXSlider::onFocusOut>(MsgFocusOut, 0),
    fxmapentry<&FXSlider::onLeftButtonPress>(MsgLeftButtonPress, 0),
    fxmapentry<&FXSlider::onLeftButtonRelease>(MsgLeftButtonRelease, 0),
    fxmapentry<&FXSlider::onMiddleButtonPress>(MsgMiddleButtonPress, 0),
    fxmapentry<&FXSlider::onMiddleButtonRelease>(MsgMiddleButtonRelease, 0),
    fxmapentry<&FXSlider::onKeyPress>(MsgKeyPress, 0),
    fxmapentry<&FXSlider::onKeyRelease>(MsgKeyRelease, 0),
    fxmapentry<&FXSlider::onUngrabbed>(MsgUngrabbed, 0),
    fxmapentry<&FXSlider::onQueryTip>(MsgUpdate, FXWindow::IdQueryTip),
    fxmapentry<&FXSlider::onQueryHelp>(MsgUpdate, FXWindow::IdQueryHelp),
    fxmapentry<&FXSlider::onAutoIncrement>(MsgTimeout, FXSlider::IdAutoIncrement),
    fxmapentry<&FXSlider::onAutoDecrement>(MsgTimeout, FXSlider::IdAutoDecrement),
    fxmapentry<&FXSlider::onCmdSetValue>(MsgCommand, FXWindow::IdSetValue),
    fxmapentry<&FXSlider::onCmdSetIntValue>(MsgCommand, FXWindow::IdSetIntValue),
    fxmapentry<&FXSlider::onCmdSetRealValue>(MsgCommand, FXWindow::IdSetRealValue),
    fxmapentry<&FXSlider::onCmdGetIntValue>(MsgCommand, FXWindow::IdGetIntValue),
    fxmapentry<&FXSlider::onCmdGetRealValue>(MsgCommand, FXWindow::IdGetRealValue),
    fxmapentry<&FXSlider::onCmdSetIntRange>(MsgCommand, FXWindow::IdSetIntRange),
    fxmapentry<&FXSlider::onCmdGetIntRange>(MsgCommand, FXWindow::IdGetIntRange),
    fxmapentry<&FXSlider::onCmdSetRealRange>(MsgCommand, FXWindow::IdSetRealRange),
    fxmapentry<&FXSlider::onCmdGetRealRange>(MsgCommand, FXWindow::IdGetRealRange),
};

constexpr int32_t SlotColourNumber = 5;
constexpr int32_t InsideHeadSize = 20;
constexpr int32_t ArrowHeadSize = 11;
// The band a tick option reserves across the axis.
constexpr int32_t TickBand = 4;

void* valueData(int32_t v) { return reinterpret_cast<void*>(intptr_t(v)); }

}  // namespace

FX_REGISTER_CLASS(FXSlider, FXFrame, sliderMap);

FXSlider::FXSlider() { flags |= FlagShown | FlagEnabled | FlagDoubleBuffered; }

FXSlider::FXSlider(FXComposite* parent, FXObject* target, uint32_t selector, uint32_t options,
                   int32_t x, int32_t y, int32_t width, int32_t height, int32_t padLeft,
                   int32_t padRight, int32_t padTop, int32_t padBottom)
    : FXFrame(parent, options, x, y, width, height, padLeft, padRight, padTop, padBottom),
      rangeHigh(100),
      value(50),
      headSize((options & SliderInside) ? InsideHeadSize : ArrowHeadSize) {
  setTarget(target);
  setSelector(selector);
  flags |= FlagShown | FlagEnabled | FlagDoubleBuffered;
  slotColor = getApp()->getColor(SlotColourNumber);
}

FXSlider::~FXSlider() {
  stopRepeat();
  slotColor.release();
}

void FXSlider::save(FXStream& stream) const {
  FXFrame::save(stream);
  for (int32_t field : {rangeLow, rangeHigh, value, increment, tickDelta, headPos, headSize,
                        slotSize})
    stream.save32(field);
  fxsavecolouritem(stream, slotColor);
  FXUnicodeString::save(stream, help);
  FXUnicodeString::save(stream, tip);
}

void FXSlider::load(FXStream& stream) {
  FXFrame::load(stream);
  for (int32_t* field : {&rangeLow, &rangeHigh, &value, &increment, &tickDelta, &headPos,
                         &headSize, &slotSize})
    stream.load32(*field);
  fxloadcolouritem(stream, slotColor);
  // Strings load by appending.
  help.clear();
  tip.clear();
  FXUnicodeString::load(stream, help);
  FXUnicodeString::load(stream, tip);
}

void FXSlider::layout() {
  setValue(value);
  flags &= ~uint32_t(FlagNeedsLayout);
}

int32_t FXSlider::getDefaultWidth() {
  int32_t w = 0;
  if (isVertical()) {
    w = slotSize + 6;
    if (options & SliderInside)
      w = headSize / 2 + 4;
    else if (options & (SliderArrowLeft | SliderArrowRight))
      w = headSize / 2 + slotSize + 6;
    if (options & SliderTickMarksLeft) w += TickBand;
    if (options & SliderTickMarksRight) w += TickBand;
  } else {
    w = headSize + 4;
  }
  return w + padLeft + padRight + 2 * border;
}

int32_t FXSlider::getDefaultHeight(int32_t) {
  int32_t h = 0;
  if (isVertical()) {
    h = headSize + 4;
  } else {
    h = slotSize + 6;
    if (options & SliderInside)
      h = headSize / 2 + 4;
    else if (options & (SliderArrowUp | SliderArrowDown))
      h = headSize + slotSize + 6;
    if (options & SliderTickMarksTop) h += TickBand;
    if (options & SliderTickMarksBottom) h += TickBand;
  }
  return h + padTop + padBottom + 2 * border;
}

void FXSlider::paintEvent(FXPaintDevice* device, const FXRectangle& rectangle) {
  FXTheme* theme = getApp()->getTheme();
  if (theme != nullptr && theme->paintSlider(device, rectangle, this)) return;
  paint(device, rectangle);
}

void FXSlider::enable() {
  if (flags & FlagEnabled) return;
  FXFrame::enable();
  update();
}

void FXSlider::disable() {
  if ((flags & FlagEnabled) == 0) return;
  FXFrame::disable();
  update();
}

int32_t FXSlider::headStart() const {
  return border + (isVertical() ? padTop : padLeft) + 2;
}

int32_t FXSlider::headTravel() const {
  if (isVertical()) return height - 2 * border - padTop - padBottom - headSize - 4;
  return width - 2 * border - padLeft - padRight - headSize - 4;
}

int32_t FXSlider::headPositionOf(int32_t v) const {
  const int64_t span = int64_t(rangeHigh) - rangeLow;
  if (span == 0) return headStart();
  const int64_t along = isVertical() ? int64_t(rangeHigh) - v : int64_t(v) - rangeLow;
  return int32_t(headStart() + along * headTravel() / span);
}

int32_t FXSlider::valueAt(int32_t position) const {
  const int64_t travel = headTravel();
  if (travel < 1) return rangeLow;
  const int64_t span = int64_t(rangeHigh) - rangeLow;
  const int64_t start = headStart();
  const int64_t along = isVertical() ? start + travel - position : position - start;
  return clampToRange(rangeLow + (span * along + travel / 2) / travel);
}

void FXSlider::setRange(int32_t low, int32_t high) {
  if (low > high) fxfatal("%s::setRange: trying to set negative range.", getClassName());
  if (low == rangeLow && high == rangeHigh) return;
  rangeLow = low;
  rangeHigh = high;
  setValue(value);
}

void FXSlider::setValue(int32_t newValue) {
  newValue = clampToRange(newValue);
  const int32_t position = headPositionOf(newValue);
  if (position != headPos) {
    repaintStrip(headPos, position);
    headPos = position;
  }
  value = newValue;
}

void FXSlider::setTickDelta(int32_t delta) {
  delta = std::max(delta, 0);
  if (delta == tickDelta) return;
  tickDelta = delta;
  if (options & (SliderTickMarksTop | SliderTickMarksBottom)) requestLayout();
}

void FXSlider::setSliderStyle(uint32_t style) {
  const uint32_t changed = (options & ~SliderStyleMask) | (style & SliderStyleMask);
  if (changed == options) return;
  options = changed;
  headSize = (options & SliderInside) ? InsideHeadSize : ArrowHeadSize;
  requestLayout();
  update();
}

void FXSlider::setHeadSize(int32_t size) {
  if (size == headSize) return;
  headSize = size;
  requestLayout();
  update();
}

void FXSlider::setSlotSize(int32_t size) {
  if (size == slotSize) return;
  slotSize = size;
  requestLayout();
  update();
}

void FXSlider::setSlotColor(uint32_t colour) {
  if (colour == slotColor.getColor()) return;
  slotColor.setColor(colour);
  update();
}

void FXSlider::repaintStrip(int32_t from, int32_t to) {
  const int32_t first = std::min(from, to) - 1;
  const int32_t length = headSize + std::abs(to - from) + 2;
  if (isVertical())
    updateRect(border, first, width - 2 * border, length);
  else
    updateRect(first, border, length, height - 2 * border);
}

void FXSlider::repaintHead() {
  if (isVertical())
    updateRect(border, headPos, width - 2 * border, headSize);
  else
    updateRect(headPos, border, headSize, height - 2 * border);
}

int32_t FXSlider::alongAxis(const void* event) const {
  const auto* record = static_cast<const FXEvent*>(event);
  return isVertical() ? record->winY : record->winX;
}

bool FXSlider::moveHeadTo(int32_t coordinate) {
  const int32_t wanted = coordinate - dragOffset;
  // Moved the head, or pushed it against an end.
  const bool displaced = wanted != headPos;
  const int32_t start = headStart();
  // max after min: a slider too small to travel keeps its head at the start.
  const int32_t position = std::max(start, std::min(wanted, start + headTravel()));
  if (position != headPos) {
    repaintStrip(headPos, position);
    headPos = position;
  }
  return displaced;
}

bool FXSlider::userChange(int32_t newValue, bool moveHead) {
  if (newValue == value) return false;
  if (moveHead)
    setValue(newValue);
  else
    value = newValue;
  notifyTarget(MsgChanged, valueData(value));
  flags |= FlagChanged;
  return true;
}

void FXSlider::stopRepeat() {
  if (!repeatTimer) return;
  getApp()->removeTimeout(repeatTimer);
  repeatTimer = FXTimer{};
}

void FXSlider::startRepeat(uint32_t delay, uint32_t identifier) {
  repeatTimer = getApp()->addTimeout(delay, this, identifier);
}
