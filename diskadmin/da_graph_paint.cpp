// The bar graph's blocks on paper: the partition block's picture (its holder draws it, so the
// resizer draws its segments the same way) and what every block adds on each paint.
#include "diskadmin/da_graph_paint.h"

#include <memory>

#include "diskadmin/da_graph_base.h"
#include "diskadmin/da_items.h"
#include "toolkit/app/app.h"
#include "toolkit/draw/colour_value.h"
#include "toolkit/draw/font.h"
#include "toolkit/draw/image.h"
#include "toolkit/draw/paint_device.h"
#include "toolkit/draw/rectangle.h"
#include "toolkit/draw/theme_xp.h"
#include "widgets/elements/element.h"

namespace diskadmin {
namespace {

// The scratch image is laid over the cache as it is, its alpha deciding.
constexpr uint8_t kScratchBlend[4] = {0, 1, 1, 255};
constexpr uint32_t kScratchOptions = ImageAlpha;

FXRectangle rectangle(int32_t x, int32_t y, int32_t width, int32_t height) {
  return FXRectangle(int16_t(x), int16_t(y), int16_t(width), int16_t(height));
}

// Frame `frame` of a strip of `frames` frames stacked vertically.
FXRectangle frameOf(const FXImage* image, int32_t frame, int32_t frames) {
  const int32_t height = image->getHeight() / frames;
  return rectangle(0, frame * height, image->getWidth(), height);
}

void skin(FXPaintDevice& device, int32_t index, const FXRectangle& place, int32_t frame,
          int32_t frames, uint32_t mode) {
  const FXImage* image = FXVDaBaseGraphView::sharedImage(index);
  if (image == nullptr || place.w <= 0 || place.h <= 0) return;
  FXThemeXP::drawSkin(&device, place, image, frameOf(image, frame, frames), mode);
}

// The text cut to the room with "...", or empty when nothing but the dots would be left.
FXUnicodeString fitted(const FXUnicodeString& text, const FXFont* font, int32_t room, bool& cut) {
  int32_t width = room;
  cut = false;
  FXUnicodeString result = fxfittext(text, font, width, true, cut);
  if (result.length() == 3 && result.array()[0] == u'.' && result.array()[1] == u'.' &&
      result.array()[2] == u'.')
    return FXUnicodeString();
  return result;
}

void drawLine(FXPaintDevice& device, const FXUnicodeString& text, int32_t top, const FXFont* font) {
  if (text.length() == 0) return;
  device.drawString(6, top + font->getFontAscent(), text.array(), uint32_t(text.length()));
}

bool isFileSystemKind(int32_t kind) {
  return kind >= FXVDaBrowserItem::KindPrimary && kind <= FXVDaBrowserItem::KindVolume;
}

}  // namespace

FXImage* composeGraphBlock(FXApp* application, int32_t width, int32_t height,
                           const std::function<void(FXPaintDevice&)>& drawScratch) {
  if (width <= 0 || height <= 0) return nullptr;
  auto cache = std::make_unique<FXImage>(application, nullptr, 0, width, height);
  auto scratch = std::make_unique<FXImage>(application, nullptr, kScratchOptions, width, height);
  cache->create();
  scratch->create();
  {
    std::unique_ptr<FXPaintDevice> device = FXPaintDevice::forDrawable(scratch.get());
    drawScratch(*device);
  }
  std::unique_ptr<FXPaintDevice> device = FXPaintDevice::forDrawable(cache.get());
  device->drawImageBlended(scratch.get(), 0, 0, kScratchBlend);
  return cache.release();
}

void paintGraphDecorations(FXDC& dc, const GraphDecorations& at) {
  if (at.selected) {
    const FXImage* strip = FXVDaBaseGraphView::sharedImage(FXVDaBaseGraphView::ImageSelection);
    auto* device = dynamic_cast<FXPaintDevice*>(&dc);
    if (strip != nullptr && device != nullptr)
      FXThemeXP::drawSkin(device, rectangle(at.x, at.y + at.height - 4 - 1, at.width, 4), strip,
                          rectangle(0, 0, strip->getWidth(), strip->getHeight()),
                          FXVDaBaseGraphView::SkinPlain);
  }
  if (at.focused) {
    dc.setForeColor(kGraphFocusColor);
    dc.drawFocusRect(at.focusX, at.focusY, at.focusWidth, at.focusHeight);
  }
  if (at.checked && at.checkImage != nullptr)
    dc.drawImage(at.checkImage, at.x + at.width - at.checkImage->getWidth() - 2, at.y + 2);
}

}  // namespace diskadmin

using diskadmin::composeGraphBlock;

uint32_t FXVDaHolder::graphUsedWidth(int32_t width) const {
  if (sizeSectors == 0 || width <= 6) return 0;
  // Exact truncation of used x ((width - 6) / size), with free clamped to the size.
  return uint32_t(uint64_t(usedSectors()) * uint64_t(width - 6) / sizeSectors);
}

