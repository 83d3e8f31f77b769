#pragma once
// What the explorer buttons share when the panel's view mode changes: the icon for the icon
// mode, the padding without a caption and the tip taken from the caption. GUI thread only.

#include <cstdint>

#include "toolkit/text/unicode_string.h"

class FXFont;
class FXIcon;
class FXLabel;
class FXWindow;

// The icons of one button for icon modes 1, 2 and 3; not owned.
struct FXVExplorerIcons {
  FXIcon* small = nullptr;
  FXIcon* medium = nullptr;
  FXIcon* large = nullptr;
  // Mode 1 the first icon, 2 the second, any other the third.
  FXIcon* forMode(uint32_t viewMode) const;
};

// The view mode of the panel that holds `button` in one of its tool bars; the panel's initial
// mode when the button stands elsewhere.
uint32_t fxvExplorerViewModeOf(const FXWindow* button);
// Gives `button` the icon of `viewMode` and its caption's text, or no text without
// `captionShown`; answers the padding the button then wants on each side.
int32_t fxvExplorerShowMode(FXLabel* button, const FXVExplorerIcons& icons,
                            const FXUnicodeString& caption, uint32_t viewMode, bool captionShown);
// The padding of a button without a caption: a quarter of the font's height, 2 without a font.
int32_t fxvExplorerBarePadding(const FXFont* font);
// The padding of a button that shows its caption.
inline constexpr int32_t ExplorerCaptionPadding = 2;
// The tip a caption carries: its second tab-separated section.
FXUnicodeString fxvExplorerCaptionTip(const FXUnicodeString& caption);
