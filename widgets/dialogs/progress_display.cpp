// The shared half of the progress displays: bar, text and the animation's pictures.

#include "widgets/dialogs/progress_display.h"

#include "toolkit/controls/label.h"
#include "toolkit/controls/progress_bar.h"
#include "toolkit/draw/png_image.h"
#include "widgets/controls/icon_animation.h"
#include "widgets/dialogs/progress_art.h"

FXVProgressDisplayBase::~FXVProgressDisplayBase() {
  releaseHandedPicture(shownPicture());
  if (defaultAnimation != nullptr) {
    defaultAnimation->destroy();
    delete defaultAnimation;
  }
}

void FXVProgressDisplayBase::setProgress(int32_t value) {
  if (bar == nullptr) return;
  bar->setProgress(uint32_t(value));
  bar->show();
  relayout();
}

void FXVProgressDisplayBase::showBar() {
  if (bar == nullptr) return;
  bar->show();
  relayout();
}

void FXVProgressDisplayBase::hideBar() {
  if (bar == nullptr) return;
  bar->hide();
  relayout();
}

void FXVProgressDisplayBase::setText(const FXUnicodeString& text) {
  if (textLabel == nullptr) return;
  textLabel->setText(text);
  relayout();
}

void FXVProgressDisplayBase::setText(const Processor::String& text) {
  setText(FXUnicodeString::fromUnicodeString(text));
}

void FXVProgressDisplayBase::setIcon(FXIcon* icon) { applyIcon(icon); }

void FXVProgressDisplayBase::setAnimation(FXImage* image, int32_t frames, int32_t period) {
  if (animationWidget == nullptr) return;
  FXImage* const current = shownPicture();
  if (image == nullptr) {
    if (current != nullptr && current == defaultAnimation) return;
    if (defaultAnimation == nullptr) defaultAnimation = createDefaultAnimation();
    image = defaultAnimation;
  }
  if (image == current) return;
  releaseHandedPicture(current);
  animationWidget->show();
  animationWidget->setImage(image, frames);
  animationWidget->setPeriod(period);
  if (!animationWidget->isRunning()) animationWidget->startAnimation();
  relayout();
}

FXImage* FXVProgressDisplayBase::createDefaultAnimation() {
  FXApp* const app = animationWidget != nullptr ? animationWidget->getApp() : nullptr;
  auto* strip = new FXPNGImage(app, fxart_progress_clock.bytes, fxart_progress_clock.size, 8);
  strip->create();
  return strip;
}

FXImage* FXVProgressDisplayBase::shownPicture() const {
  return animationWidget != nullptr ? animationWidget->getImage() : nullptr;
}

void FXVProgressDisplayBase::releaseHandedPicture(FXImage* picture) {
  if (picture == nullptr || picture == defaultAnimation) return;
  if ((options & ProgressOwnsPictures) == 0) return;
  // The widget must not draw a picture that is gone.
  if (animationWidget != nullptr) animationWidget->setImage(nullptr, 0);
  picture->destroy();
  delete picture;
}
