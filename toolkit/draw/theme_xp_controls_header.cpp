// The XP look of a horizontal header: each cell is drawn off-screen on its skin face, then the
// item draws itself on it; the space right of the last cell gets the header's end piece.

#include <memory>

#include "toolkit/controls/header.h"
#include "toolkit/draw/image.h"
#include "toolkit/draw/paint_device.h"
#include "toolkit/draw/rectangle.h"
#include "toolkit/draw/theme_xp.h"
#include "toolkit/draw/xp_skins.h"

namespace {

// The face frames of an item.
constexpr int32_t FaceNormal = 0;
constexpr int32_t FacePressed = 2;
constexpr int32_t FaceDisabled = 4;

int32_t faceOf(const FXHeader& header, int32_t index) {
  if (!header.isEnabled()) return FaceDisabled;
  const bool buttons = (header.getOptions() & HeaderButton) != 0;
  if (buttons && header.isActivePressed() && header.getActiveItem() == index) return FacePressed;
  return FaceNormal;
}

// One cell of w x h at x: face and item through an image of its own.
void paintCell(FXPaintDevice& dc, FXHeader& header, int32_t index, const FXImage* faces, int32_t x,
               int32_t w, int32_t h) {
  FXImage cell(header.getApp(), nullptr, 0, w, h);
  cell.create();
  {
    auto cellDc = FXPaintDevice::forDrawable(&cell);
    cellDc->setForeColor(dc.foreColor());
    const int32_t frames = fxxpskininfo(XPSkinHeaderItem).frames;
    FXThemeXP::drawSkin(cellDc.get(), fxxprect(0, 0, w, h), faces,
                        fxxpskinframe(faces, faceOf(header, index), frames), SkinNine);
    header.retrieveItem(index)->draw(&header, cellDc.get(), 0, 0, w, h);
  }
  dc.drawImage(&cell, x, 0);
}

}  // namespace

// The header's left pad is its scroll offset: a list scrolled sideways moves its header's
// cells by it.
bool FXThemeXP::paintHeader(FXPaintDevice* dc, FXHeader* header) {
  if (header->getOptions() & HeaderVertical) return false;
  const FXImage* faces = skin(XPSkinHeaderItem);
  const FXImage* end = skin(XPSkinHeaderEnd);
  if (faces == nullptr || end == nullptr) return false;
  FXRectangle bounds;
  dc->clipBounds(bounds);
  dc->setForeColor(header->getBackColor().getColor());
  const int32_t height = header->getHeight();
  const int32_t offset = header->getPadLeft();
  if (offset > 0)
    drawSkin(dc, fxxprect(0, 0, offset, height), faces,
             fxxpskinframe(faces, FaceNormal, fxxpskininfo(XPSkinHeaderItem).frames), SkinNine);
  int32_t x = offset;
  for (int32_t index = 0; index < header->getNumItems(); ++index) {
    if (!header->isItemShown(index)) continue;
    const int32_t w = header->retrieveItem(index)->getWidth(header);
    if (w > 0 && height > 0 && bounds.x < x + w && x < bounds.x + bounds.w)
      paintCell(*dc, *header, index, faces, x, w, height);
    x += w;
  }
  if (x < header->getWidth())
    drawSkin(dc, fxxprect(x, 0, header->getWidth() - x, height), end,
             fxxprect(0, 0, end->getWidth(), end->getHeight()), SkinNine);
  return true;
}
