#pragma once
// A dialog box holding one colour selector: its accept and cancel buttons end the dialog with 1
// and 0, and the selector's changes (MsgChanged) and commands (MsgCommand) reach the dialog's
// target under the dialog's message id, the colour word as data. GUI thread only.

#include <cstdint>

#include "toolkit/windows/dialog_box.h"

class FXColorSelector;

class FXColorDialog : public FXDialogBox {
  FX_CLASS(FXColorDialog)

 public:
  // The id under which the selector reports to the dialog.
  static constexpr uint32_t IdColorSelector = FXDialogBox::IdLast;

  // Object loading.
  FXColorDialog();
  FXColorDialog(FXWindow* owner, const FXUnicodeString& title, uint32_t options, int32_t x,
                int32_t y, int32_t width, int32_t height);

  void save(FXStream& stream) const override;
  void load(FXStream& stream) override;

  void changeColor(uint32_t colour);
  uint32_t currentColor() const;
  bool keepsOpaque() const;
  void setKeepOpaque(bool opaque);
  FXColorSelector* getSelector() const { return colorbox; }

  int32_t onChgColor(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdColor(FXObject* sender, uint32_t selector, void* data);

 private:
  FXColorSelector* colorbox = nullptr;
};
