#include "widgets/controls/gradient_frame.h"

#include "toolkit/draw/paint_device.h"
#include "toolkit/draw/theme_xp.h"

FX_REGISTER_ABSTRACT_CLASS(FXVGradientFrame, FXPacker, nullptr);

namespace {

// Left to right.
constexpr uint32_t LeftToRightGradient = 2;

}  // namespace

FXVGradientFrame::FXVGradientFrame(FXComposite* parent, uint32_t options, int32_t x, int32_t y,
                                   int32_t width, int32_t height, int32_t padLeft,
                                   int32_t padRight, int32_t padTop, int32_t padBottom,
                                   int32_t hSpacing, int32_t vSpacing)
    : FXPacker(parent, options, x, y, width, height, padLeft, padRight, padTop, padBottom,
               hSpacing, vSpacing) {
  if (options & GradientFrameWindowless) flags |= FlagWindowlessSubtree;
}

FXVGradientFrame::~FXVGradientFrame() { gradientColor.release(); }

void FXVGradientFrame::create() { FXPacker::create(); }

void FXVGradientFrame::paintEvent(FXPaintDevice* device, const FXRectangle&) {
  device->setBackColor(backColor.getColor());
  device->setForeColor(gradientColor.getColor());
  FXThemeXP::drawGradient(device, FXRectangle(0, 0, int16_t(width), int16_t(height)),
                          LeftToRightGradient);
}

void FXVGradientFrame::setGradientColor(uint32_t colour) {
  gradientColor.setColor(colour);
  update();
}
