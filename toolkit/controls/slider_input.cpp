// The slider's handling of the pointer, the keys, its repeat timers and the value commands.

#include <algorithm>
#include <cmath>
#include <limits>

#include "toolkit/app/app.h"
#include "toolkit/app/event.h"
#include "toolkit/controls/label.h"
#include "toolkit/controls/slider.h"

namespace {

// The arrow keys: towards smaller values and towards larger ones, per orientation.
constexpr uint32_t KeyLeft = 0xFF51, KeyKeypadLeft = 0x7F96;
constexpr uint32_t KeyUp = 0xFF52, KeyKeypadUp = 0x7F97;
constexpr uint32_t KeyRight = 0xFF53, KeyKeypadRight = 0x7F98;
constexpr uint32_t KeyDown = 0xFF54, KeyKeypadDown = 0x7F99;

// -1 for a key that lowers the value, +1 for one that raises it, 0 for any other key.
int32_t keyDirection(uint32_t code, bool vertical) {
  const uint32_t lower = vertical ? KeyUp : KeyLeft;
  const uint32_t lowerKeypad = vertical ? KeyKeypadUp : KeyKeypadLeft;
  const uint32_t raise = vertical ? KeyDown : KeyRight;
  const uint32_t raiseKeypad = vertical ? KeyKeypadDown : KeyKeypadRight;
  if (code == lower || code == lowerKeypad) return -1;
  if (code == raise || code == raiseKeypad) return 1;
  return 0;
}

uint32_t eventCode(const void* data) { return static_cast<const FXEvent*>(data)->code; }

// A real truncated towards zero, held inside the 32-bit range (NaN as 0).
int32_t truncatedReal(double real) {
  if (std::isnan(real)) return 0;
  return int32_t(std::clamp(std::trunc(real), double(std::numeric_limits<int32_t>::min()),
                            double(std::numeric_limits<int32_t>::max())));
}

}  // namespace

int32_t FXSlider::onMotion(FXObject*, uint32_t, void* data) {
  if ((flags & FlagPressed) == 0 || !isEnabled()) return 0;
  // A pointer still on the head's place changes nothing: the value of that place may differ from
  // the value shown (head places truncate, values round). The head stays under the pointer; the
  // release snaps it to the value.
  if (moveHeadTo(alongAxis(data))) userChange(valueAt(headPos), false);
  return 1;
}

int32_t FXSlider::onEnter(FXObject* sender, uint32_t selector, void* data) {
  repaintHead();
  return FXFrame::onEnter(sender, selector, data);
}

int32_t FXSlider::onLeave(FXObject* sender, uint32_t selector, void* data) {
  repaintHead();
  return FXFrame::onLeave(sender, selector, data);
}

int32_t FXSlider::onFocusIn(FXObject* sender, uint32_t selector, void* data) {
  repaintHead();
  return FXFrame::onFocusIn(sender, selector, data);
}

int32_t FXSlider::onFocusOut(FXObject* sender, uint32_t selector, void* data) {
  repaintHead();
  return FXFrame::onFocusOut(sender, selector, data);
}

int32_t FXSlider::onLeftButtonPress(FXObject*, uint32_t, void* data) {
  flags &= ~uint32_t(FlagTip);
  handle(this, fxsel(MsgFocusSelf, 0), data);
  if (!isEnabled()) return 0;
  grab();
  stopRepeat();
  if (notifyTarget(MsgLeftButtonPress, data) != 0) return 1;
  const int32_t c = alongAxis(data);
  int64_t next = value;
  if (c >= headPos && c <= headPos + headSize) {
    flags |= FlagPressed;
    dragOffset = c - headPos;
  } else if (isVertical() ? c < headPos : c > headPos + headSize) {
    next += increment;
    startRepeat(getApp()->getScrollDelay(), IdAutoIncrement);
  } else {
    next -= increment;
    startRepeat(getApp()->getScrollDelay(), IdAutoDecrement);
  }
  userChange(clampToRange(next), true);
  flags &= ~uint32_t(FlagUpdate);
  return 1;
}

int32_t FXSlider::onMiddleButtonPress(FXObject*, uint32_t, void* data) {
  flags &= ~uint32_t(FlagTip);
  if (!isEnabled()) return 0;
  grab();
  if (notifyTarget(MsgMiddleButtonPress, data) != 0) return 1;
  dragOffset = headSize / 2;
  moveHeadTo(alongAxis(data));
  userChange(valueAt(headPos), true);
  flags = (flags | FlagPressed) & ~uint32_t(FlagUpdate);
  return 1;
}

