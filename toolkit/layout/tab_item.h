#pragma once
// One tab of a tab bar or tab book: a label drawn as a tab with rounded outer corners, open
// towards its page. A click or Space asks the parent to make it current. The parent owns it.
// GUI thread only.

#include <cstdint>

#include "toolkit/controls/label.h"

// The side the outline is open towards: the bottom for a top tab (0).
inline constexpr uint32_t TabItemTop = 0;
inline constexpr uint32_t TabItemLeft = 0x800000;
inline constexpr uint32_t TabItemRight = 0x1000000;
inline constexpr uint32_t TabItemBottom = 0x1800000;
inline constexpr uint32_t TabItemMask = 0x1800000;

class FXTabItem : public FXLabel {
  FX_CLASS(FXTabItem)

 public:
  // Object loading.
  FXTabItem();
  // Border width 2.
  FXTabItem(FXComposite* parent, const FXUnicodeString& text, FXIcon* icon, uint32_t options,
            int32_t x, int32_t y, int32_t width, int32_t height, int32_t padLeft, int32_t padRight,
            int32_t padTop, int32_t padBottom);
  ~FXTabItem() override;

  bool canFocus() const override;
  void paint(FXPaintDevice* device, const FXRectangle& rectangle) override;
  // Under the skinned look a top tab draws its state's skin instead of the outline.
  void paintEvent(FXPaintDevice* device, const FXRectangle& rectangle) override;

  void setTabOrientation(uint32_t orientation);
  uint32_t getTabOrientation() const { return options & TabItemMask; }

  int32_t onFocusIn(FXObject* sender, uint32_t selector, void* data);
  int32_t onFocusOut(FXObject* sender, uint32_t selector, void* data);
  int32_t onLeftButtonPress(FXObject* sender, uint32_t selector, void* data);
  int32_t onLeftButtonRelease(FXObject* sender, uint32_t selector, void* data);
  int32_t onUngrabbed(FXObject* sender, uint32_t selector, void* data);
  int32_t onKeyPress(FXObject* sender, uint32_t selector, void* data);
  int32_t onKeyRelease(FXObject* sender, uint32_t selector, void* data);
  int32_t onHotKeyPress(FXObject* sender, uint32_t selector, void* data);
  int32_t onHotKeyRelease(FXObject* sender, uint32_t selector, void* data);

 private:
  void drawOutline(FXPaintDevice* device);
  // Icon, text and focus rectangle over what is already drawn.
  void drawContents(FXPaintDevice* device, const FXRectangle& rectangle);
  // Asks the parent to make this tab current.
  void openInParent(void* data);
};
