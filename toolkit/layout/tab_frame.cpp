#include "toolkit/layout/tab_frame.h"

#include "toolkit/draw/paint_device.h"
#include "toolkit/draw/theme.h"
#include "toolkit/layout/tab_skins.h"

namespace {

constexpr int32_t PanelSize = 48;

bool skinnedLook() { return fxpaintchoice() == FXPaintChoice::PaintEvent; }

}  // namespace

// Never made from a stream: no factory.
FX_REGISTER_ABSTRACT_CLASS(FXTabFrame, FXPacker, nullptr);

FXTabFrame::FXTabFrame(FXComposite* parent, uint32_t options, int32_t x, int32_t y, int32_t width,
                       int32_t height)
    : FXPacker(parent, options, x, y, width, height, 4, 4, 4, 4, 4, 4) {}

FXTabFrame::~FXTabFrame() = default;

void FXTabFrame::layout() {
  if (skinnedLook()) {
    padRight = 6;
    padBottom = 6;
  } else {
    padLeft = padRight = padTop = padBottom = 4;
  }
  FXPacker::layout();
}

void FXTabFrame::paintEvent(FXPaintDevice* device, const FXRectangle& rectangle) {
  if (!skinnedLook()) {
    FXPacker::paint(device, rectangle);
    return;
  }
  device->setBackColor(backColor.getColor());
  fxdrawtabskin(device, fxart_tab_frame_skin, FXRectangle(0, 0, PanelSize, PanelSize), width,
                height);
}
