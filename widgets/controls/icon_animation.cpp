#include "widgets/controls/icon_animation.h"

#include "toolkit/app/app.h"
#include "toolkit/draw/image.h"
#include "toolkit/draw/paint_device.h"
#include "toolkit/windows/composite.h"

namespace {

constexpr FXMapEntry iconAnimationMap[] = {
    fxmapentry<&FXVIconAnimation::onTimeout>(MsgTimeout, FXVIconAnimation::IdFrameTimer),
    fxmapentry<&FXVIconAnimation::onCmdActivate>(MsgCommand, FXWindow::IdAncestorShown),
};

}  // namespace

FX_REGISTER_CLASS(FXVIconAnimation, FXWindow, iconAnimationMap);

FXVIconAnimation::FXVIconAnimation() = default;

FXVIconAnimation::FXVIconAnimation(FXComposite* parent, uint32_t options, int32_t x, int32_t y,
                                   int32_t width, int32_t height)
    : FXWindow(parent, options, x, y, width, height) {
  backColor = getApp()->getColor(0);
}

FXVIconAnimation::~FXVIconAnimation() {
  releaseImage();
  removeFrameTimer();
}

int32_t FXVIconAnimation::getDefaultWidth() { return image ? frameWidth : 0; }

int32_t FXVIconAnimation::getDefaultHeight(int32_t) { return image ? frameHeight : 0; }

void FXVIconAnimation::paint(FXPaintDevice* device, const FXRectangle& rectangle) {
  if (image == nullptr || !hasFrames()) {
    device->setForeColor(backColor.getColor());
    device->paintRect(rectangle.x, rectangle.y, rectangle.w, rectangle.h);
    return;
  }
  device->setBackColor(backColor.getColor());
  // The strip's own alpha plane (a uniform alpha of 0 would draw nothing); a windowless
  // animation blends over what lies beneath, others over the back colour.
  const uint8_t blend[4] = {uint8_t((flags & FlagWindowless) ? 1 : 0), 0, 0, 255};
  device->drawImageBlended(FXRectangle(0, 0, frameWidth, frameHeight), image, frameWidth * frame,
                           0, blend);
}

void FXVIconAnimation::show() {
  if (!isShown()) resumeAnimation();
  FXWindow::show();
}

void FXVIconAnimation::hide() {
  if (isShown()) stopAnimation();
  FXWindow::hide();
}

void FXVIconAnimation::setImage(FXImage* newImage, int32_t count) {
  if (newImage == image) return;
  if (image != nullptr && (options & IconAnimationOwnsImage)) {
    releaseImage();
    update();
  }
  image = newImage;
  if (image == nullptr) {
    stopAnimation();
    return;
  }
  image->create();
  frameHeight = int16_t(image->getHeight());
  if (count > 0) {
    frameCount = count;
    frameWidth = int16_t(image->getWidth() / count);
  } else {
    frameWidth = frameHeight;
    frameCount = frameHeight > 0 ? image->getWidth() / frameHeight : 0;
  }
  startAnimation();
}

void FXVIconAnimation::startAnimation() {
  if (image != nullptr) {
    image->create();
    frameHeight = int16_t(image->getHeight());
    frame = 0;
    frameWidth = int16_t(frameCount > 0 ? image->getWidth() / frameCount : 0);
    // A strip without a frame of a pixel or more has nothing to play.
    if (!hasFrames()) {
      stopAnimation();
      return;
    }
    if (frameCount > 1 && !timer) addFrameTimer();
  }
  running = 1;
}

void FXVIconAnimation::stopAnimation() {
  removeFrameTimer();
  running = 0;
}

void FXVIconAnimation::resumeAnimation() {
  if (running && frameCount > 1 && !timer) addFrameTimer();
}

void FXVIconAnimation::setPeriod(int32_t milliseconds) {
  if (milliseconds == 0) milliseconds = DefaultPeriod;
  if (milliseconds == period) return;
  period = milliseconds;
  removeFrameTimer();
  if (running && frameCount > 1) addFrameTimer();
}

int32_t FXVIconAnimation::onTimeout(FXObject*, uint32_t, void*) {
  timer = FXTimer{};
  if (++frame >= frameCount) frame = 0;
  if (frameCount > 1) addFrameTimer();
  update();
  return 1;
}

int32_t FXVIconAnimation::onCmdActivate(FXObject* sender, uint32_t selector, void* data) {
  if (isShown()) {
    if (data != nullptr)
      resumeAnimation();
    else
      removeFrameTimer();
  }
  return FXWindow::onCmdAncestorShown(sender, selector, data);
}

void FXVIconAnimation::addFrameTimer() {
  timer = getApp()->addTimeout(uint32_t(period), this, IdFrameTimer);
}

void FXVIconAnimation::removeFrameTimer() {
  if (!timer) return;
  getApp()->removeTimeout(timer);
  timer = FXTimer{};
}

bool FXVIconAnimation::hasFrames() const {
  return frameHeight > 0 && frameWidth > 0 && frameCount > 0;
}

void FXVIconAnimation::releaseImage() {
  if (image == nullptr || !(options & IconAnimationOwnsImage)) return;
  image->destroy();
  delete image;
  image = nullptr;
}
