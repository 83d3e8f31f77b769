#pragma once
// How far a task has come: a bar filling from the left, a bar filling from the bottom, or a dial
// filling as a growing pie, optionally with the percentage written on it in two colours (one over
// the filled part, one over the rest). The value comes from the owner through setters or value
// commands; only the inside of the border is repainted when it changes, and the theme may repaint
// less. The font is not owned; the parent owns the bar. GUI thread only.

#include <cstdint>

#include "toolkit/layout/frame.h"

class FXComposite;
class FXFont;

// Bar styles, in the option word beside the frame's. With neither Vertical nor Dial the bar is
// horizontal.
inline constexpr uint32_t ProgressBarVertical = 0x8000;
inline constexpr uint32_t ProgressBarPercentage = 0x10000;
inline constexpr uint32_t ProgressBarDial = 0x20000;
inline constexpr uint32_t ProgressBarStyleMask = 0x38000;

class FXProgressBar : public FXFrame {
  FX_CLASS(FXProgressBar)

 public:
  // Object loading: colour values and frame defaults.
  FXProgressBar();
  // Progress 0 of 100, bar size 60 for a dial else 5, the application's font 0, trough the
  // application's colour 5 (also the back colour), bar and text blue, alternate text white.
  FXProgressBar(FXComposite* parent, FXObject* target, uint32_t selector, uint32_t options,
                int32_t x, int32_t y, int32_t width, int32_t height, int32_t padLeft,
                int32_t padRight, int32_t padTop, int32_t padBottom);
  ~FXProgressBar() override;

  // After the frame part: progress, total and bar size as 32-bit items, the font as an object
  // reference, then trough, bar, text and alternate text colours as 64-bit items.
  void save(FXStream& stream) const override;
  void load(FXStream& stream) override;
  void create() override;
  void detach() override;
  int32_t getDefaultWidth() override;
  int32_t getDefaultHeight(int32_t width) override;
  // The plain look.
  void paint(FXPaintDevice* device, const FXRectangle& rectangle) override;
  // The theme paints a bar without percentage when it can; else the plain look.
  void paintEvent(FXPaintDevice* device, const FXRectangle& rectangle) override;

  // Capped at the total. The theme is asked to repaint the change (it must not call back into
  // the bar's setters); when it declines, the inside of the border is repainted.
  void setProgress(uint32_t value);
  uint32_t getProgress() const { return progress; }
  // Adds, stopping at the total.
  void increment(uint32_t amount);
  // Lowers the progress (and raises the range's high end) to a new total.
  void setTotal(uint32_t value);
  uint32_t getTotal() const { return total; }
  // Thickness of a bar, diameter of a dial; a size <= 0 stops the program.
  void setBarSize(int32_t size);
  int32_t getBarSize() const { return barSize; }
  // A null font stops the program.
  void setFont(FXFont* newFont);
  FXFont* getFont() const { return font; }
  void setBarColor(uint32_t colour);
  uint32_t getBarColor() const { return barColor.getColor(); }
  void setTroughColor(uint32_t colour);
  uint32_t getTroughColor() const { return troughColor.getColor(); }
  void setTextColor(uint32_t colour);
  uint32_t getTextColor() const { return textColor.getColor(); }
  void setTextAltColor(uint32_t colour);
  uint32_t getTextAltColor() const { return textAltColor.getColor(); }
  void showNumber();
  void hideNumber();
  void setBarStyle(uint32_t style);
  uint32_t getBarStyle() const { return options & ProgressBarStyleMask; }
  // The pair the range command stores; it does not change what is drawn.
  int32_t getRangeLow() const { return rangeLow; }
  int32_t getRangeHigh() const { return rangeHigh; }

  // The percentage shown: 100 for total 0, else progress / total rounded half to even.
  int32_t percent() const;
  // The filled part of `extent` pixels, rounded the same way; all of it for total 0.
  int32_t filledExtent(int32_t extent) const;
  // The dial's filled angle in 64ths of a degree (23040 a full circle).
  int32_t dialAngle() const;

  int32_t onCmdSetValue(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdSetIntValue(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdGetIntValue(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdSetIntRange(FXObject* sender, uint32_t selector, void* data);

 private:
  // Asks the theme to repaint the step from `old` to `value` (not yet stored), else repaints the
  // inside of the border.
  void repaintChange(uint32_t value, uint32_t old);
  void paintHorizontal(FXPaintDevice* device);
  void paintVertical(FXPaintDevice* device);
  void paintDial(FXPaintDevice* device);
  // Writes the percentage text at a baseline point in a colour.
  void writeText(FXPaintDevice* device, const char16_t* text, uint32_t length, int32_t x, int32_t y,
                 uint32_t colour);

  uint32_t progress = 0;
  int32_t rangeLow = 0;
  int32_t rangeHigh = 100;
  uint32_t total = 100;
  int32_t barSize = 5;
  FXFont* font = nullptr;
  FXColorValue troughColor;
  FXColorValue barColor;
  FXColorValue textColor;
  FXColorValue textAltColor;
};
