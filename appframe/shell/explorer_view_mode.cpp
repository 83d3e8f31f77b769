#include "appframe/shell/explorer_view_mode.h"

#include "appframe/shell/explorer_toolbar_panel.h"
#include "toolkit/controls/label.h"
#include "toolkit/draw/font.h"
#include "toolkit/draw/icon.h"
#include "toolkit/windows/window.h"

FXIcon* FXVExplorerIcons::forMode(uint32_t viewMode) const {
  switch (viewMode & FXVExplorerToolbarPanel::IconModeMask) {
    case 1:
      return small;
    case 2:
      return medium;
    default:
      return large;
  }
}

uint32_t fxvExplorerViewModeOf(const FXWindow* button) {
  const FXWindow* toolbar = button->getParent();
  const auto* panel = toolbar != nullptr
                          ? dynamic_cast<const FXVExplorerToolbarPanel*>(toolbar->getParent())
                          : nullptr;
  return panel != nullptr ? panel->getViewMode() : FXVExplorerToolbarPanel::DefaultViewMode;
}

int32_t fxvExplorerBarePadding(const FXFont* font) {
  return font != nullptr ? font->getFontHeight() / 4 : 2;
}

FXUnicodeString fxvExplorerCaptionTip(const FXUnicodeString& caption) {
  return caption.section(1, u'\t');
}

int32_t fxvExplorerShowMode(FXLabel* button, const FXVExplorerIcons& icons,
                            const FXUnicodeString& caption, uint32_t viewMode, bool captionShown) {
  if (FXIcon* chosen = icons.forMode(viewMode)) {
    chosen->create();
    button->setIcon(chosen);
  }
  button->setText(captionShown ? caption : FXUnicodeString());
  return captionShown ? ExplorerCaptionPadding : fxvExplorerBarePadding(button->getFont());
}
