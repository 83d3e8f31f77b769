#include "appframe/shell/explorer_combo_button.h"

#include <algorithm>

#include "appframe/shell/explorer_toolbar_panel.h"
#include "toolkit/core/message_types.h"

namespace {

constexpr FXMapEntry explorerComboButtonMap[] = {
    fxmapentry<&FXVExplorerComboButton::onRightButtonPress>(MsgRightButtonPress, 0),
};

}  // namespace

FX_REGISTER_CLASS(FXVExplorerComboButton, FXVComboButton, explorerComboButtonMap);

FXVExplorerComboButton::FXVExplorerComboButton() = default;

FXVExplorerComboButton::FXVExplorerComboButton(FXComposite* parent,
                                               const FXUnicodeString& caption, FXIcon* smallIcon,
                                               FXIcon* mediumIcon, FXIcon* largeIcon,
                                               FXObject* target, uint32_t selector,
                                               uint32_t options)
    : FXVComboButton(parent, caption, mediumIcon, nullptr, target, selector),
      icons{smallIcon, mediumIcon, largeIcon},
      caption(caption) {
  this->options |= options;
  // Through the combo's setter, so that the arrow part keeps its room.
  setPadding(InitialPadding, InitialPadding, InitialPadding, InitialPadding);
  flags |= FlagUpdateOnDemand;
  if (label != tip) tip = label;
  setText(FXUnicodeString());
  setLabelStyle(labelStyle | StyleNarrow);
}

FXVExplorerComboButton::~FXVExplorerComboButton() = default;

void FXVExplorerComboButton::updateFromTarget(uint32_t mask) {
  FXVComboButton::updateFromTarget(mask);
  if (mask & FXVExplorerToolbarPanel::ViewModeChanged) applyViewMode();
}

void FXVExplorerComboButton::applyViewMode() {
  const uint32_t mode = fxvExplorerViewModeOf(this);
  const bool captionShown = (mode & FXVExplorerToolbarPanel::CaptionsShown) != 0;
  const int32_t padding = fxvExplorerShowMode(this, icons, caption, mode, captionShown);
  setPadding(padding, padding, padding, padding);
  if (!caption.empty()) tip = fxvExplorerCaptionTip(caption);
  requestLayout();
}

int32_t FXVExplorerComboButton::getMaxDefaultWidth() {
  return (labelStyle & StyleNarrow) ? MaxWidth : FXVComboButton::getMaxDefaultWidth();
}

int32_t FXVExplorerComboButton::getDefaultWidth() {
  return std::min(FXVComboButton::getDefaultWidth(), getMaxDefaultWidth());
}

int32_t FXVExplorerComboButton::onRightButtonPress(FXObject*, uint32_t selector, void* data) {
  return parent != nullptr ? parent->handle(this, selector, data) : 0;
}
