#pragma once
// The progress displays' few uses of the icon animation window, in one place. Until that window
// is part of the library the displays are made without one, and every use below is a no-op.

#include <cstdint>

class FXApp;
class FXComposite;
class FXImage;
class FXVIconAnimation;

// A new hidden animation window in `parent`, or null when the library has none.
FXVIconAnimation* makeAnimationWidget(FXComposite* parent, uint32_t options);
// Shows the widget with the strip (frames 0: square frames; period 0: 200 ms) and starts it
// unless it runs.
void playAnimation(FXVIconAnimation& widget, FXImage* strip, int32_t frames, int32_t period);
FXImage* animationPicture(const FXVIconAnimation& widget);
// Lets go of the strip without deleting it.
void forgetAnimationPicture(FXVIconAnimation& widget);
FXApp* animationApp(FXVIconAnimation* widget);
