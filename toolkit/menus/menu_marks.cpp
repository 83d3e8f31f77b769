#include "toolkit/menus/menu_marks.h"

#include "toolkit/app/app.h"
#include "toolkit/draw/image.h"
#include "toolkit/draw/paint_device.h"

FXMenuMarkSet::FXMenuMarkSet(Source first, Source second)
    : sources{first, second}, sourceCount(2) {}

FXMenuMarkSet::FXMenuMarkSet(Source only) : sources{only, {nullptr, 0}}, sourceCount(1) {}

void FXMenuMarkSet::acquire(FXApp* application) {
  if (created++ > 0) return;
  // A detach leaves the pictures; a later first creation keeps using them.
  if (images[0] != nullptr) return;
  ++loadCount;
  for (int32_t index = 0; index < sourceCount; ++index) {
    const FXEmbeddedArt& art = *sources[index].art;
    images[index] = application->loadImage(art.bytes, art.size, sources[index].imageOptions, 0);
    images[index]->create();
  }
}

void FXMenuMarkSet::release(FXApp* application) {
  if (created == 0 || --created > 0) return;
  for (int32_t index = 0; index < sourceCount; ++index) {
    if (images[index] == nullptr) continue;
    application->releaseObject(images[index]);
    images[index] = nullptr;
  }
}

void FXMenuMarkSet::forget() {
  if (created > 0) --created;
}

void fxdrawmenumark(FXPaintDevice* device, const FXImage* image, int32_t row, int32_t x,
                    int32_t y) {
  static constexpr uint8_t plainBlend[4] = {0, 0, 0, 0};
  const int32_t rowHeight = image->getHeight() / MenuMarkStates;
  const FXRectangle area{int16_t(x), int16_t(y), int16_t(image->getWidth()), int16_t(rowHeight)};
  device->drawImageBlended(area, image, 0, row * rowHeight, plainBlend);
}
