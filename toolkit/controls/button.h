#pragma once
// The push button: a label that the user presses with the left mouse button, space, enter or its
// hot key, and that then sends its target a command. It keeps the state up, down or engaged and
// paints the classic look of raised and sunken borders under the plain theme or a look from two
// shared skin images under the XP theme. The skins are shared by every push button and released
// when the last created one is destroyed. The parent owns the button. GUI thread only.

#include <cstdint>

#include "toolkit/controls/label.h"
#include "toolkit/draw/embedded_art.h"

class FXImage;

// The skins' pictures, drawn by art/make_button_skins.py.
extern const FXEmbeddedArt fxart_push_button_skin;
extern const FXEmbeddedArt fxart_toolbar_button_skin;

// Push-button options, beside the label's and the frame's.
// Disables itself when no target answers its update request.
inline constexpr uint32_t ButtonAutoGray = 0x800000;
// Hides itself when no target answers; disabling hides, enabling shows it.
inline constexpr uint32_t ButtonAutoHide = 0x1000000;
// Flat, with a border only under the pointer or while pushed; never takes the focus.
inline constexpr uint32_t ButtonToolbar = 0x2000000;
// Becomes its shell's default window when created and when it gains the focus.
inline constexpr uint32_t ButtonDefault = 0x4000000;
// The shell's initial focus.
inline constexpr uint32_t ButtonInitial = 0x8000000;
// Looks like a link: the whole text underlined and the hand cursor under the pointer.
inline constexpr uint32_t ButtonLink = 0x10000000;
inline constexpr uint32_t ButtonStyleMask = 0x7800000;

// Button states.
inline constexpr uint8_t StateUp = 0;
// Pressed, with the pointer over it.
inline constexpr uint8_t StateDown = 1;
// Stays pushed in: the checked state of a toggle.
inline constexpr uint8_t StateEngaged = 2;

class FXButton : public FXLabel {
  FX_CLASS(FXButton)

 public:
  // Window flag: the window keeps the enter key to itself, so that the dialog's default button
  // does not also take it. Every push button sets it.
  static constexpr uint32_t FlagKeepsReturn = 0x100000;

  // Object loading.
  FXButton();
  FXButton(FXComposite* parent, const FXUnicodeString& text, FXIcon* icon, FXObject* target,
           uint32_t selector, uint32_t options, int32_t x, int32_t y, int32_t width,
           int32_t height, int32_t padLeft, int32_t padRight, int32_t padTop, int32_t padBottom);
  ~FXButton() override;

  void create() override;
  void destroy() override;
  bool canFocus() const override;
  void setFocus() override;
  void killFocus() override;
  // The classic look.
  void paint(FXPaintDevice* device, const FXRectangle& rectangle) override;
  // The skinned look.
  void paintEvent(FXPaintDevice* device, const FXRectangle& rectangle) override;
  void enable() override;
  void disable() override;

  // Repaints when the state changed.
  void changeState(uint8_t newState);
  uint8_t getState() const { return state; }
  // Replaces the bits of ButtonStyleMask; repaints when they changed.
  void setPushStyle(uint32_t style);
  uint32_t getPushStyle() const { return options & ButtonStyleMask; }

  // The shared skins, made on first use; none until a skinned paint asks for them.
  static FXImage* pushSkin(FXApp* application);
  static FXImage* toolbarSkin(FXApp* application);
  // Push buttons whose windows exist.
  static int32_t createdCount();
  // Whether a skin is held now.
  static bool skinsLoaded();

  int32_t onUpdate(FXObject* sender, uint32_t selector, void* data);
  int32_t onEnter(FXObject* sender, uint32_t selector, void* data);
  int32_t onLeave(FXObject* sender, uint32_t selector, void* data);
  int32_t onFocusIn(FXObject* sender, uint32_t selector, void* data);
  int32_t onFocusOut(FXObject* sender, uint32_t selector, void* data);
  int32_t onUngrabbed(FXObject* sender, uint32_t selector, void* data);
  int32_t onLeftButtonPress(FXObject* sender, uint32_t selector, void* data);
  int32_t onLeftButtonRelease(FXObject* sender, uint32_t selector, void* data);
  int32_t onKeyPress(FXObject* sender, uint32_t selector, void* data);
  int32_t onKeyRelease(FXObject* sender, uint32_t selector, void* data);
  int32_t onHotKeyPress(FXObject* sender, uint32_t selector, void* data);
  int32_t onHotKeyRelease(FXObject* sender, uint32_t selector, void* data);
  int32_t onCheck(FXObject* sender, uint32_t selector, void* data);
  int32_t onUncheck(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdSetValue(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdSetIntValue(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdGetIntValue(FXObject* sender, uint32_t selector, void* data);

 protected:
  // The icon and the text of both looks, at the cached places.
  void drawContents(FXPaintDevice* device, const FXRectangle& rectangle);
  // The skin frame of the skinned look, -1 for none.
  int32_t skinFrame() const;
  // Sends the target the command with the button's user data, when there is a target.
  void sendCommand();
  // A press by mouse or key: down unless engaged, pressed set, updates from the target held.
  void beginPress();
  // The end of a press by mouse or key: state back unless engaged, pressed cleared, updates
  // allowed again.
  void endPress();
  // The hover repaint of the themes that track the pointer, and of tool-bar buttons.
  void repaintForHover();
  void pointerCrossed(bool entered);

 private:
  // The classic look's parts; the thick borders with the double frame styles.
  void paintPushFrame(FXPaintDevice* device);
  void paintToolbarFrame(FXPaintDevice* device);
  void drawRaised(FXPaintDevice* device, int32_t x, int32_t y, int32_t w, int32_t h);
  void drawSunken(FXPaintDevice* device, int32_t x, int32_t y, int32_t w, int32_t h);
  void fillWith(FXPaintDevice* device, const FXColorValue& colour, int32_t x, int32_t y,
                int32_t w, int32_t h);
  // A one-pixel outline in the border colour round (x, y, w, h).
  void drawBorderRectangle(FXPaintDevice* device, int32_t x, int32_t y, int32_t w, int32_t h);
  // The created-button count; the last one gone releases the skins.
  void countCreated();
  void uncountCreated();

 protected:

  uint8_t state = StateUp;
};
