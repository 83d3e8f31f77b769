#pragma once
// A drop-down button of the explorer tool bars: the combo button with an icon for each icon
// mode and a caption, which it shows only while the panel's view mode shows captions. The
// caption's second tab-separated section is its tip. Icons and pane are not owned; the parent
// owns the button. GUI thread only.

#include <cstdint>

#include "appframe/shell/explorer_view_mode.h"
#include "widgets/dialogs/combo_button.h"

class FXVExplorerComboButton : public FXVComboButton {
  FX_CLASS(FXVExplorerComboButton)

 public:
  // Label style bit: the default width is at most MaxWidth.
  static constexpr uint32_t StyleNarrow = 0x2;
  static constexpr int32_t MaxWidth = 100;
  static constexpr int32_t InitialPadding = 6;

  FXVExplorerComboButton();
  // `caption` is "text\ttip\thelp"; the button starts with the medium icon and no visible text;
  // `options` are added to the combo button's own. The pane is set with setMenu.
  FXVExplorerComboButton(FXComposite* parent, const FXUnicodeString& caption, FXIcon* smallIcon,
                         FXIcon* mediumIcon, FXIcon* largeIcon, FXObject* target,
                         uint32_t selector, uint32_t options);
  ~FXVExplorerComboButton() override;

  // Asks the target for the state; on a view-mode change also takes the mode's icon and shows
  // or hides the caption.
  void updateFromTarget(uint32_t mask) override;
  int32_t getMaxDefaultWidth() override;
  // The menu button's width, at most getMaxDefaultWidth.
  int32_t getDefaultWidth() override;

  const FXUnicodeString& getCaption() const { return caption; }
  const FXVExplorerIcons& getIcons() const { return icons; }

  int32_t onRightButtonPress(FXObject* sender, uint32_t selector, void* data);

 private:
  void applyViewMode();

  FXVExplorerIcons icons;
  FXUnicodeString caption;
};
