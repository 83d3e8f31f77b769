#include "appframe/shell/explorer_button.h"

#include "appframe/shell/explorer_toolbar_panel.h"
#include "toolkit/core/message_types.h"

namespace {

constexpr FXMapEntry explorerButtonMap[] = {
    fxmapentry<&FXVExplorerButton::onRightButtonPress>(MsgRightButtonPress, 0),
    fxmapentry<&FXVExplorerButton::onCmdSetCaption>(MsgCommand, FXWindow::IdSetStringValue),
};

}  // namespace

FX_REGISTER_CLASS(FXVExplorerButton, FXButton, explorerButtonMap);

FXVExplorerButton::FXVExplorerButton() = default;

FXVExplorerButton::FXVExplorerButton(FXComposite* parent, const FXUnicodeString& caption,
                                     FXIcon* smallIcon, FXIcon* mediumIcon, FXIcon* largeIcon,
                                     FXObject* target, uint32_t selector, uint32_t options,
                                     int32_t x, int32_t y, int32_t width, int32_t height,
                                     int32_t padLeft, int32_t padRight, int32_t padTop,
                                     int32_t padBottom)
    : FXButton(parent, caption, mediumIcon, target, selector, options, x, y, width, height,
               padLeft, padRight, padTop, padBottom),
      icons{smallIcon, mediumIcon, largeIcon},
      caption(caption) {
  if (tip.empty()) tip = label;
  setText(FXUnicodeString());
  setLabelStyle(labelStyle | StyleNarrow);
}

FXVExplorerButton::~FXVExplorerButton() = default;

void FXVExplorerButton::updateFromTarget(uint32_t mask) {
  FXButton::updateFromTarget(mask);
  if (mask & FXVExplorerToolbarPanel::ViewModeChanged) applyViewMode();
}

void FXVExplorerButton::applyViewMode() {
  const uint32_t mode = fxvExplorerViewModeOf(this);
  const bool captionShown =
      (labelStyle & StyleCaptionAlways) || (mode & FXVExplorerToolbarPanel::CaptionsShown);
  const int32_t padding = fxvExplorerShowMode(this, icons, caption, mode, captionShown);
  setPadLeft(padding);
  setPadRight(padding);
  setPadTop(padding);
  setPadBottom(padding);
  if (!caption.empty() && tip.empty()) {
    const FXUnicodeString fromCaption = fxvExplorerCaptionTip(caption);
    tip = fromCaption.empty() ? label : fromCaption;
  }
  requestLayout();
}

void FXVExplorerButton::setLabelStyle(uint32_t style) {
  if (style & StyleNoTargetUpdate)
    flags &= ~uint32_t(FlagUpdateOnDemand);
  else
    flags |= FlagUpdateOnDemand;
  if (style & StyleCaptionAlways) {
    setAlignment(JustifyLeft);
    setIconPlacement(IconBeforeText);
    style &= ~StyleNarrow;
  }
  FXButton::setLabelStyle(style);
}

int32_t FXVExplorerButton::getMaxDefaultWidth() {
  return (labelStyle & StyleNarrow) ? MaxWidth : FXButton::getMaxDefaultWidth();
}

int32_t FXVExplorerButton::onRightButtonPress(FXObject*, uint32_t selector, void* data) {
  return parent != nullptr ? parent->handle(this, selector, data) : 0;
}

int32_t FXVExplorerButton::onCmdSetCaption(FXObject*, uint32_t, void* data) {
  caption = *static_cast<const FXUnicodeString*>(data);
  tip = FXUnicodeString();
  addPendingUpdate(FXVExplorerToolbarPanel::ViewModeChanged);
  return 1;
}
