// The scroll bar's presses, drags, wheel glide and repeat timers.

#include "toolkit/layout/scrollbar.h"

#include <algorithm>
#include <cstdlib>

#include "toolkit/app/app.h"
#include "toolkit/app/event.h"
#include "toolkit/draw/theme.h"

namespace {

// Shift, Control or Alt held turn a drag into the fine drag.
constexpr uint32_t kFineDragState = FXStateShift | FXStateControl | FXStateAlt;
// Buttons held: the wheel is left to others.
constexpr uint32_t kButtonsState = FXStateLeftButton | FXStateMiddleButton | FXStateRightButton;
constexpr uint32_t kGlideMilliseconds = 5;
constexpr int32_t kWheelNotch = 120;
constexpr int32_t kGlideTicks = 16;

const FXEvent& barEventOf(void* data) { return *static_cast<const FXEvent*>(data); }
void* barPositionData(int32_t value) { return reinterpret_cast<void*>(intptr_t(value)); }

}  // namespace

void FXScrollbar::startTimer(uint32_t milliseconds, uint32_t identifier) {
  timer = getApp()->addTimeout(milliseconds, this, identifier);
}

void FXScrollbar::removeTimer() {
  if (!timer) return;
  getApp()->removeTimeout(timer);
  timer = {};
}

int32_t FXScrollbar::onEnterLeave(FXObject* sender, uint32_t selector, void* data) {
  if (fxseltype(selector) == MsgEnter)
    FXWindow::onEnter(sender, selector, data);
  else
    FXWindow::onLeave(sender, selector, data);
  if (isEnabled() && getApp()->getTheme()->repaintOnFocus(nullptr)) update();
  return 1;
}

int32_t FXScrollbar::beginPress(uint32_t type, void* data) {
  if (!isEnabled()) return 0;
  grab();
  removeTimer();
  if (notifyTarget(type, data)) return 1;
  flags &= ~FlagUpdate;
  return -1;
}

int32_t FXScrollbar::pressPart(int32_t at, int32_t arrowLength, const PressSteps& steps) {
  const uint32_t delay = getApp()->getScrollDelay();
  if (at < arrowLength) {
    mode = PressBackArrow;
    startTimer(delay, steps.arrowBackTimer);
    return position - steps.arrowStep;
  }
  if (at >= barLength() - arrowLength) {
    mode = PressForwardArrow;
    startTimer(delay, steps.arrowForwardTimer);
    return position + steps.arrowStep;
  }
  if (at < thumbPosition) {
    mode = PressTroughBefore;
    startTimer(delay, steps.troughBackTimer);
    return position - steps.troughStep;
  }
  mode = PressTroughAfter;
  startTimer(delay, steps.troughForwardTimer);
  return position + steps.troughStep;
}

void FXScrollbar::moveByPress(int32_t wanted) {
  update();
  wanted = clampPosition(wanted);
  if (wanted == position) return;
  setPosition(wanted);
  notifyTarget(MsgChanged, barPositionData(position));
  flags |= FlagChanged;
}

int32_t FXScrollbar::onLeftButtonPress(FXObject*, uint32_t, void* data) {
  if (const int32_t answer = beginPress(MsgLeftButtonPress, data); answer >= 0) return answer;
  const FXEvent& event = barEventOf(data);
  const int32_t at = alongBar(event.winX, event.winY);
  const int32_t arrow = isHorizontal() ? height : std::min(width, height / 2);
  const bool onThumb = at >= arrow && at < barLength() - arrow && at >= thumbPosition &&
                       at < thumbPosition + thumbSize;
  int32_t wanted = position;
  if (onThumb) {
    mode = (!isHorizontal() && (event.state & kFineDragState)) ? PressFine : PressThumb;
    flags |= FlagPressed;
    dragPoint = at - thumbPosition;
  } else {
    wanted = pressPart(
        at, arrow,
        {line, page, IdRepeatLineForward, IdRepeatLineBack, IdRepeatPageForward, IdRepeatPageBack});
  }
  moveByPress(wanted);
  return 1;
}

int32_t FXScrollbar::onRightButtonPress(FXObject*, uint32_t, void* data) {
  if (const int32_t answer = beginPress(MsgRightButtonPress, data); answer >= 0) return answer;
  const FXEvent& event = barEventOf(data);
  const int32_t at = alongBar(event.winX, event.winY);
  const int32_t arrow = barThickness();
  const bool onThumb = at >= arrow && at < barLength() - arrow && at >= thumbPosition &&
                       at < thumbPosition + thumbSize;
  int32_t wanted = position;
  if (onThumb) {
    mode = PressFine;
    flags |= FlagPressed;
    if (isHorizontal()) dragPoint = event.winX;
  } else {
    wanted = pressPart(
        at, arrow,
        {1, line, IdRepeatUnitForward, IdRepeatUnitBack, IdRepeatLineForward, IdRepeatLineBack});
  }
  moveByPress(wanted);
  return 1;
}

double FXScrollbar::positionOfThumb(int32_t start, bool rounded) const {
  const int32_t travel = barLength() - 2 * barThickness() - thumbSize;
  if (travel < 1) return 0;
  const double offset = double(start - barThickness()) * double(range - page);
  return (rounded ? offset + travel / 2 : offset) / travel;
}

