#pragma once
// A small window that plays an animation kept as one picture: a horizontal strip of equally wide
// frames, shown one after another on a timer. The progress displays feed it their strips;
// collapsing panels pause and resume it with command 61. GUI thread only.

#include <cstdint>

#include "toolkit/app/loop_queue.h"
#include "toolkit/windows/window.h"

class FXComposite;
class FXImage;

// Option: the window owns the strip (destroys and deletes it when replaced or at the end).
inline constexpr uint32_t IconAnimationOwnsImage = 0x1000000;

class FXVIconAnimation : public FXWindow {
  FX_CLASS(FXVIconAnimation)

 public:
  // The frame timer's message identifier.
  static constexpr uint32_t IdFrameTimer = 62;
  static constexpr int32_t DefaultPeriod = 200;

  // For the factory: no parent, nothing to show.
  FXVIconAnimation();
  FXVIconAnimation(FXComposite* parent, uint32_t options, int32_t x, int32_t y, int32_t width,
                   int32_t height);
  ~FXVIconAnimation() override;

  // One frame's size, 0 without a strip.
  int32_t getDefaultWidth() override;
  int32_t getDefaultHeight(int32_t width) override;
  void paint(FXPaintDevice* device, const FXRectangle& rectangle) override;
  // Showing resumes an animation still marked running; hiding stops it.
  void show() override;
  void hide() override;

  // `count` frames across the strip; 0 makes square frames. A strip with no frame to show (no
  // height, or frames narrower than a pixel) stops the animation.
  void setImage(FXImage* image, int32_t count);
  void startAnimation();
  void stopAnimation();
  void resumeAnimation();
  // Milliseconds per frame; 0 means the default.
  void setPeriod(int32_t milliseconds);

  FXImage* getImage() const { return image; }
  int32_t getFrame() const { return frame; }
  int32_t getFrameCount() const { return frameCount; }
  int32_t getFrameWidth() const { return frameWidth; }
  int32_t getFrameHeight() const { return frameHeight; }
  int32_t getPeriod() const { return period; }
  bool isRunning() const { return running != 0; }
  bool isTimerPending() const { return static_cast<bool>(timer); }

  int32_t onTimeout(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdActivate(FXObject* sender, uint32_t selector, void* data);

 private:
  void addFrameTimer();
  void removeFrameTimer();
  // Whether the strip has at least one frame of a pixel or more.
  bool hasFrames() const;
  void releaseImage();

  FXImage* image = nullptr;
  int32_t frame = 0;
  int32_t frameCount = 0;
  int16_t frameWidth = 0;
  int16_t frameHeight = 0;
  FXTimer timer{};
  int32_t period = DefaultPeriod;
  uint8_t running = 0;
};
