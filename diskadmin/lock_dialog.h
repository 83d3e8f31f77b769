#pragma once
// FXVDaLockDialog: the modal question the engine's lock callback raises.

#include <cstdint>

#include "toolkit/windows/dialog_box.h"

class FXComposite;

// The question when the engine cannot lock a partition. The options word picks the body text and
// the buttons; the result is the pressed button's id - 70, or 0 when closed.
class FXVDaLockDialog : public FXDialogBox {
  FX_CLASS(FXVDaLockDialog)

 public:
  FXVDaLockDialog() = default;
  enum : uint32_t {
    IdForward = 69,
    IdGiveUp = 70,
    IdRetry = 71,
    IdForce = 72,
    IdOther = 73,
    IdLast = 75,
  };
  // Options bits.
  static constexpr uint32_t OptionRetry = 0x10000000;
  static constexpr uint32_t OptionForce = 0x08000000;
  static constexpr uint32_t OptionGiveUp = 0x100000;
  static constexpr uint32_t OtherMask = 0xe0000000;
  static constexpr int32_t MaxWidth = 400;

  FXVDaLockDialog(FXWindow* owner, uint32_t options);

  int32_t getDefaultWidth() override;

  int32_t onCmdForward(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdAnswer(FXObject* sender, uint32_t selector, void* data);


 private:
  void addButton(FXComposite* column, uint32_t identifier, int32_t textSlot);
};