int32_t FXSlider::releaseButton(uint32_t type, void* data) {
  if (!isEnabled()) return 0;
  ungrab();
  stopRepeat();
  setValue(value);
  const bool changed = (flags & FlagChanged) != 0;
  flags = (flags & ~uint32_t(FlagChanged | FlagPressed)) | FlagUpdate;
  if (notifyTarget(type, data) == 0 && changed && getTarget() != nullptr)
    notifyTarget(MsgCommand, reinterpret_cast<void*>(intptr_t(value)));
  return 1;
}

int32_t FXSlider::onLeftButtonRelease(FXObject*, uint32_t, void* data) {
  return releaseButton(MsgLeftButtonRelease, data);
}

int32_t FXSlider::onMiddleButtonRelease(FXObject*, uint32_t, void* data) {
  return releaseButton(MsgMiddleButtonRelease, data);
}

int32_t FXSlider::onUngrabbed(FXObject* sender, uint32_t selector, void* data) {
  FXFrame::onUngrabbed(sender, selector, data);
  stopRepeat();
  flags = (flags & ~uint32_t(FlagChanged | FlagPressed)) | FlagUpdate;
  return 1;
}

int32_t FXSlider::repeatStep(int64_t step, int32_t limit, uint32_t identifier) {
  // The handle named the timer that just fired.
  repeatTimer = FXTimer{};
  int64_t next = int64_t(value) + step;
  if (step > 0 ? next < limit : next > limit)
    startRepeat(getApp()->getScrollSpeed(), identifier);
  else
    next = limit;
  return userChange(clampToRange(next), true) ? 1 : 0;
}

int32_t FXSlider::onAutoIncrement(FXObject*, uint32_t, void*) {
  return repeatStep(increment, rangeHigh, IdAutoIncrement);
}

int32_t FXSlider::onAutoDecrement(FXObject*, uint32_t, void*) {
  return repeatStep(-int64_t(increment), rangeLow, IdAutoDecrement);
}

int32_t FXSlider::onKeyPress(FXObject*, uint32_t, void* data) {
  flags &= ~uint32_t(FlagTip);
  if (!isEnabled()) return 0;
  if (notifyTarget(MsgKeyPress, data) != 0) return 1;
  const int64_t next = value + keyDirection(eventCode(data), isVertical()) * int64_t(increment);
  return userChange(clampToRange(next), true) ? 1 : 0;
}

int32_t FXSlider::onKeyRelease(FXObject*, uint32_t, void* data) {
  if (notifyTarget(MsgKeyRelease, data) != 0) return 1;
  return keyDirection(eventCode(data), isVertical()) != 0 ? 1 : 0;
}

int32_t FXSlider::onQueryTip(FXObject* sender, uint32_t, void*) {
  return fxanswerquery(this, sender, tip, (flags & FlagTip) != 0);
}

int32_t FXSlider::onQueryHelp(FXObject* sender, uint32_t, void*) {
  return fxanswerquery(this, sender, help, (flags & FlagHelp) != 0);
}

int32_t FXSlider::onCmdSetValue(FXObject*, uint32_t, void* data) {
  const auto v = int32_t(reinterpret_cast<intptr_t>(data));
  if (v != value) setValue(v);
  return 1;
}

int32_t FXSlider::onCmdSetIntValue(FXObject*, uint32_t, void* data) {
  const int32_t v = *static_cast<const int32_t*>(data);
  if (v != value) setValue(v);
  return 1;
}

int32_t FXSlider::onCmdSetRealValue(FXObject*, uint32_t, void* data) {
  const int32_t v = truncatedReal(*static_cast<const double*>(data));
  if (v != value) setValue(v);
  return 1;
}

int32_t FXSlider::onCmdGetIntValue(FXObject*, uint32_t, void* data) {
  *static_cast<int32_t*>(data) = value;
  return 1;
}

int32_t FXSlider::onCmdGetRealValue(FXObject*, uint32_t, void* data) {
  *static_cast<double*>(data) = double(value);
  return 1;
}

int32_t FXSlider::onCmdSetIntRange(FXObject*, uint32_t, void* data) {
  const auto* range = static_cast<const int32_t*>(data);
  setRange(range[0], range[1]);
  return 1;
}

int32_t FXSlider::onCmdGetIntRange(FXObject*, uint32_t, void* data) {
  auto* range = static_cast<int32_t*>(data);
  range[0] = rangeLow;
  range[1] = rangeHigh;
  return 1;
}

int32_t FXSlider::onCmdSetRealRange(FXObject*, uint32_t, void* data) {
  const auto* range = static_cast<const double*>(data);
  setRange(truncatedReal(range[0]), truncatedReal(range[1]));
  return 1;
}

int32_t FXSlider::onCmdGetRealRange(FXObject*, uint32_t, void* data) {
  auto* range = static_cast<double*>(data);
  range[0] = double(rangeLow);
  range[1] = double(rangeHigh);
  return 1;
}
