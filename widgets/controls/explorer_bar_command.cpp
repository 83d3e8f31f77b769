#include "widgets/controls/explorer_bar_command.h"

#include "toolkit/app/app.h"

FX_REGISTER_CLASS(FXVExplorerBarCommand, FXMenuCommand, nullptr);

namespace {

constexpr uint32_t CommandHandCursor = 1;
constexpr int32_t CommandRightPad = 2;

}  // namespace

FXVExplorerBarCommand::FXVExplorerBarCommand() = default;

FXVExplorerBarCommand::FXVExplorerBarCommand(FXComposite* parent, const FXUnicodeString& text,
                                             FXIcon* icon, FXObject* target, uint32_t selector,
                                             uint32_t options)
    : FXMenuCommand(parent, text, icon, target, selector, options) {
  applyLook();
}

FXVExplorerBarCommand::~FXVExplorerBarCommand() = default;

void FXVExplorerBarCommand::applyLook() {
  changeTextColor(FXColorValue(TextColour));
  setSelTextColor(SelectedTextColour);
  flags |= FlagUpdateOnDemand;
  setPadRight(CommandRightPad);
  setDefaultCursor(getApp()->getCursor(CommandHandCursor));
  setAccelText(FXUnicodeString());
  if (FXFont* font = getApp()->getFont(0)) setFont(font);
}

bool FXVExplorerBarCommand::canFocus() const { return true; }

void FXVExplorerBarCommand::updateFromTarget(uint32_t) {
  if (flags & FlagAncestorHidden) return;
  notifyTarget(MsgUpdate, nullptr);
}