void FXVDaHolder::graphTexts(const FXFont* font, int32_t room, FXUnicodeString& first,
                             FXUnicodeString& second) const {
  bool cut = false;
  FXUnicodeString name, capacity;
  const bool hasName = getProperty(0, name);
  const bool hasCapacity = getProperty(8, capacity);
  if (!diskadmin::isFileSystemKind(kind)) {
    first = hasName ? diskadmin::fitted(name, font, room, cut) : FXUnicodeString();
    second = hasCapacity ? diskadmin::fitted(capacity, font, room, cut) : FXUnicodeString();
    return;
  }
  const FXUnicodeString letterText =
      letter != 0 ? FXUnicodeString::concatChar(FXUnicodeString::fromUtf16N(&letter, 1), u':')
                  : FXUnicodeString();
  FXUnicodeString label;
  if (labelText.length() != 0) {
    label = labelText;
    if (letter != 0) {
      label = FXUnicodeString::concatUtf16(label, u" (");
      label = FXUnicodeString::concatUtf16(FXUnicodeString::concat(label, letterText), u")");
    }
  } else {
    label = letterText;
  }
  first = diskadmin::fitted(label, font, room, cut);
  if (cut && letter != 0) first = diskadmin::fitted(letterText, font, room, cut);
  FXUnicodeString line = capacity;
  if (hasName && name.length() != 0)
    line = FXUnicodeString::concat(FXUnicodeString::concatUtf16(line, u"  "), name);
  second = diskadmin::fitted(line, font, room, cut);
}

void FXVDaHolder::paintGraphBlock(FXDC* dc, FXImage** cache, FXFont* font, FXImage* checkImage,
                                  bool enabled, bool selected, bool checked, bool focused,
                                  uint32_t colour, int32_t, const FXVRect& block) const {
  using diskadmin::rectangle;
  const int32_t width = block.w;
  const int32_t height = block.h;
  if (*cache == nullptr) {
    const int32_t frame = enabled ? 0 : 1;
    const bool fileSystem = diskadmin::isFileSystemKind(kind);
    *cache = composeGraphBlock(dc->application(), width, height, [&](FXPaintDevice& scratch) {
      diskadmin::skin(scratch, FXVDaBaseGraphView::ImageBlock, rectangle(0, 0, width, height),
                      frame, 2, FXVDaBaseGraphView::SkinPlain);
      scratch.setForeColor(colour);
      diskadmin::skin(scratch, FXVDaBaseGraphView::ImageStripe, rectangle(2, 1, width - 6, 14), 0,
                      1, FXVDaBaseGraphView::SkinTinted);
      scratch.setBackColor(dc->application()->getColor(0).getColor());
      diskadmin::skin(scratch, FXVDaBaseGraphView::ImageStripeOverlay,
                      rectangle(2, 1, width - 6, 14), frame, 2, FXVDaBaseGraphView::SkinTinted);
      if (!fileSystem) return;
      const FXImage* mark = FXVDaBaseGraphView::sharedImage(FXVDaBaseGraphView::ImageProblem);
      if (problemCode != 0 && mark != nullptr)
        scratch.drawImage(mark, 2, (14 - mark->getHeight()) / 2 + 1);
      const uint32_t used = graphUsedWidth(width);
      if (used > 0)
        diskadmin::skin(scratch, FXVDaBaseGraphView::ImageUsed,
                        rectangle(3, 16, int32_t(used), height - 22), frame, 2,
                        FXVDaBaseGraphView::SkinTinted);
    });
    if (*cache != nullptr && font != nullptr) {
      std::unique_ptr<FXPaintDevice> device = FXPaintDevice::forDrawable(*cache);
      device->clipToRect(6, 19, width - 12, height - 22);
      device->setTextFont(font);
      device->setForeColor(diskadmin::kGraphTextColor);
      FXUnicodeString first, second;
      graphTexts(font, width - 16, first, second);
      diskadmin::drawLine(*device, first, 19, font);
      diskadmin::drawLine(*device, second, 19 + font->getFontHeight(), font);
    }
  }
  if (*cache != nullptr) dc->drawImage(*cache, block.x, block.y);
  diskadmin::GraphDecorations decorations;
  decorations.selected = selected;
  decorations.checked = checked;
  decorations.focused = focused;
  decorations.checkImage = checkImage;
  decorations.x = block.x;
  decorations.y = block.y;
  decorations.width = width;
  decorations.height = height;
  decorations.focusX = block.x + 3;
  decorations.focusY = block.y + 2;
  decorations.focusWidth = width - 7;
  decorations.focusHeight = height - 7;
  diskadmin::paintGraphDecorations(*dc, decorations);
}
