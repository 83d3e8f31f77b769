#pragma once
// What the check and radio buttons share: a label whose icon place holds an indicator (the box or
// the circle), a three-state value changed by clicks, keys and the hot key, the greying and
// hiding when no target answers, the theme's hook for the whole picture, and the caption with its
// focus rectangle. Not a class of the object model: each button registers itself with the label
// as its base. GUI thread only.

#include <array>
#include <cstddef>
#include <cstdint>

#include "toolkit/controls/label.h"
#include "toolkit/core/object.h"

// Options of the check and radio buttons: disable, or hide, when no target answers the update.
inline constexpr uint32_t IndicatorAutoGray = 0x800000;
inline constexpr uint32_t IndicatorAutoHide = 0x1000000;
inline constexpr uint32_t IndicatorStyleMask = 0x1800000;

// The check values.
inline constexpr uint8_t CheckOff = 0;
inline constexpr uint8_t CheckOn = 1;
inline constexpr uint8_t CheckUnknown = 2;

class FXIndicatorLabel : public FXLabel {
 public:
  // Which indicator the theme is asked about and paints (its check flag).
  enum class Kind : int32_t { Radio = 0, Check = 1 };

  // After the label: the indicator's inside colour as a 64-bit item.
  void save(FXStream& stream) const override;
  void load(FXStream& stream) override;
  bool canFocus() const override { return true; }
  // The theme paints the whole button when it can; else the plain look.
  void paintEvent(FXPaintDevice* device, const FXRectangle& rectangle) override;
  // The indicator's size stands in for the icon's in the label's layout.
  int32_t getIconSize() override;
  int32_t getIconWidth() override;
  int32_t getIconHeight() override;

  uint8_t getCheck() const { return check; }
  uint8_t getCheckAtPress() const { return checkAtPress; }
  Kind getKind() const { return kind; }
  // The theme's indicator size, 13 when it does not answer.
  int32_t indicatorSize() const;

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
  int32_t onCmdCheck(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdUncheck(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdUnknown(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdSetValue(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdSetIntValue(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdGetIntValue(FXObject* sender, uint32_t selector, void* data);

 protected:
  // Object loading: no indicator colour yet.
  explicit FXIndicatorLabel(Kind kind);
  // A label without icon, aimed at `target`; the inside takes the application's back colour.
  FXIndicatorLabel(Kind kind, FXComposite* parent, const FXUnicodeString& text, FXObject* target,
                   uint32_t selector, uint32_t options, int32_t x, int32_t y, int32_t width,
                   int32_t height, int32_t padLeft, int32_t padRight, int32_t padTop,
                   int32_t padBottom);
  ~FXIndicatorLabel() override;

  // The value a completed press, key or hot key gives: the toggle of a check box, 1 for a radio.
  virtual uint8_t pressedValue() const = 0;
  // Whether a key code presses the button.
  virtual bool pressesOnKey(uint32_t code) const = 0;
  // Tells the parent (radio) and the target that a press changed the value.
  virtual void announceChange() = 0;
  // The repaint after a click or key beyond the value's own: the indicator when the theme
  // tracks hover.
  virtual void repaintAfterInput();

  // Stores the value and repaints when it differs; nobody is told.
  void storeCheck(uint8_t value);
  void storeIndicatorColor(uint32_t colour);
  // Replaces the IndicatorStyleMask bits; repaints when they changed.
  void setIndicatorStyle(uint32_t style);
  // The command to the target with the value as data; the target's answer.
  int32_t sendValue();
  // The cached indicator rectangle, when the theme tracks hover.
  void repaintIndicator();
  // The caption of the plain look: etched when disabled, else in the text colour with a focus
  // rectangle round it while focused.
  void paintCaption(FXPaintDevice* device, const FXRectangle& rectangle);

  uint8_t check = CheckOff;
  uint8_t checkAtPress = CheckOff;
  FXColorValue indicatorColor;

 private:
  void beginPress();
  // Pressed cleared, updates allowed; true when the value changed since the press.
  bool endPress();
  bool modifiersBlock(const void* data) const;

  Kind kind;
};

// The message map of a button: the shared entries, then the button's own.
inline constexpr size_t IndicatorSharedEntries = 18;
template <size_t extra>
constexpr std::array<FXMapEntry, IndicatorSharedEntries + extra> fxindicatormap(
    const std::array<FXMapEntry, extra>& own) {
  using B = FXIndicatorLabel;
  std::array<FXMapEntry, IndicatorSharedEntries + extra> map = {
      fxmapentry<&B::onUpdate>(MsgUpdate, 0),
      fxmapentry<&B::onEnter>(MsgEnter, 0),
      fxmapentry<&B::onLeave>(MsgLeave, 0),
      fxmapentry<&B::onFocusIn>(MsgFocusIn, 0),
      fxmapentry<&B::onFocusOut>(MsgFocusOut, 0),
      fxmapentry<&B::onUngrabbed>(MsgUngrabbed, 0),
      fxmapentry<&B::onLeftButtonPress>(MsgLeftButtonPress, 0),
      fxmapentry<&B::onLeftButtonRelease>(MsgLeftButtonRelease, 0),
      fxmapentry<&B::onKeyPress>(MsgKeyPress, 0),
      fxmapentry<&B::onKeyRelease>(MsgKeyRelease, 0),
      fxmapentry<&B::onHotKeyPress>(MsgKeyPress, FXWindow::IdHotKey),
      fxmapentry<&B::onHotKeyRelease>(MsgKeyRelease, FXWindow::IdHotKey),
      fxmapentry<&B::onCmdCheck>(MsgCommand, FXWindow::IdCheck),
      fxmapentry<&B::onCmdUncheck>(MsgCommand, FXWindow::IdUncheck),
      fxmapentry<&B::onCmdUnknown>(MsgCommand, FXWindow::IdSetIndeterminate),
      fxmapentry<&B::onCmdSetValue>(MsgCommand, FXWindow::IdSetValue),
      fxmapentry<&B::onCmdSetIntValue>(MsgCommand, FXWindow::IdSetIntValue),
      fxmapentry<&B::onCmdGetIntValue>(MsgCommand, FXWindow::IdGetIntValue),
  };
  for (size_t i = 0; i < extra; ++i) map[IndicatorSharedEntries + i] = own[i];
  return map;
}
