#pragma once
// A top-level window that runs modally: execute creates it, shows it, runs a modal loop for it
// and destroys it again, answering the code the loop ended with; the accept and cancel commands
// end the loop with 1 and 0. Escape closes it, and plain letters reach the Alt hot keys of its
// buttons, so "&Save" answers to "s" as well as Alt+S. Survives execute and can run again.
// GUI thread only.

#include <cstdint>

#include "toolkit/windows/top_window.h"

class FXDialogBox : public FXTopWindow {
  FX_CLASS(FXDialogBox)

 public:
  // The top-level window's identifiers end at 66.
  static constexpr uint32_t IdCancel = FXTopWindow::IdLast + 1;
  static constexpr uint32_t IdAccept = 68;
  static constexpr uint32_t IdLast = IdAccept + 1;

  // Object loading: the top-level window's defaults.
  FXDialogBox();
  // A dialog without owner.
  FXDialogBox(FXApp* application, const FXUnicodeString& title, uint32_t options, int32_t x,
              int32_t y, int32_t width, int32_t height, int32_t padLeft, int32_t padRight,
              int32_t padTop, int32_t padBottom, int32_t hSpacing, int32_t vSpacing);
  // A dialog that belongs to `owner`; the Menu key opens its window menu too.
  FXDialogBox(FXWindow* owner, const FXUnicodeString& title, uint32_t options, int32_t x, int32_t y,
              int32_t width, int32_t height, int32_t padLeft, int32_t padRight, int32_t padTop,
              int32_t padBottom, int32_t hSpacing, int32_t vSpacing);
  ~FXDialogBox() override;

  // Creates, shows with `placement`, runs modally and destroys the dialog; answers the code the
  // modal loop ended with.
  virtual int32_t execute(uint32_t placement);

  int32_t onKeyPress(FXObject* sender, uint32_t selector, void* data);
  int32_t onKeyRelease(FXObject* sender, uint32_t selector, void* data);
  int32_t onClose(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdCancel(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdAccept(FXObject* sender, uint32_t selector, void* data);
};

static_assert(FXDialogBox::IdCancel == 67 && FXDialogBox::IdAccept == 68);
