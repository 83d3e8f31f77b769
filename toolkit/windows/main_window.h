#pragma once
// The application's main top-level window: the application core links to it while it lives, and
// closing it, when its target does not object, ends the application's loops with 0.
// GUI thread only.

#include <cstdint>

#include "toolkit/windows/top_window.h"

class FXMainWindow : public FXTopWindow {
  FX_CLASS(FXMainWindow)

 public:
  // Object loading: the top-level window's defaults.
  FXMainWindow();
  // Becomes the application core's main window.
  FXMainWindow(FXApp* application, const FXUnicodeString& title, FXIcon* icon, FXIcon* miniIcon,
               uint32_t options, int32_t x, int32_t y, int32_t width, int32_t height,
               int32_t padLeft, int32_t padRight, int32_t padTop, int32_t padBottom,
               int32_t hSpacing, int32_t vSpacing);
  // Clears the core's main-window link, whatever window it names.
  ~FXMainWindow() override;

  int32_t onClose(FXObject* sender, uint32_t selector, void* data);
};
