// The nine-part skin painter: corners copied, edges and centre stretched.

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "graphics/context.h"
#include "graphics/image.h"
#include "toolkit/draw/image.h"
#include "toolkit/draw/paint_device.h"
#include "toolkit/draw/rectangle.h"
#include "toolkit/draw/theme_xp.h"
#include "toolkit/draw/visual.h"

namespace {

// Each channel (a + b) >> 1, opaque.
uint32_t averageColour(uint32_t a, uint32_t b) {
  uint32_t colour = 0xff000000u;
  for (int shift = 0; shift < 24; shift += 8)
    colour |= ((((a >> shift) & 0xffu) + ((b >> shift) & 0xffu)) >> 1) << shift;
  return colour;
}

// The colour a pixel of an alpha skin shows over the background: its colours are premultiplied,
// so the background adds (255 - alpha) / 256 of itself, each channel at most 255.
uint32_t overBackground(uint32_t premultiplied, uint32_t alpha, uint32_t background) {
  if (alpha == 0) return background | 0xff000000u;
  uint32_t colour = 0xff000000u;
  for (int shift = 0; shift < 24; shift += 8) {
    const uint32_t under = ((background >> shift) & 0xffu) * (255 - alpha) / 256;
    colour |= std::min(255u, ((premultiplied >> shift) & 0xffu) + under) << shift;
  }
  return colour;
}

// A picture of one row of the skin repeated down `height` rows, or (`acrossRows` false) of one
// column of it repeated across `width` columns: a stretched strip then takes one draw, with one
// clip, instead of one a line.
class RepeatedPiece {
 public:
  RepeatedPiece(const GrImage& skin, int32_t sx, int32_t sy, int32_t width, int32_t height,
                bool acrossRows) {
    const size_t count = size_t(width) * size_t(height);
    const size_t bytes = size_t(skin.bytesPerPixel);
    if (skin.pixels != nullptr) pixels_.resize(count * bytes);
    if (skin.alpha != nullptr) alpha_.resize(count);
    for (int32_t row = 0; row < height; ++row) {
      const size_t from = size_t(sy + (acrossRows ? 0 : row)) * size_t(skin.width) + size_t(sx);
      const size_t to = size_t(row) * size_t(width);
      if (acrossRows) {
        if (skin.pixels != nullptr)
          std::memcpy(&pixels_[to * bytes], skin.pixels + from * bytes, size_t(width) * bytes);
        if (skin.alpha != nullptr) std::memcpy(&alpha_[to], skin.alpha + from, size_t(width));
        continue;
      }
      if (skin.pixels != nullptr && bytes == 4) {
        // One word repeated: a store the compiler widens, not a copy call per pixel.
        uint32_t word;
        std::memcpy(&word, skin.pixels + from * 4, 4);
        uint8_t* row = &pixels_[to * 4];
        for (int32_t column = 0; column < width; ++column) std::memcpy(row + column * 4, &word, 4);
      } else if (skin.pixels != nullptr) {
        for (int32_t column = 0; column < width; ++column)
          std::memcpy(&pixels_[(to + size_t(column)) * bytes], skin.pixels + from * bytes, bytes);
      }
      if (skin.alpha != nullptr) std::memset(&alpha_[to], skin.alpha[from], size_t(width));
    }
    picture_.wrap(width, height, pixels_.empty() ? nullptr : pixels_.data(),
                  alpha_.empty() ? nullptr : alpha_.data(), skin.flags);
    picture_.depth = skin.depth;
    picture_.bytesPerPixel = skin.bytesPerPixel;
  }
  RepeatedPiece(const RepeatedPiece&) = delete;
  RepeatedPiece& operator=(const RepeatedPiece&) = delete;
  const GrImage& picture() const { return picture_; }

 private:
  std::vector<uint8_t> pixels_;
  std::vector<uint8_t> alpha_;
  GrImage picture_;
};

// Where the pieces come from and where they go. An alpha skin is shown over the background
// colour: its pieces composite over it and its sampled colours are blended with it.
struct SkinPainter {
  FXPaintDevice& target;
  // Opened on the first sample that cannot be read in place: most skins never need it.
  std::unique_ptr<FXPaintDevice>& reader;
  const FXImage* source;
  FXRectangle from;  // within `source`
  bool alphaSkin;
  bool strips;
  // The target keeps true colour, so a piece may composite over a fill of the background.
  bool deepTarget;
  uint32_t background;
  int32_t cw, ch;
  int32_t x0, x1, y0, y1, xl, xr, yt, yb;
  // The bounds of what the paint may change: pieces wholly outside are not drawn at all.
  int32_t clipLeft, clipTop, clipRight, clipBottom;

