// The fold animation: the body slides (and, in the skinned look on deep displays, fades) over
// 500 ms of the monotonic clock, drawn from a picture of the unfolded box straight onto the
// owner, inside the call that changed the state.

#include <cstdint>
#include <memory>

#include "core/monotonic_clock.h"
#include "toolkit/app/app.h"
#include "toolkit/core/utilities.h"
#include "toolkit/draw/image.h"
#include "toolkit/draw/paint_device.h"
#include "toolkit/draw/theme.h"
#include "toolkit/draw/visual.h"
#include "widgets/controls/group_box.h"

namespace {

bool animatingSkinned() { return fxpaintchoice() == FXPaintChoice::PaintEvent; }

uint64_t animationNowMs() { return Processor::MonotonicMicroseconds() / 1000; }

}  // namespace

void FXVGroupBox::animate(bool collapsing) {
  if (!collapsing) {
    resize(width, getDefaultHeight(width));
    flags |= FlagNeedsLayout;
    layout();
    forceRefresh();
  }
  const int32_t distance = height - TitleHeight;
  // A box not laid out yet has nothing to slide: it takes its new size at once.
  if (distance <= 0) {
    requestLayout();
    update();
    return;
  }
  const double fadePerRow = 255.0 / distance;
  repaintTitleBar();
  repaint();
  FXVisual* visual = getApp()->getDefaultVisual();
  const bool fading = animatingSkinned() && visual != nullptr && visual->getDepth() > 8;
  auto picture = std::make_unique<FXImage>(getApp(), nullptr, fading ? ImageAlpha : 0u, width,
                                           height);
  picture->create();
  {
    std::unique_ptr<FXPaintDevice> device = FXPaintDevice::forDrawable(picture.get());
    const FXRectangle whole(0, 0, int16_t(width), int16_t(height));
    if (animatingSkinned())
      paintEvent(device.get(), whole);
    else
      paint(device.get(), whole);
    paintWindowlessChildren(device.get(), whole);
  }
  flags |= FlagAnimating;
  FXWindow* owner = getParent();
  owner->handle(this, fxsel(MsgCollapsed, 0), nullptr);
  const int32_t fullHeight = height;
  std::unique_ptr<FXPaintDevice> device = FXPaintDevice::forWindow(owner);
  device->clipChildren(false);
  device->setOrigin(xpos, ypos);
  device->setBackColor(owner->getBackColor().getColor());
  const uint64_t start = animationNowMs();
  int64_t lastStep = -1;
  for (;;) {
    const auto step = int64_t(uint32_t((animationNowMs() - start) * uint64_t(distance) / AnimationMs));
    if (step == lastStep) {
      fxsleep(uint32_t(250 / distance));
      continue;
    }
    if (step > distance) break;
    lastStep = step;
    const auto shown = int32_t(collapsing ? distance - step : step);
    resize(width, TitleHeight + shown);
    requestLayout();
    owner->forceRefresh();
    owner->repaint();
    if (shown <= 0) continue;
    const FXRectangle rows(0, int16_t(TitleHeight), int16_t(width), int16_t(shown));
    if (fading) {
      const uint8_t blend[4] = {1, 0, 1, uint8_t(int32_t(shown * fadePerRow))};
      device->drawImageBlended(rows, picture.get(), 0, fullHeight - shown, blend);
    } else {
      device->drawImage(rows, picture.get(), 0, fullHeight - shown);
    }
  }
  resize(width, collapsing ? TitleHeight : fullHeight);
  flags &= ~FlagAnimating;
  owner->handle(this, fxsel(MsgExpanded, 0), nullptr);
  requestLayout();
  update();
}
