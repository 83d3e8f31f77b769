// The collapse and expand animation of an icon group: 700 ms on the monotonic clock, run inside
// the call that changed the state, the items sliding with the group's lower edge.
#include <chrono>
#include <thread>

#include "core/monotonic_clock.h"
#include "toolkit/draw/paint_device.h"
#include "widgets/elements/icon_group.h"

void FXVIconGroup::animateCollapse(bool expanding) {
  FXVContainerWindow* window = getContainerWindow();
  if (window == nullptr) return;
  const int32_t headerHeight = getHeaderHeight(width);
  update(headerRect);
  window->repaint();
  if (expanding) {
    const int32_t full = getDefaultHeight(width);
    position(x, y, width, full);
    layout();
    // The items start hidden under the header.
    moveChildren(0, -(full - headerHeight));
  }
  const int32_t distance = height - headerHeight;
  flags |= FlagAnimating;
  // Held for the whole animation, as every step paints.
  std::unique_ptr<FXPaintDevice> held =
      window->id() != nullptr ? FXPaintDevice::forWindow(window) : nullptr;
  if (expanding) position(x, y, width, headerHeight);
  window->handle(this, fxsel(NoticeAnimationStart, 0), nullptr);
  const uint32_t started = Processor::MonotonicMilliseconds();
  uint32_t lastStep = UINT32_MAX;
  // A group not laid out yet has nothing to slide: it ends at once.
  while (distance > 0) {
    const uint64_t elapsed = uint32_t(Processor::MonotonicMilliseconds() - started);
    const uint32_t step = uint32_t(elapsed * uint64_t(distance) / AnimationMilliseconds);
    if (step == lastStep) {
      std::this_thread::sleep_for(std::chrono::microseconds(350 / distance));
      continue;
    }
    lastStep = step;
    if (step > uint32_t(distance)) break;
    const int32_t next =
        expanding ? headerHeight + int32_t(step) : headerHeight + distance - int32_t(step);
    const int32_t change = next - height;
    position(x, y, width, next);
    moveChildren(0, change);
    window->requestLayout();
    window->forceRefresh();
    window->repaint();
  }
  if (!expanding) position(x, y, width, headerHeight);
  window->handle(this, fxsel(NoticeAnimationEnd, 0), nullptr);
  flags &= ~FlagAnimating;
  requestLayout();
}
