#pragma once
// The scroll bar's skins, composed once and blitted. A bar step repaints its thumb and troughs; the
// nine-part painter samples, averages and composites each piece every time, while the composed
// result depends only on the skin frame, the size and the background. Along the bar the stretched
// middle is one line repeated, so a long part is kept as its two ends around a short run of that
// line and blitted piece by piece. GUI thread only.

#include <cstdint>
#include <memory>
#include <vector>

#include "toolkit/draw/rectangle.h"

class FXImage;
class FXPaintDevice;

class XPBarSkins {
 public:
  XPBarSkins();
  ~XPBarSkins();
  XPBarSkins(const XPBarSkins&) = delete;
  XPBarSkins& operator=(const XPBarSkins&) = delete;

  // The same pixels as the nine-part painter gives for frame `frame` of `frames` of `skin` over
  // `destination` on a true-colour device with its back colour as background, within its clip.
  void draw(FXPaintDevice& dc, const FXRectangle& destination, const FXImage* skin, int32_t frame,
            int32_t frames, bool horizontal);
  void clear();
  // Whether `draw` covers every pixel of `destination` within the clip (the copies are opaque): a
  // part too small for its corners is left out.
  static bool drawsWhole(const FXImage* skin, int32_t frames, bool horizontal,
                         const FXRectangle& destination);

 private:
  struct Composed;
  const FXImage& composed(FXPaintDevice& dc, const FXImage* skin, int32_t frame, int32_t frames,
                          int32_t w, int32_t h);
  void blit(FXPaintDevice& dc, const FXRectangle& clip, const FXRectangle& destination,
            const FXImage& image, bool horizontal, int32_t at, int32_t length, int32_t from) const;

  std::vector<std::unique_ptr<Composed>> kept;
  int32_t keptLoads = -1;
};
