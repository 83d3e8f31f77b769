#pragma once
// The layout tests' pieces over the window fixture: a child whose default width and height the
// test sets, so every rectangle a container gives it is known, and a rectangle to compare.

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>

#include "toolkit/tests/windows/window_fixture.h"
#include "toolkit/windows/window.h"

namespace layouttest {

// A shown child window with fixed default sizes (the height is the same for every width).
class SizedChild : public FXWindow {
 public:
  SizedChild(FXWindow* parent, uint32_t hints, int32_t defaultWidth, int32_t defaultHeight);
  int32_t getDefaultWidth() override { return defaultWidth; }
  int32_t getDefaultHeight(int32_t) override { return defaultHeight; }
  int32_t defaultWidth;
  int32_t defaultHeight;
};

struct Rect {
  int32_t x, y, w, h;
  bool operator==(const Rect&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Rect& rect);

Rect rectOf(const FXWindow* window);

}  // namespace layouttest

namespace layouttest {

// Takes every pending expose and counts those of `window`'s platform window.
int countExposes(const FXWindow* window);

}  // namespace layouttest

namespace grtest {
class OwnedImage;
struct HeadlessMode;
}  // namespace grtest

namespace layouttest {

// The screen's top-left `width` x `height` corner against the golden picture "<name>_<mode>" of
// toolkit/tests/golden.
::testing::AssertionResult cardMatchesGolden(const grtest::HeadlessMode& mode, int32_t width,
                                             int32_t height, const std::string& name);
// The same for an area of the screen.
::testing::AssertionResult areaMatchesGolden(const grtest::HeadlessMode& mode, const Rect& area,
                                             const std::string& name);

}  // namespace layouttest