int32_t FXScrollbar::onMiddleButtonPress(FXObject*, uint32_t, void* data) {
  if (const int32_t answer = beginPress(MsgMiddleButtonPress, data); answer >= 0) return answer;
  const FXEvent& event = barEventOf(data);
  mode = PressThumb;
  flags |= FlagPressed;
  dragPoint = thumbSize / 2;
  moveThumbTo(alongBar(event.winX, event.winY) - thumbSize / 2);
  const double wanted =
      std::clamp(positionOfThumb(thumbPosition, false), 0.0, double(std::max(lastPosition(), 0)));
  if (int32_t(wanted) == position) return 1;
  return movePosition(int32_t(wanted));
}

int32_t FXScrollbar::movePosition(int32_t value) {
  position = value;
  notifyTarget(MsgChanged, barPositionData(position));
  flags |= FlagChanged;
  return 1;
}

int32_t FXScrollbar::onMotion(FXObject*, uint32_t, void* data) {
  if (!isEnabled() || !(flags & FlagPressed)) return 0;
  const FXEvent& event = barEventOf(data);
  if (event.state & kFineDragState) mode = PressFine;
  const int32_t at = alongBar(event.winX, event.winY);
  double wanted = position;
  if (mode & PressThumb) {
    moveThumbTo(at - dragPoint);
    wanted = positionOfThumb(thumbPosition, true);
  } else if (mode & PressFine) {
    wanted = clampPosition(at + position - alongBar(event.lastX, event.lastY));
    placeThumbFor(int32_t(wanted));
  }
  wanted = std::clamp(wanted, 0.0, double(std::max(lastPosition(), 0)));
  if (int32_t(wanted) == position) return 0;
  return movePosition(int32_t(wanted));
}

int32_t FXScrollbar::onButtonRelease(FXObject*, uint32_t selector, void* data) {
  if (!isEnabled()) return 0;
  const bool changed = (flags & FlagChanged) != 0;
  ungrab();
  mode = 0;
  dragPoint = 0;
  flags &= ~(FlagPressed | FlagChanged);
  flags |= FlagUpdate;
  update();
  removeTimer();
  if (notifyTarget(fxseltype(selector), data)) return 1;
  if (changed) notifyTarget(MsgCommand, barPositionData(position));
  return 1;
}

int32_t FXScrollbar::onUngrabbed(FXObject* sender, uint32_t selector, void* data) {
  FXWindow::onUngrabbed(sender, selector, data);
  removeTimer();
  dragPoint = 0;
  mode = 0;
  flags &= ~(FlagPressed | FlagChanged);
  flags |= FlagUpdate;
  return 1;
}

int32_t FXScrollbar::onMouseWheel(FXObject*, uint32_t, void* data) {
  if (!isEnabled()) return 0;
  removeTimer();
  const FXEvent& event = barEventOf(data);
  if (event.state & kButtonsState) return 0;
  int32_t step = std::min(page, getApp()->getWheelLines() * line);
  if (event.state & FXStateAlt)
    step = line;
  else if (event.state & FXStateControl)
    step = page;
  int32_t goal = dragPoint != 0 ? dragPoint : position;
  goal -= int32_t(int64_t(step) * int32_t(event.code) / kWheelNotch);
  dragPoint = clampPosition(goal);
  if (dragPoint == position) return 1;
  glideStep = dragPoint - position;
  if (std::abs(glideStep) > kGlideTicks) glideStep /= kGlideTicks;
  startTimer(kGlideMilliseconds, IdWheelGlide);
  return 1;
}

int32_t FXScrollbar::onTimeWheelGlide(FXObject*, uint32_t, void*) {
  timer = {};
  const int32_t next = position + glideStep;
  const bool short_ = glideStep > 0 ? next < dragPoint : next > dragPoint;
  if (short_) {
    setPosition(next);
    notifyTarget(MsgChanged, barPositionData(position));
    startTimer(kGlideMilliseconds, IdWheelGlide);
    return 1;
  }
  setPosition(dragPoint);
  notifyTarget(MsgCommand, barPositionData(position));
  dragPoint = 0;
  return 1;
}

int32_t FXScrollbar::repeatStep(uint32_t identifier) const {
  switch (identifier) {
    case IdRepeatLineForward:
      return line;
    case IdRepeatLineBack:
      return -line;
    case IdRepeatPageForward:
      return page;
    case IdRepeatPageBack:
      return -page;
    case IdRepeatUnitForward:
      return 1;
    default:
      return -1;
  }
}

// The timer runs on while the step leaves room for another; the last step lands on the end.
int32_t FXScrollbar::onTimeRepeat(FXObject*, uint32_t selector, void*) {
  timer = {};
  const uint32_t identifier = fxselid(selector);
  const int32_t step = repeatStep(identifier);
  int32_t next = position + step;
  const bool more = step > 0 ? next < lastPosition() : next > 0;
  if (more)
    startTimer(getApp()->getScrollSpeed(), identifier);
  else
    next = step > 0 ? lastPosition() : 0;
  if (next == position) return 0;
  setPosition(next);
  notifyTarget(MsgChanged, barPositionData(position));
  flags |= FlagChanged;
  return 1;
}
