#pragma once
// A small framed swatch holding one colour with alpha, shown split diagonally over white (upper
// left) and over black (lower right) so that transparency shows. A click gives the target the
// colour and takes the primary selection; a double click, Enter or keypad Enter opens the colour
// dialog; the colour drags to other wells ("application/x-color", or as a colour name) and a
// colour or a colour name drops or pastes (middle button) onto it. The parent owns the well.
// GUI thread only.

#include <cstdint>

#include "toolkit/layout/frame.h"
#include "toolkit/text/unicode_string.h"

// Every colour set through changeColor gets alpha 255.
inline constexpr uint32_t ColorWellOpaqueOnly = 0x8000;
// A double click does not open the colour dialog.
inline constexpr uint32_t ColorWellNoDialog = 0x10000;

class FXColorWell : public FXFrame {
  FX_CLASS(FXColorWell)

 public:
  // The message id under which the colour dialog reports to the well.
  static constexpr uint32_t IdColorDialog = 62;

  // Object loading: opaque black.
  FXColorWell();
  FXColorWell(FXComposite* parent, uint32_t colour, FXObject* target, uint32_t selector,
              uint32_t options, int32_t x, int32_t y, int32_t width, int32_t height,
              int32_t padLeft, int32_t padRight, int32_t padTop, int32_t padBottom);

  void create() override;
  void detach() override;
  int32_t getDefaultWidth() override;
  int32_t getDefaultHeight(int32_t width) override;
  bool canFocus() const override;
  void paint(FXPaintDevice* device, const FXRectangle& rectangle) override;
  void save(FXStream& stream) const override;
  void load(FXStream& stream) override;

  // With ColorWellOpaqueOnly the alpha becomes 255; a different colour is stored and repainted.
  void changeColor(uint32_t colour);
  uint32_t getColor() const { return color; }
  // The colour composed over white and over black, both opaque.
  uint32_t getWhiteColor() const { return whiteColor; }
  uint32_t getBlackColor() const { return blackColor; }
  bool keepsOpaque() const { return (options & ColorWellOpaqueOnly) != 0; }
  void setKeepOpaque(bool opaque);
  void changeTipText(const FXUnicodeString& text) { tip = text; }
  void changeHelpText(const FXUnicodeString& text) { help = text; }
  const FXUnicodeString& getTipText() const { return tip; }
  const FXUnicodeString& getHelpText() const { return help; }

  // A colour over black and over white, per channel: (c·a + 127) / 255 and
  // (c·a + 255·(255 − a) + 127) / 255; both opaque.
  static uint32_t overBlack(uint32_t colour);
  static uint32_t overWhite(uint32_t colour);
  // The colour type's data: red, green, blue, alpha as 16-bit little-endian values (byte × 257),
  // and back again ((value + 128) / 257).
  static void colorToData(uint32_t colour, uint8_t data[8]);
  static uint32_t dataToColor(const uint8_t* data);

  int32_t onMotion(FXObject* sender, uint32_t selector, void* data);
  int32_t onDragged(FXObject* sender, uint32_t selector, void* data);
  int32_t onBeginDrag(FXObject* sender, uint32_t selector, void* data);
  int32_t onEndDrag(FXObject* sender, uint32_t selector, void* data);
  int32_t onDndEnter(FXObject* sender, uint32_t selector, void* data);
  int32_t onDndLeave(FXObject* sender, uint32_t selector, void* data);
  int32_t onDndMotion(FXObject* sender, uint32_t selector, void* data);
  int32_t onDndDrop(FXObject* sender, uint32_t selector, void* data);
  int32_t onDndRequest(FXObject* sender, uint32_t selector, void* data);
  int32_t onFocusIn(FXObject* sender, uint32_t selector, void* data);
  int32_t onFocusOut(FXObject* sender, uint32_t selector, void* data);
  int32_t onLeftButtonPress(FXObject* sender, uint32_t selector, void* data);
  int32_t onLeftButtonRelease(FXObject* sender, uint32_t selector, void* data);
  int32_t onMiddleButtonPress(FXObject* sender, uint32_t selector, void* data);
  int32_t onMiddleButtonRelease(FXObject* sender, uint32_t selector, void* data);
  int32_t onClicked(FXObject* sender, uint32_t selector, void* data);
  int32_t onDoubleClicked(FXObject* sender, uint32_t selector, void* data);
  int32_t onTripleClicked(FXObject* sender, uint32_t selector, void* data);
  int32_t onKeyPress(FXObject* sender, uint32_t selector, void* data);
  int32_t onKeyRelease(FXObject* sender, uint32_t selector, void* data);
  int32_t onUngrabbed(FXObject* sender, uint32_t selector, void* data);
  int32_t onChanged(FXObject* sender, uint32_t selector, void* data);
  int32_t onCommand(FXObject* sender, uint32_t selector, void* data);
  int32_t onSelectionChange(FXObject* sender, uint32_t selector, void* data);
  int32_t onSelectionRequest(FXObject* sender, uint32_t selector, void* data);
  int32_t onQueryTip(FXObject* sender, uint32_t selector, void* data);
  int32_t onQueryHelp(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdSetValue(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdSetIntValue(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdGetIntValue(FXObject* sender, uint32_t selector, void* data);
  int32_t onChgColorDialog(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdColorDialog(FXObject* sender, uint32_t selector, void* data);

 private:
  // Runs the colour dialog over the well; a cancelled dialog restores the colour it started with.
  void runColorDialog();
  // Answers a data request of the colour type or the text type on a channel; false for others.
  bool supplyData(uint32_t channel, uint32_t type);
  // The colour a channel offers: colour data, else a colour name read as text (0 when none).
  uint32_t offeredColor(uint32_t channel, bool& found) const;

  uint32_t whiteColor = 0xFF000000u;
  uint32_t blackColor = 0xFF000000u;
  uint32_t color = 0xFF000000u;
  uint32_t dragColor = 0xFF000000u;
  FXUnicodeString tip;
  FXUnicodeString help;
};
