#pragma once
// What the partition and disk blocks of the bar graph draw alike: the rendered image composed
// from a scratch image, and the selection strip, focus rectangle and check mark added on every
// paint. GUI thread.

#include <cstdint>
#include <functional>

class FXApp;
class FXDC;
class FXImage;
class FXPaintDevice;

namespace diskadmin {

// Text colour of the blocks (dark blue) and of the focus rectangle, 0xAABBGGRR.
inline constexpr uint32_t kGraphTextColor = 0xff560000;
inline constexpr uint32_t kGraphFocusColor = 0xff000000;

// A new created width x height image: `drawScratch` paints a scratch image of alpha pixels, which
// is then blended onto it; the scratch is freed. Null for an empty size.
FXImage* composeGraphBlock(FXApp* application, int32_t width, int32_t height,
                           const std::function<void(FXPaintDevice&)>& drawScratch);

struct GraphDecorations {
  bool selected = false;
  bool checked = false;
  bool focused = false;
  FXImage* checkImage = nullptr;
  // The block's rectangle in the device's frame and the inset focus rectangle.
  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;
  int32_t height = 0;
  int32_t focusX = 0;
  int32_t focusY = 0;
  int32_t focusWidth = 0;
  int32_t focusHeight = 0;
};

// The selection strip along the bottom, the focus rectangle and the check mark at the top right.
void paintGraphDecorations(FXDC& dc, const GraphDecorations& decorations);

}  // namespace diskadmin
