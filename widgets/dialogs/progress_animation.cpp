#include "widgets/dialogs/progress_animation.h"

#if __has_include("widgets/controls/icon_animation.h")
#include "widgets/controls/icon_animation.h"

FXVIconAnimation* makeAnimationWidget(FXComposite* parent, uint32_t options) {
  auto* widget = new FXVIconAnimation(parent, options, 0, 0, 0, 0);
  widget->hide();
  return widget;
}

void playAnimation(FXVIconAnimation& widget, FXImage* strip, int32_t frames, int32_t period) {
  widget.show();
  widget.setImage(strip, frames);
  widget.setPeriod(period);
  if (!widget.isRunning()) widget.startAnimation();
}

FXImage* animationPicture(const FXVIconAnimation& widget) { return widget.getImage(); }

void forgetAnimationPicture(FXVIconAnimation& widget) { widget.setImage(nullptr, 0); }

FXApp* animationApp(FXVIconAnimation* widget) {
  return widget != nullptr ? widget->getApp() : nullptr;
}

#else

FXVIconAnimation* makeAnimationWidget(FXComposite*, uint32_t) { return nullptr; }
void playAnimation(FXVIconAnimation&, FXImage*, int32_t, int32_t) {}
FXImage* animationPicture(const FXVIconAnimation&) { return nullptr; }
void forgetAnimationPicture(FXVIconAnimation&) {}
FXApp* animationApp(FXVIconAnimation*) { return nullptr; }

#endif
