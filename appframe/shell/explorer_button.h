#pragma once
// A push button of the explorer tool bars: it carries an icon for each icon mode and a caption,
// and when the panel's view mode changes it takes the icon of the new mode and shows or hides
// its caption. The caption's second tab-separated section is its tip. The icons are not owned;
// the parent owns the button. GUI thread only.

#include <cstdint>

#include "appframe/shell/explorer_view_mode.h"
#include "toolkit/controls/button.h"

class FXVExplorerButton : public FXButton {
  FX_CLASS(FXVExplorerButton)

 public:
  // Label style bits the button reads, beside the label's own.
  // The default width is at most MaxWidth.
  static constexpr uint32_t StyleNarrow = 0x2;
  // The button never asks its target for its state.
  static constexpr uint32_t StyleNoTargetUpdate = 0x20;
  // The caption shows in every view mode.
  static constexpr uint32_t StyleCaptionAlways = 0x40;
  static constexpr int32_t MaxWidth = 100;

  FXVExplorerButton();
  // `caption` is "text\ttip\thelp"; the button starts with the medium icon and no visible text.
  FXVExplorerButton(FXComposite* parent, const FXUnicodeString& caption, FXIcon* smallIcon,
                    FXIcon* mediumIcon, FXIcon* largeIcon, FXObject* target, uint32_t selector,
                    uint32_t options, int32_t x = 0, int32_t y = 0, int32_t width = 0,
                    int32_t height = 0, int32_t padLeft = 2, int32_t padRight = 2,
                    int32_t padTop = 2, int32_t padBottom = 2);
  ~FXVExplorerButton() override;

  // Asks the target for the state; on a view-mode change also takes the mode's icon and shows
  // or hides the caption.
  void updateFromTarget(uint32_t mask) override;
  void setLabelStyle(uint32_t style) override;
  int32_t getMaxDefaultWidth() override;

  const FXUnicodeString& getCaption() const { return caption; }
  const FXVExplorerIcons& getIcons() const { return icons; }

  int32_t onRightButtonPress(FXObject* sender, uint32_t selector, void* data);
  // A new caption: shown (and its tip taken) at the next update pass.
  int32_t onCmdSetCaption(FXObject* sender, uint32_t selector, void* data);

 private:
  void applyViewMode();

  FXVExplorerIcons icons;
  FXUnicodeString caption;
};
