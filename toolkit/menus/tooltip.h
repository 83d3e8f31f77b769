#pragma once
// The small shell that shows the tip of the window under the pointer. On every GUI-update walk it
// asks that window for its tip; a window that has one sends the text back. The tip shows after
// the "tippause" time below and right of the pointer and hides after the "tiptime" time (longer
// for long texts with TooltipVariableTime, never with TooltipStay), or as soon as the pointer
// rests on a window without a tip. A top-level shell without owner; the font is the
// application's and is not owned. GUI thread only.

#include <cstdint>

#include "toolkit/app/loop_queue.h"
#include "toolkit/draw/colour_value.h"
#include "toolkit/text/unicode_string.h"
#include "toolkit/windows/shell.h"

class FXPaintDevice;
struct FXRectangle;

inline constexpr uint32_t TooltipStay = 0x20000;
inline constexpr uint32_t TooltipVariableTime = 0x40000;

class FXTooltip : public FXShell {
  FX_CLASS(FXTooltip)

 public:
  // Timer identifiers.
  static constexpr uint32_t IdTipShow = FXShell::IdLast;
  static constexpr uint32_t IdTipHide = IdTipShow + 1;

  // Object loading: empty text, no font yet.
  FXTooltip();
  // Hidden, with the application's normal font and tip colours.
  FXTooltip(FXApp* application, uint32_t options, int32_t x, int32_t y, int32_t width,
            int32_t height);
  // Removes a pending timer.
  ~FXTooltip() override;
  FXTooltip(const FXTooltip&) = delete;
  FXTooltip& operator=(const FXTooltip&) = delete;

  // The window part, then the text, the font as a reference and the text colour as a 64-bit
  // item.
  void save(FXStream& stream) const override;
  void load(FXStream& stream) override;
  void create() override;
  void detach() override;
  bool isPopupKind() const override;
  // The widest line plus 10; the lines' heights plus 6.
  int32_t getDefaultWidth() override;
  int32_t getDefaultHeight(int32_t width) override;
  void paint(FXPaintDevice* device, const FXRectangle& rectangle) override;
  // Shows and raises.
  void show() override;
  bool allowsInputWhenModal() const override;

  // Lines are separated by line feeds. A changed text is placed again on the next walk.
  void setText(const FXUnicodeString& text);
  const FXUnicodeString& getText() const { return text; }
  // A null font stops the program.
  void setFont(FXFont* font);
  FXFont* getFont() const { return font; }
  void setTextColor(uint32_t colour);
  uint32_t getTextColor() const { return textColor.getColor(); }
  // Takes its default size below and right of the screen point x, y, kept on the screen.
  void place(int32_t x, int32_t y);
  void placeAtCursor();

  int32_t onUpdate(FXObject* sender, uint32_t selector, void* data);
  int32_t onTipShow(FXObject* sender, uint32_t selector, void* data);
  int32_t onTipHide(FXObject* sender, uint32_t selector, void* data);
  // The data points to an FXUnicodeString; null stops the program.
  int32_t onCmdSetStringValue(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdGetStringValue(FXObject* sender, uint32_t selector, void* data);

 private:
  // The hide time of a shown tip: "tiptime", or with TooltipVariableTime a time that grows with
  // the text's length.
  uint32_t hideTime() const;
  void cancelTimer();
  void startTimer(uint32_t milliseconds, uint32_t identifier);

  FXUnicodeString text;
  FXFont* font = nullptr;
  FXColorValue textColor;
  // The pending show or hide timer.
  FXTimer timer;
  // Whether the tip of the window under the pointer has been handled.
  bool popped = false;
};
