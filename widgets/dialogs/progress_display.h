#pragma once
// What every progress display shares: a text line, an optional bar and an optional icon
// animation (the built-in clock unless a picture is handed over). The application sees the
// display through FXVProgressBase; the window class supplies the window half (relayout, create,
// show, hide, isShown, isEnabled, applyIcon). GUI thread.

#include <cstdint>

#include "appframe/progress_base.h"
#include "toolkit/text/unicode_string.h"

class FXApp;
class FXLabel;
class FXProgressBar;
class FXVelmoraApp;
class FXVIconAnimation;

// The display owns the animation pictures handed to it: a replaced one and the last one are
// destroyed and deleted.
inline constexpr uint32_t ProgressOwnsPictures = 0x20000000;

class FXVProgressDisplayBase : public FXVProgressBase {
 public:
  explicit FXVProgressDisplayBase(uint32_t options) : options(options) {}
  ~FXVProgressDisplayBase() override;

  // The operations in their fixed order.
  virtual void setProgress(int32_t value);
  virtual void showBar();
  void hideBar() override;
  virtual void setText(const FXUnicodeString& text);
  void setIcon(FXIcon* icon) override;
  void setAnimation(FXImage* image, int32_t frames, int32_t period) override;
  // The 384 x 32 clock strip of twelve faces, decoded and created; the caller owns it.
  virtual FXImage* createDefaultAnimation();
  virtual void relayout() = 0;
  virtual void create() = 0;
  virtual void show() = 0;
  virtual void hide() = 0;
  virtual bool isShown() const = 0;
  bool isEnabled() override = 0;
  virtual void applyIcon(FXIcon* icon) = 0;

  // The application's names for the same operations.
  void setPosition(int32_t position) override { setProgress(position); }
  void setText(const Processor::String& text) override;
  void createWindow() override { create(); }
  void showWindow() override { show(); }
  void hideWindow() override { hide(); }

  FXLabel* getTextLabel() const { return textLabel; }
  FXProgressBar* getBar() const { return bar; }
  FXVIconAnimation* getAnimationWidget() const { return animationWidget; }
  FXImage* getDefaultAnimation() const { return defaultAnimation; }

 protected:
  FXVelmoraApp* application = nullptr;  // never called here
  uint32_t options;
  FXLabel* textLabel = nullptr;
  FXProgressBar* bar = nullptr;
  FXVIconAnimation* animationWidget = nullptr;
  FXImage* defaultAnimation = nullptr;  // owned

 private:
  // The picture the animation widget shows now, or null.
  FXImage* shownPicture() const;
  // Destroys and deletes a handed picture the display owns; the default is kept.
  void releaseHandedPicture(FXImage* picture);
};
