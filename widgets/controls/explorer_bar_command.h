#pragma once
// The link-like command of the side bar's task groups: a menu command in the bar's own colours,
// with the pointing hand, no accelerator text and the normal font. It may take the focus and,
// unless its group is folded away, asks its target for its state. GUI thread only.

#include <cstdint>

#include "toolkit/menus/menu_command.h"

class FXVExplorerBarCommand : public FXMenuCommand {
  FX_CLASS(FXVExplorerBarCommand)

 public:
  static constexpr uint32_t TextColour = 0xffc65d21;
  static constexpr uint32_t SelectedTextColour = 0xffff8e42;

  FXVExplorerBarCommand();
  FXVExplorerBarCommand(FXComposite* parent, const FXUnicodeString& text, FXIcon* icon = nullptr,
                        FXObject* target = nullptr, uint32_t selector = 0, uint32_t options = 0);
  ~FXVExplorerBarCommand() override;

  bool canFocus() const override;
  // Asks the target (MsgUpdate) unless an ancestor folded the command away.
  void updateFromTarget(uint32_t mask) override;

 private:
  void applyLook();
};