  bool visible(int32_t x, int32_t y, int32_t w, int32_t h) const {
    return x < clipRight && x + w > clipLeft && y < clipBottom && y + h > clipTop;
  }
  // The part of [from, to) along one axis that lies between `low` and `high`.
  static std::pair<int32_t, int32_t> within(int32_t from, int32_t to, int32_t low, int32_t high) {
    return {std::max(from, low), std::min(to, high)};
  }
  void copy(int32_t x, int32_t y, int32_t w, int32_t h, int32_t sx, int32_t sy) {
    if (visible(x, y, w, h)) copyUnclipped(x, y, w, h, sx, sy);
  }
  void copyUnclipped(int32_t x, int32_t y, int32_t w, int32_t h, int32_t sx, int32_t sy) {
    const FXRectangle area{int16_t(x), int16_t(y), int16_t(w), int16_t(h)};
    if (!alphaSkin) {
      target.drawImage(area, source, sx, sy);
    } else if (strips) {
      const uint8_t overTarget[4] = {1, 0, 0, 255};
      target.drawImageBlended(area, source, sx, sy, overTarget);
    } else if (deepTarget) {
      target.setForeColor(background | 0xff000000u);
      target.paintRect(x, y, w, h);
      const uint8_t overFill[4] = {1, 0, 0, 255};
      target.drawImageBlended(area, source, sx, sy, overFill);
    } else {
      const uint8_t overBackgroundColour[4] = {0, 1, 0, 255};
      target.drawImageBlended(area, source, sx, sy, overBackgroundColour);
    }
  }
  // A strip: one line of the skin from (sx, sy) repeated over the destination rectangle, down it
  // (`acrossRows`) or across it, drawn as the pieces of strips are.
  void repeat(int32_t x, int32_t y, int32_t w, int32_t h, int32_t sx, int32_t sy, bool acrossRows) {
    if (w <= 0 || h <= 0) return;
    const RepeatedPiece piece(*source->surface(), sx, sy, w, h, acrossRows);
    // The piece belongs to no image, so it goes to the graphics layer as the image draws would.
    const GrRect area{x, y, x + w, y + h};
    if (!alphaSkin)
      target.getContext()->drawImage(area, piece.picture(), 0, 0);
    else
      target.getContext()->drawImageAlpha(area, &piece.picture(), 0, 0, GrBlendFlags{1, 0, 0, 255});
  }
  uint32_t at(int32_t x, int32_t y) {
    const GrImage* surface = source->surface();
    if (!alphaSkin || surface->bytesPerPixel != 4) {
      if (!reader) reader = FXPaintDevice::forDrawable(const_cast<FXImage*>(source));
      return reader->pixelAt(x, y);
    }
    // RGBA pixels are read in place: red in the first byte.
    const ptrdiff_t index = ptrdiff_t{y} * surface->width + x;
    const uint8_t* pixel = surface->pixels + index * 4;
    const uint32_t colour = pixel[0] | uint32_t(pixel[1]) << 8 | uint32_t(pixel[2]) << 16;
    const uint32_t alpha = surface->alpha != nullptr ? surface->alpha[index] : 255;
    return overBackground(colour, alpha, background);
  }
  int32_t rightColumn() const { return from.x + from.w - cw; }
  int32_t bottomRow() const { return from.y + from.h - ch; }
  int32_t middleColumn() const { return from.x + cw; }
  int32_t middleRow() const { return from.y + ch; }

  void corners(uint32_t flags) {
    if (flags & SkinTop) {
      if (flags & SkinLeft) copy(x0, y0, cw, ch, from.x, from.y);
      if (flags & SkinRight) copy(xr, y0, cw, ch, rightColumn(), from.y);
    }
    if (flags & SkinBottom) {
      if (flags & SkinLeft) copy(x0, yb, cw, ch, from.x, bottomRow());
      if (flags & SkinRight) copy(xr, yb, cw, ch, rightColumn(), bottomRow());
    }
  }
  // `count` lines, line i in colour(i); neighbours of one colour are filled together by
  // fill(first, how many).
  // Only lines begin to end are drawn.
  template <class Colour, class Fill>
  void lines(int32_t begin, int32_t end, Colour colour, Fill fill) {
    int32_t first = begin;
    uint32_t current = end > begin ? colour(begin) : 0;
    for (int32_t i = begin + 1; i <= end; ++i) {
      const uint32_t next = i < end ? colour(i) : ~current;
      if (next == current) continue;
      target.setForeColor(current);
      fill(first, i - first);
      first = i;
      current = next;
    }
  }
  // A side column of the destination at x from the skin's columns starting at sx.
  void side(int32_t x, int32_t sx, bool strips) {
    if (yt >= yb || !visible(x, yt, cw, yb - yt)) return;
    const auto [top, bottom] = within(yt, yb, clipTop, clipBottom);
    if (strips) {
      repeat(x, top, cw, bottom - top, sx, middleRow(), true);
      return;
    }
    lines(
        std::max(0, clipLeft - x), std::min(cw, clipRight - x),
        [&](int32_t c) {
          return averageColour(at(sx + c, middleRow()), at(sx + c, middleRow() + 1));
        },
        [&](int32_t c, int32_t n) { target.paintRect(x + c, top, n, bottom - top); });
  }
  // A top or bottom row of the destination at y from the skin's rows starting at sy.
  void edge(int32_t y, int32_t sy, bool strips) {
    if (xl >= xr || !visible(xl, y, xr - xl, ch)) return;
    const auto [left, right] = within(xl, xr, clipLeft, clipRight);
    if (strips) {
      repeat(left, y, right - left, ch, middleColumn(), sy, false);
      return;
    }
    lines(
        std::max(0, clipTop - y), std::min(ch, clipBottom - y),
        [&](int32_t r) {
          return averageColour(at(middleColumn(), sy + r), at(middleColumn() + 1, sy + r));
        },
        [&](int32_t r, int32_t n) { target.paintRect(left, y + r, right - left, n); });
  }
  void centre(bool strips) {
    if (xl >= xr || yt >= yb || !visible(xl, yt, xr - xl, yb - yt)) return;
    // Composited strips leave a colour only the target knows, sampled where the full paint
    // samples it even when that pixel lies outside the clip; the skin itself is not read then,
    // since an alpha mask has no colours to read.
    uint32_t colour = 0;
    if (strips) {
      copyUnclipped(xl, yt, 1, 1, middleColumn(), middleRow());
      colour = target.pixelAt(xl, yt) | 0xff000000u;
    } else {
      colour = at(middleColumn(), middleRow()) | 0xff000000u;
    }
    target.setForeColor(colour);
    target.paintRect(xl, yt, xr - xl, yb - yt);
  }
};

}  // namespace

