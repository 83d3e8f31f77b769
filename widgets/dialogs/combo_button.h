#pragma once
// A split button: the text-and-icon part acts as a push button (a press and release there sends
// the button's command with data 1), and the 15-pixel arrow part on the right drops its menu pane
// down. Under the skinned look both parts draw frames of two pictures that every combo button
// shares, made on the first create and freed with the last button. The pane is not owned; the
// parent owns the button. GUI thread only.

#include <cstdint>

#include "toolkit/menus/menu_button.h"

class FXImage;

class FXVComboButton : public FXMenuButton {
  FX_CLASS(FXVComboButton)

 public:
  // The state word: the text part held down, and the menu posted.
  static constexpr uint32_t StateNormal = 0;
  static constexpr uint32_t StateTextPressed = 1;
  static constexpr uint32_t StateKept = 2;
  static constexpr uint32_t StatePosted = 3;
  // The arrow part's width beyond the label's own right pad.
  static constexpr int32_t ArrowPart = 15;
  // Frames in each skin.
  static constexpr int32_t SkinFrames = 6;

  FXVComboButton() = default;
  FXVComboButton(FXComposite* parent, const FXUnicodeString& text, FXIcon* icon, FXPopup* pane,
                 FXObject* target, uint32_t messageId);
  ~FXVComboButton() override;

  void create() override;
  void destroy() override;
  void paint(FXPaintDevice* device, const FXRectangle& rectangle) override;
  void paintEvent(FXPaintDevice* device, const FXRectangle& rectangle) override;

  // Each side grows by the border the skins need, the right one by the arrow part too.
  void setPadding(int32_t left, int32_t right, int32_t top, int32_t bottom);
  // Where the arrow part starts.
  int32_t splitX() const { return width - padRight + 2; }

  // The shared skins while any button is created, else none; and how many buttons hold them.
  static FXImage* textSkin();
  static FXImage* arrowSkin();
  static int32_t skinUsers();

  int32_t onEnter(FXObject* sender, uint32_t selector, void* data);
  int32_t onLeave(FXObject* sender, uint32_t selector, void* data);
  int32_t onLeftButtonPress(FXObject* sender, uint32_t selector, void* data);
  int32_t onLeftButtonRelease(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdUnpost(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdForward(FXObject* sender, uint32_t selector, void* data);

 private:
  // One drawing for both looks: borders or skins, then icon, text and arrow.
  void paintLook(FXPaintDevice* device, const FXRectangle& rectangle, bool skinned);
  void paintBorders(FXPaintDevice* device, int32_t split);
  void paintSkins(FXPaintDevice* device, int32_t split);
  void paintIcon(FXPaintDevice* device, bool skinned);
  void paintLabel(FXPaintDevice* device, const FXRectangle& rectangle, bool skinned);
  void paintSplitArrow(FXPaintDevice* device, int32_t split);
  bool hovered() const;
};
