#pragma once
// The busy windows: a small dialog with the animation, a text line and a bar; and the splash,
// the same dialog at the bottom edge of a full-size picture.

#include "toolkit/windows/dialog_box.h"
#include "widgets/dialogs/progress_display.h"

// Escape and the close button are answered as handled, so they never close the dialog.
inline constexpr uint32_t ProgressDialogRefuseClose = 0x100000;
// The splash destroys and deletes its picture with itself.
inline constexpr uint32_t SplashOwnsPicture = 0x1000000;

class FXVProgressDialog : public FXDialogBox, public FXVProgressDisplayBase {
  FX_CLASS(FXVProgressDialog)

 public:
  FXVProgressDialog() : FXVProgressDisplayBase(0) {}
  FXVProgressDialog(FXWindow* parent, const FXUnicodeString& title, uint32_t options, int32_t x,
                    int32_t y, int32_t width, int32_t height);

  // Gives an animation widget without a picture the clock first.
  void create() override;
  // Grows to the content's height; never shrinks while shown.
  void requestLayout() override;

  void relayout() override { requestLayout(); }
  void show() override { FXDialogBox::show(); }
  void hide() override { FXDialogBox::hide(); }
  bool isShown() const override { return FXWindow::isShown(); }
  bool isEnabled() override { return (flags & FlagEnabled) != 0; }
  void applyIcon(FXIcon* icon) override { FXTopWindow::setIcon(icon); }
  // Both halves set the same big icon.
  using FXVProgressDisplayBase::setIcon;

  int32_t onClose(FXObject* sender, uint32_t selector, void* data);
};

class FXVSplashDialog : public FXVProgressDialog {
  FX_CLASS(FXVSplashDialog)

 public:
  FXVSplashDialog() = default;
  // Without a picture, create loads "splash.png" and owns it.
  FXVSplashDialog(FXWindow* parent, const FXUnicodeString& title, FXImage* picture,
                  uint32_t options);
  ~FXVSplashDialog() override;

  void create() override;
  void destroy() override;
  // The column sits at the bottom edge, full width.
  void layout() override;
  int32_t getDefaultWidth() override;
  int32_t getDefaultHeight(int32_t width) override;
  void paint(FXPaintDevice* device, const FXRectangle& rectangle) override;
  // The splash never shows the clock.
  FXImage* createDefaultAnimation() override { return nullptr; }

  FXImage* getPicture() const { return picture; }

 private:
  void releasePicture();

  FXImage* picture = nullptr;
};