void FXThemeXP::drawSkin(FXPaintDevice* dc, const FXRectangle& destination, const FXImage* skin,
                         const FXRectangle& source, uint32_t flags) {
  if (flags == 0) return;
  const int32_t cw = std::min({skin->getWidth() / 2, source.w / 2, destination.w / 2});
  const int32_t ch = std::min({skin->getHeight() / 2, source.h / 2, destination.h / 2});
  if (cw <= 0 || ch <= 0) return;
  // An off-screen image has the destination's coordinates, and only what lies inside the clip
  // reaches the device.
  FXRectangle clip;
  dc->clipBounds(clip);
  if (FXRectangle::intersectionOf(clip, destination).empty()) return;
  const bool strips = (flags & SkinStrips) != 0;
  const bool alphaSkin = (skin->getOptions() & ImageAlpha) != 0;
  const uint32_t foreground = dc->foreColor();
  FXApp* app = dc->application();

  // Shallow displays get the skin through a true-colour image, dithered once on the way down.
  std::optional<FXImage> offScreenImage;
  std::unique_ptr<FXPaintDevice> offScreen;
  const FXVisual* visual = dc->getVisual();
  if ((flags & SkinOffScreen) && visual != nullptr && visual->getDepth() <= 16) {
    offScreenImage.emplace(app, nullptr, ImageAlpha | ImageOwned, destination.w, destination.h);
    offScreenImage->create();
    if (strips) dc->grabArea(destination, &*offScreenImage, 0, 0);
    offScreen = FXPaintDevice::forDrawable(&*offScreenImage);
    offScreen->moveOrigin(-destination.x, -destination.y);
    if (!strips) {
      offScreen->setForeColor(dc->foreColor());
      offScreen->setBackColor(dc->backColor());
    }
  }
  FXPaintDevice& target = offScreen ? *offScreen : *dc;

  {
    std::unique_ptr<FXPaintDevice> reader;
    const int32_t x0 = destination.x, x1 = destination.x + destination.w;
    const int32_t y0 = destination.y, y1 = destination.y + destination.h;
    const FXVisual* targetVisual = target.getVisual();
    SkinPainter painter{target,
                        reader,
                        skin,
                        source,
                        alphaSkin,
                        strips,
                        targetVisual == nullptr || targetVisual->getDepth() > 16,
                        dc->backColor(),
                        cw,
                        ch,
                        x0,
                        x1,
                        y0,
                        y1,
                        x0 + cw,
                        x1 - cw,
                        y0 + ch,
                        y1 - ch,
                        clip.x,
                        clip.y,
                        clip.x + clip.w,
                        clip.y + clip.h};
    painter.corners(flags);
    if (flags & SkinLeft) painter.side(x0, source.x, strips);
    if (flags & SkinRight) painter.side(painter.xr, painter.rightColumn(), strips);
    if (flags & SkinTop) painter.edge(y0, source.y, strips);
    if (flags & SkinBottom) painter.edge(painter.yb, painter.bottomRow(), strips);
    if (flags & SkinCentre) painter.centre(strips);
  }

  if (offScreen) {
    offScreen.reset();
    const uint8_t opaque[4] = {0, 1, 1, 255};
    dc->drawImageBlended(destination, &*offScreenImage, 0, 0, opaque);
    return;
  }
  dc->setForeColor(foreground);
}
