#include "files/resource_store.h"
#include "toolkit/draw/paint_device.h"
#include "toolkit/draw/png_image.h"
#include "widgets/dialogs/progress_dialog.h"

FX_REGISTER_CLASS(FXVSplashDialog, FXVProgressDialog, nullptr);

FXVSplashDialog::FXVSplashDialog(FXWindow* parent, const FXUnicodeString& title, FXImage* picture,
                                 uint32_t options)
    : FXVProgressDialog(parent, title, options, 0, 0, 0, 0), picture(picture) {
  flags |= 0x3000000;
}

FXVSplashDialog::~FXVSplashDialog() { releasePicture(); }

void FXVSplashDialog::create() {
  if (picture == nullptr) {
    size_t length = 0;
    if (std::unique_ptr<uint8_t[]> bytes = ReadResource("splash.png", length))
      picture = new FXPNGImage(getApp(), bytes.get(), length, 0x18);
    FXWindow::options |= SplashOwnsPicture;
  }
  if (picture != nullptr) picture->create();
  FXVProgressDialog::create();
}

void FXVSplashDialog::destroy() {
  releasePicture();
  FXTopWindow::destroy();
}

void FXVSplashDialog::releasePicture() {
  if ((FXWindow::options & SplashOwnsPicture) == 0 || picture == nullptr) return;
  picture->destroy();
  delete picture;
  picture = nullptr;
}

void FXVSplashDialog::layout() {
  if (FXWindow* column = getFirst()) {
    const int32_t height = column->getDefaultHeight(getWidth());
    column->position(0, getHeight() - height, getWidth(), height);
  }
  flags &= ~uint32_t(FlagNeedsLayout);
}

int32_t FXVSplashDialog::getDefaultWidth() {
  return picture != nullptr ? picture->getWidth() : FXTopWindow::getDefaultWidth();
}

int32_t FXVSplashDialog::getDefaultHeight(int32_t width) {
  return picture != nullptr ? picture->getHeight() : FXTopWindow::getDefaultHeight(width);
}

void FXVSplashDialog::paint(FXPaintDevice* device, const FXRectangle& rectangle) {
  if (picture == nullptr) {
    FXWindow::paint(device, rectangle);
    return;
  }
  device->drawImage(rectangle, picture, rectangle.x, rectangle.y);
}
