#include "toolkit/tests/layout/layout_fixture.h"

#include "graphics/input_event.h"
#include "graphics/window.h"

namespace layouttest {

SizedChild::SizedChild(FXWindow* parent, uint32_t hints, int32_t defaultWidth,
                       int32_t defaultHeight)
    : FXWindow(parent, hints, 0, 0, 0, 0),
      defaultWidth(defaultWidth),
      defaultHeight(defaultHeight) {
  flags |= FlagShown;
}

std::ostream& operator<<(std::ostream& out, const Rect& rect) {
  return out << "(" << rect.x << ", " << rect.y << ", " << rect.w << ", " << rect.h << ")";
}

Rect rectOf(const FXWindow* window) {
  return {window->getX(), window->getY(), window->getWidth(), window->getHeight()};
}

}  // namespace layouttest

namespace layouttest {

int countExposes(const FXWindow* window) {
  int count = 0;
  GrInputEvent event;
  for (int taken = 0; taken < 100000 && GrTakeExpose(&event); ++taken)
    if (event.window == window->platformWindow()) ++count;
  return count;
}

}  // namespace layouttest
