#include "toolkit/draw/xp_bar_skins.h"

#include <algorithm>

#include "toolkit/draw/image.h"
#include "toolkit/draw/paint_device.h"
#include "toolkit/draw/theme_xp.h"

namespace {

// Lines of the stretched middle kept in a long part's composed copy.
constexpr int32_t kMiddleRun = 32;
// A bar has few parts and states; past this many copies, sizes are changing: start over.
constexpr size_t kMostKept = 48;

}  // namespace

struct XPBarSkins::Composed {
  const FXImage* skin;
  int32_t frame, frames, w, h;
  uint32_t background;
  FXImage image;
};

XPBarSkins::XPBarSkins() = default;
XPBarSkins::~XPBarSkins() = default;

void XPBarSkins::clear() { kept.clear(); }

void XPBarSkins::draw(FXPaintDevice& dc, const FXRectangle& destination, const FXImage* skin,
                      int32_t frame, int32_t frames, bool horizontal) {
  FXRectangle clip;
  dc.clipBounds(clip);
  if (FXRectangle::intersectionOf(clip, destination).empty()) return;
  if (!drawsWhole(skin, frames, horizontal, destination)) return;
  const int32_t frameHeight = skin->getHeight() / frames;
  // The corner along the bar, as the painter takes it at full size.
  const int32_t corner = horizontal ? skin->getWidth() / 2 : frameHeight / 2;
  const int32_t along = horizontal ? destination.w : destination.h;
  const int32_t across = horizontal ? destination.h : destination.w;
  // Shorter than its two corners, a part has smaller corners: composed at its own length.
  if (along < 2 * corner) {
    const FXImage& image =
        composed(dc, skin, frame, frames, horizontal ? along : across, horizontal ? across : along);
    blit(dc, clip, destination, image, horizontal, 0, along, 0);
    return;
  }
  const int32_t keptLength = 2 * corner + kMiddleRun;
  const FXImage& image = composed(dc, skin, frame, frames, horizontal ? keptLength : across,
                                  horizontal ? across : keptLength);
  blit(dc, clip, destination, image, horizontal, 0, corner, 0);
  const int32_t middleEnd = along - corner;
  const int32_t clipStart = horizontal ? clip.x - destination.x : clip.y - destination.y;
  const int32_t clipEnd = clipStart + (horizontal ? clip.w : clip.h);
  // Only the runs the clip reaches: a thumb step repaints a few lines of a long trough.
  int32_t run = corner + std::max(0, (clipStart - corner) / kMiddleRun) * kMiddleRun;
  for (; run < middleEnd && run < clipEnd; run += kMiddleRun)
    blit(dc, clip, destination, image, horizontal, run, std::min(kMiddleRun, middleEnd - run),
         corner);
  blit(dc, clip, destination, image, horizontal, middleEnd, corner, corner + kMiddleRun);
}

bool XPBarSkins::drawsWhole(const FXImage* skin, int32_t frames, bool horizontal,
                            const FXRectangle& destination) {
  const int32_t frameHeight = skin->getHeight() / frames;
  const int32_t corner = horizontal ? skin->getWidth() / 2 : frameHeight / 2;
  const int32_t acrossCorner = horizontal ? frameHeight / 2 : skin->getWidth() / 2;
  const int32_t along = horizontal ? destination.w : destination.h;
  const int32_t across = horizontal ? destination.h : destination.w;
  return std::min(corner, along / 2) > 0 && std::min(acrossCorner, across / 2) > 0;
}

const FXImage& XPBarSkins::composed(FXPaintDevice& dc, const FXImage* skin, int32_t frame,
                                    int32_t frames, int32_t w, int32_t h) {
  const uint32_t background = dc.backColor();
  if (keptLoads != FXThemeXP::skinLoads()) {
    kept.clear();
    keptLoads = FXThemeXP::skinLoads();
  }
  for (auto entry = kept.begin(); entry != kept.end(); ++entry) {
    const Composed& found = **entry;
    if (found.skin != skin || found.frame != frame || found.frames != frames || found.w != w ||
        found.h != h || found.background != background)
      continue;
    // A bar step asks for the same few parts each time: they stay at the front.
    std::rotate(kept.begin(), entry, entry + 1);
    return kept.front()->image;
  }
  if (kept.size() >= kMostKept) kept.clear();
  auto made = std::unique_ptr<Composed>(new Composed{
      skin, frame, frames, w, h, background,
      // No alpha plane: the composed pixels are opaque and go out as a plain copy.
      FXImage(dc.application(), nullptr, ImageOwned, w, h)});
  made->image.create();
  {
    auto offScreen = FXPaintDevice::forDrawable(&made->image);
    offScreen->setBackColor(background);
    FXThemeXP::drawSkinFrame(offScreen.get(), FXRectangle(0, 0, w, h), skin, frame, frames,
                             SkinNine);
  }
  kept.push_back(std::move(made));
  return kept.back()->image;
}

// `length` lines of the destination from `at` on, from the copy's lines from `from` on; `clip` is
// the device's clip bounds.
void XPBarSkins::blit(FXPaintDevice& dc, const FXRectangle& clip, const FXRectangle& destination,
                      const FXImage& image, bool horizontal, int32_t at, int32_t length,
                      int32_t from) const {
  const FXRectangle area =
      horizontal ? FXRectangle(destination.x + at, destination.y, length, destination.h)
                 : FXRectangle(destination.x, destination.y + at, destination.w, length);
  if (FXRectangle::intersectionOf(clip, area).empty()) return;
  dc.drawImage(area, &image, horizontal ? from : 0, horizontal ? 0 : from);
}
