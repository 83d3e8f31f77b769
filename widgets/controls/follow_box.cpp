#include "widgets/controls/follow_box.h"

#include <algorithm>

#include "toolkit/app/app.h"
#include "toolkit/draw/png_cursor.h"
#include "widgets/controls/value_art.h"

namespace {

constexpr FXMapEntry followBoxMap[] = {
    fxmapentry<&FXVFollowBox::onMotion>(MsgMotion, 0),
    fxmapentry<&FXVFollowBox::onLeftBtnPress>(MsgLeftButtonPress, 0),
    fxmapentry<&FXVFollowBox::onLeftBtnRelease>(MsgLeftButtonRelease, 0),
    fxmapentry<&FXVFollowBox::onCmdSetValue>(MsgCommand, FXVFollowBox::IdSetValue),
    fxmapentry<&FXVFollowBox::onCmdSetLimits>(MsgCommand, FXVFollowBox::IdSetLimits),
    fxmapentry<&FXVFollowBox::onCmdGetValue>(MsgCommand, FXVFollowBox::IdGetValue),
    fxmapentry<&FXVFollowBox::onCmdGetLimits>(MsgCommand, FXVFollowBox::IdGetLimits),
};

constexpr int32_t kHandHotX = 10;
constexpr int32_t kHandHotY = 10;
constexpr int32_t kDefaultHeight = 40;

}  // namespace

FX_REGISTER_CLASS(FXVFollowBox, FXFrame, followBoxMap);

FXVFollowBox::FXVFollowBox() { initialise(); }

FXVFollowBox::FXVFollowBox(FXComposite* parent, FXObject* target, uint32_t selector,
                           uint32_t options, int32_t x, int32_t y, int32_t width, int32_t height,
                           int32_t padLeft, int32_t padRight, int32_t padTop, int32_t padBottom)
    : FXFrame(parent, options, x, y, width, height, padLeft, padRight, padTop, padBottom) {
  flags |= FlagShown | FlagEnabled;
  setTarget(target);
  setSelector(selector);
  initialise();
}

void FXVFollowBox::initialise() {
  leftHandle = (options & FollowBoxLeftGrip) ? GripWidth : 0;
  rightHandle = (options & FollowBoxRightGrip) ? GripWidth : 0;
  if (application == nullptr) return;
  backColour = application->getColor(5);
  baseColour = application->getColor(0);
  hiliteColour = application->getColor(2);
  shadowColour = application->getColor(3);
  font = application->getFont(0);
  handCursor = new FXPNGCursor(application, fxart_open_hand.bytes, fxart_open_hand.size, 0,
                               kHandHotX, kHandHotY);
}

FXVFollowBox::~FXVFollowBox() {
  delete handCursor;
  handCursor = nullptr;
}

void FXVFollowBox::create() {
  FXFrame::create();
  if (handCursor != nullptr) handCursor->create();
}

void FXVFollowBox::destroy() {
  if (handCursor != nullptr) handCursor->destroy();
  FXFrame::destroy();
}

int32_t FXVFollowBox::getDefaultHeight(int32_t) { return kDefaultHeight; }

bool FXVFollowBox::setStart(uint32_t v) {
  // Compared before subtracting, so an end below the minimum length clamps at 0.
  const uint32_t lowest = end > minimumLength ? end - minimumLength : 0;
  if (v > end || end - v < minimumLength) v = lowest;
  if (v <= end && end - v > maximumLength) v = end - maximumLength;
  if (v == start) return false;
  start = v;
  requestLayout();
  return true;
}

bool FXVFollowBox::setEnd(uint32_t v) {
  v = std::min(v, total);
  const uint64_t longest = uint64_t(start) + maximumLength;
  if (v < start || v - start < minimumLength) v = uint32_t(std::min<uint64_t>(uint64_t(start) + minimumLength, UINT32_MAX));
  if (v >= start && v - start > maximumLength) v = uint32_t(longest);
  if (v == end) return false;
  end = v;
  requestLayout();
  return true;
}

void FXVFollowBox::totalTooSmall(uint32_t) {}
bool FXVFollowBox::canRelease() { return true; }
int32_t FXVFollowBox::reservedWidth() { return 10; }

void FXVFollowBox::setValue(uint32_t v) {
  const uint32_t grips = options & (FollowBoxLeftGrip | FollowBoxMoveSegment | FollowBoxRightGrip);
  if ((grips & (FollowBoxLeftGrip | FollowBoxMoveSegment)) && !(grips & FollowBoxRightGrip)) {
    const uint32_t oldStart = start;
    const uint32_t oldEnd = end;
    setStart(v);
    if (grips & FollowBoxMoveSegment) setEnd(oldEnd + start - oldStart);
  } else if (grips == FollowBoxRightGrip) {
    setEnd(v);
  }
}

void FXVFollowBox::setLimits(uint32_t minimum, uint32_t maximum) {
  if (minimum == minimumLength && maximum == maximumLength) return;
  minimumLength = minimum;
  maximumLength = maximum;
  if (maximum >= minimum && total < maximum - minimum) total = maximum - minimum;
  setStart(start);
  setEnd(end);
}

void FXVFollowBox::setTotal(uint32_t newTotal) {
  total = newTotal;
  requestLayout();
}

uint32_t FXVFollowBox::getValue() const {
  return (options & (FollowBoxLeftGrip | FollowBoxMoveSegment)) ? start : end;
}

void FXVFollowBox::layout() {
  FXFrame::layout();
  origin = border + leftMargin + leftHandle;
  trackWidth = width - (2 * border + leftMargin + rightMargin + reservedWidth());
  pixelRange = trackWidth - leftHandle - rightHandle;
  updatePositions();
  flags &= ~uint32_t(FlagNeedsLayout);
}

void FXVFollowBox::updatePositions() {
  if (total == 0) return;
  const int64_t range = std::max(pixelRange, 0);
  const auto s = int32_t(range * start / total);
  const auto e = int32_t(range * end / total);
  const int32_t newX = origin + s;
  const int32_t newWidth = e - s + reservedWidth();
  const int32_t inner = height - 2 * border;
  if (newX != segmentX) {
    const int32_t from = std::min(segmentX, newX) - leftHandle;
    updateRect(from, border, std::abs(newX - segmentX) + leftHandle + 1, inner);
    updateRect(newX, border, newWidth, inner);
  }
  const int32_t oldRight = segmentX + segmentWidth;
  const int32_t newRight = newX + newWidth;
  if (newRight != oldRight) {
    const int32_t from = std::min(oldRight, newRight) - rightHandle;
    updateRect(from, border, std::abs(newRight - oldRight) + 2 * rightHandle + 1, inner);
  }
  segmentX = newX;
  segmentWidth = newWidth;
}
