#pragma once
// A labelled button that opens a pop-up pane beside itself: below, above, left or right, lined up
// with one of its edges, centred on it or stretched to its size. Without an icon it draws a small
// triangle pointing where the pane opens. It can look like a flat tool-bar button and can hand
// its painting to the theme. The pane is not owned (the button never deletes it); the parent owns
// the button. GUI thread only.

#include <cstdint>

#include "toolkit/controls/label.h"

class FXPopup;

// Menu-button options, beside the label's and the frame's.
// Disables itself when no target answers its update request.
inline constexpr uint32_t MenuButtonAutoGray = 0x00800000;
// Hides itself (and asks for a layout) when no target answers.
inline constexpr uint32_t MenuButtonAutoHide = 0x01000000;
// Flat: raised only under the pointer.
inline constexpr uint32_t MenuButtonToolbar = 0x02000000;
// Pane above the button.
inline constexpr uint32_t MenuButtonUp = 0x04000000;
// Pane at the left of the button; with MenuButtonUp as well, at its right.
inline constexpr uint32_t MenuButtonLeft = 0x08000000;
inline constexpr uint32_t MenuButtonRight = MenuButtonUp | MenuButtonLeft;
// No triangle when there is no icon.
inline constexpr uint32_t MenuButtonNoArrow = 0x10000000;
// The pane lined up with the button's right (or bottom) edge.
inline constexpr uint32_t MenuButtonAttachEnd = 0x20000000;
// The pane centred on the button; with MenuButtonAttachEnd as well, given the button's width
// (or height).
inline constexpr uint32_t MenuButtonAttachCenter = 0x40000000;
inline constexpr uint32_t MenuButtonAttachBoth = MenuButtonAttachEnd | MenuButtonAttachCenter;
// A fixed 15 x 15 button that offers its painting to the theme first.
inline constexpr uint32_t MenuButtonThemed = 0x80000000;

// The option groups the setters replace.
inline constexpr uint32_t MenuButtonStyleMask = 0x13800000;
inline constexpr uint32_t MenuButtonPopupMask = 0x0C000000;
inline constexpr uint32_t MenuButtonAttachMask = 0x60000000;

class FXMenuButton : public FXLabel {
  FX_CLASS(FXMenuButton)

 public:
  // The themed button's fixed size.
  static constexpr int32_t ThemedSize = 15;

  // Object loading: no pane until loaded.
  FXMenuButton();
  FXMenuButton(FXComposite* parent, const FXUnicodeString& text, FXIcon* icon, FXPopup* pane,
               uint32_t options, int32_t x, int32_t y, int32_t width, int32_t height,
               int32_t padLeft, int32_t padRight, int32_t padTop, int32_t padBottom);
  ~FXMenuButton() override;

  // The label's fields, then the pane as a reference, offsetX and offsetY.
  void save(FXStream& stream) const override;
  void load(FXStream& stream) override;
  // The label's operation, then the pane's.
  void create() override;
  void detach() override;
  bool canFocus() const override;
  // Unposts after the label's operation.
  void killFocus() override;
  int32_t getDefaultWidth() override;
  int32_t getDefaultHeight(int32_t width) override;
  void paint(FXPaintDevice* device, const FXRectangle& rectangle) override;
  // The theme's painter for MenuButtonThemed, the own look otherwise or when it declines.
  void paintEvent(FXPaintDevice* device, const FXRectangle& rectangle) override;
  // Inside the button, or inside its open pane (the point in the parent's coordinates).
  bool contains(int32_t x, int32_t y) const override;

  // Where the pane opens now, in screen coordinates, kept inside the root window; empty without
  // a pane.
  FXRectangle panePlacement();

  // 1 while the pane is posted, else 0; a change repaints.
  void setState(uint32_t newState);
  uint32_t getState() const { return state; }
  // Each replaces its option bits and repaints when they changed (no layout).
  void setButtonStyle(uint32_t style);
  uint32_t getButtonStyle() const { return options & MenuButtonStyleMask; }
  void setPopupStyle(uint32_t style);
  uint32_t getPopupStyle() const { return options & MenuButtonPopupMask; }
  void setAttachment(uint32_t attachment);
  uint32_t getAttachment() const { return options & MenuButtonAttachMask; }
  // The pane it posts; not owned.
  void setMenu(FXPopup* menu) { pane = menu; }
  FXPopup* getMenu() const { return pane; }

  int32_t onUpdate(FXObject* sender, uint32_t selector, void* data);
  int32_t onEnter(FXObject* sender, uint32_t selector, void* data);
  int32_t onLeave(FXObject* sender, uint32_t selector, void* data);
  int32_t onMotion(FXObject* sender, uint32_t selector, void* data);
  int32_t onFocusIn(FXObject* sender, uint32_t selector, void* data);
  int32_t onFocusOut(FXObject* sender, uint32_t selector, void* data);
  int32_t onUngrabbed(FXObject* sender, uint32_t selector, void* data);
  int32_t onLeftButtonPress(FXObject* sender, uint32_t selector, void* data);
  int32_t onLeftButtonRelease(FXObject* sender, uint32_t selector, void* data);
  int32_t onKeyPress(FXObject* sender, uint32_t selector, void* data);
  int32_t onKeyRelease(FXObject* sender, uint32_t selector, void* data);
  int32_t onHotKeyPress(FXObject* sender, uint32_t selector, void* data);
  int32_t onHotKeyRelease(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdPost(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdUnpost(FXObject* sender, uint32_t selector, void* data);

 protected:
  // The direction the pane opens in: the MenuButtonPopupMask bits, 0 for below.
  uint32_t popupDirection() const { return options & MenuButtonPopupMask; }
  bool opensSideways() const;
  // The triangle's (or the icon's) box: 0 x 0 with MenuButtonNoArrow and no icon.
  int32_t contentWidth() const;
  int32_t contentHeight() const;
  // Where the content box goes, from the label's placement with no text.
  void placeContent(int32_t& x, int32_t& y);
  // Takes the mouse grab unless the pointer is over the button or its open pane.
  void grabFollowUp();
  void sendUnpost();
  void sendPost();
  void repaintForHover();
  void paintBackground(FXPaintDevice* device);
  void paintArrow(FXPaintDevice* device, int32_t x, int32_t y);
  void paintText(FXPaintDevice* device, const FXRectangle& rectangle);

  // Not owned.
  FXPopup* pane = nullptr;
  int32_t offsetX = 0;
  int32_t offsetY = 0;
  uint32_t state = 0;

 private:
  void replaceOptions(uint32_t mask, uint32_t bits);
  void drawRaised(FXPaintDevice* device);
  void drawSunken(FXPaintDevice* device);
  // The pane's size for the placement: default with shrink-wrap, else current.
  void paneSize(int32_t& w, int32_t& h);
  // From the button's screen corner and the pane's size to the pane's rectangle.
  void placeBeside(int32_t& x, int32_t& y, int32_t& w, int32_t& h) const;
  void placeAboveOrBelow(int32_t& x, int32_t& y, int32_t& w, int32_t& h) const;
};
