// FXVFollowBox: the pointer (cursor choice, press, drag, release) and the value commands.

#include <algorithm>
#include <cstdint>

#include "toolkit/app/app.h"
#include "toolkit/app/event.h"
#include "widgets/controls/follow_box.h"

namespace {

// Application cursors: the arrow, the horizontal resize, the move.
constexpr uint32_t kArrowCursor = 0;
constexpr uint32_t kResizeCursor = 3;
constexpr uint32_t kMoveCursor = 7;
// The drag in progress, the flag a press clears, and the flag a grab clears.
constexpr uint32_t kDragging = 0x2000;
constexpr uint32_t kPressCleared = 0x80;
constexpr uint32_t kGrabCleared = 0x4;
constexpr uint32_t kChanged = 0x8000;

}  // namespace

uint32_t FXVFollowBox::valueAt(int32_t pointerX) const {
  // A bar narrower than its margins maps nothing.
  if (pixelRange <= 0) return 0;
  const int64_t p = std::max<int64_t>(int64_t(pointerX) - grabOffset, 0);
  const int64_t v = p * int64_t(total) / pixelRange;
  return v > int64_t(UINT32_MAX) ? UINT32_MAX : uint32_t(v);
}

bool FXVFollowBox::dragTo(int32_t pointerX) {
  uint32_t v = valueAt(pointerX);
  const uint32_t length = end - start;
  switch (dragMode) {
    case DragLeft: {
      const uint32_t highest = end > minimumLength ? end - minimumLength : 0;
      v = std::min(v, highest);
      if (uint64_t(total) < uint64_t(end) + v - start) totalTooSmall(total - v);
      // The end stays where it was, even when setStart moved it (a subclass may re-read both).
      const uint32_t oldEnd = end;
      if (v == start || !setStart(v)) return false;
      setEnd(oldEnd);
      return true;
    }
    case DragRight:
      v = std::min(v, total);
      return v != end && setEnd(v);
    case DragSegment:
      if (uint64_t(v) + length > total) v = total >= length ? total - length : 0;
      return v != start && setStart(v);
    default:
      return false;
  }
}

void FXVFollowBox::chooseCursor(int32_t x, int32_t y) {
  dragMode = DragNone;
  FXCursor* resize = application->getCursor(kResizeCursor);
  switch (hitTest(x, y)) {
    case LeftHandle:
      if (options & FollowBoxLeftGrip) {
        setDefaultCursor(resize);
        setDragCursor(resize);
        dragMode = DragLeft;
      }
      break;
    case RightHandle:
      if (options & FollowBoxRightGrip) {
        setDefaultCursor(resize);
        setDragCursor(resize);
        dragMode = DragRight;
      }
      break;
    case Segment:
      if (options & FollowBoxMoveSegment) {
        setDefaultCursor(handCursor);
        setDragCursor(application->getCursor(kMoveCursor));
        dragMode = DragSegment;
      }
      break;
    default:
      setDefaultCursor(application->getCursor(kArrowCursor));
      setDragCursor(application->getCursor(kArrowCursor));
      break;
  }
}

int32_t FXVFollowBox::onMotion(FXObject*, uint32_t, void* data) {
  if (!isEnabled()) return 0;
  const auto* event = static_cast<const FXEvent*>(data);
  if ((flags & kDragging) == 0) {
    chooseCursor(event->winX, event->winY);
    return 0;
  }
  if (!dragTo(event->winX)) return 0;
  flags |= kChanged;
  notifyTarget(MsgChanged, nullptr);
  return 1;
}

int32_t FXVFollowBox::onLeftBtnPress(FXObject*, uint32_t, void* data) {
  if (!isEnabled()) return 0;
  flags &= ~kPressCleared;
  handle(this, fxsel(MsgFocusSelf, 0), data);
  if (notifyTarget(MsgLeftButtonPress, data) != 0) return 1;
  const int32_t x = static_cast<const FXEvent*>(data)->winX;
  if (dragMode == DragRight)
    grabOffset = x + origin - segmentWidth - segmentX;
  else if (dragMode == DragLeft || dragMode == DragSegment)
    grabOffset = x + origin - segmentX;
  else
    return 1;
  grab();
  flags &= ~kGrabCleared;
  flags |= kDragging;
  return 1;
}

int32_t FXVFollowBox::onLeftBtnRelease(FXObject* sender, uint32_t selector, void* data) {
  if (!isEnabled() || !canRelease()) return 0;
  ungrab();
  if (notifyTarget(MsgLeftButtonRelease, data) != 0) return 1;
  flags &= ~kDragging;
  dragMode = DragNone;
  onMotion(sender, selector, data);
  return 1;
}

int32_t FXVFollowBox::onCmdSetValue(FXObject*, uint32_t, void* data) {
  setValue(*static_cast<const uint32_t*>(data));
  return 1;
}

int32_t FXVFollowBox::onCmdSetLimits(FXObject*, uint32_t, void* data) {
  const auto* limits = static_cast<const uint32_t*>(data);
  setLimits(limits[0], limits[1]);
  return 1;
}

int32_t FXVFollowBox::onCmdGetValue(FXObject*, uint32_t, void* data) {
  *static_cast<uint32_t*>(data) = getValue();
  return 1;
}

int32_t FXVFollowBox::onCmdGetLimits(FXObject*, uint32_t, void* data) {
  auto* limits = static_cast<uint32_t*>(data);
  limits[0] = minimumLength;
  limits[1] = maximumLength;
  return 1;
}
