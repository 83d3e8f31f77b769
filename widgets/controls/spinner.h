#pragma once
// The program's own spin box: a text field with an up and a down arrow stacked at its right, for
// a signed 64-bit value shown as a plain number or, in size mode, as a byte size with a unit.
// FXVBaseSpinner owns the layout, keys, arrows, enabling and focus; FXVSpinner adds the value,
// its range and the step. The value, the text and the arrows' limit marks change only in the
// update operation, so an owner refreshes a spinner by updating its window tree. GUI thread only.

#include <cstdint>

#include "toolkit/layout/packer.h"
#include "toolkit/text/unicode_string.h"

class FXArrowButton;
class FXTextField;

// Spinner options (the window's option word besides the layout hints).
inline constexpr uint32_t SpinnerSizeMode = 0x80000;
inline constexpr uint32_t SpinnerNoTextField = 0x100000;
// The text field fills the spinner and is read-only; the limit marks are not kept.
inline constexpr uint32_t SpinnerNoArrows = 0x200000;
// Passed on to the text field: its justification and integer-only bits.
inline constexpr uint32_t SpinnerFieldOptions = 0x1018000;

class FXVBaseSpinner : public FXPacker {
  FX_CLASS(FXVBaseSpinner)

 public:
  static constexpr uint32_t IdUpArrow = 62;
  static constexpr uint32_t IdDownArrow = 63;
  static constexpr uint32_t IdTextField = 64;
  static constexpr uint32_t UpArrowOptions = 0x882000;
  static constexpr uint32_t DownArrowOptions = 0x902000;
  // The arrows' room in the default width besides the border.
  static constexpr int32_t ArrowAllowance = 13;

  FXVBaseSpinner(FXComposite* parent, int32_t columns, FXObject* target, uint32_t selector,
                 uint32_t options, int32_t x, int32_t y, int32_t width, int32_t height,
                 int32_t padLeft, int32_t padRight, int32_t padTop, int32_t padBottom);
  ~FXVBaseSpinner() override;

  virtual void increment() = 0;
  virtual void decrement() = 0;
  virtual void applyText(const FXUnicodeString& text) = 0;
  virtual bool atMinimum() = 0;
  virtual bool atMaximum() = 0;

  void layout() override;
  int32_t getDefaultWidth() override;
  int32_t getDefaultHeight(int32_t width) override;
  bool canFocus() const override;
  // Offers the frame to the theme (the XP look outlines it), else the packer paints.
  void paintEvent(FXPaintDevice* device, const FXRectangle& rectangle) override;
  void enable() override;
  void disable() override;

  FXTextField* getTextField() const { return textField; }
  FXArrowButton* getUpArrow() const { return upArrow; }
  FXArrowButton* getDownArrow() const { return downArrow; }

  int32_t onKeyPress(FXObject* sender, uint32_t selector, void* data);
  int32_t onKeyRelease(FXObject* sender, uint32_t selector, void* data);
  int32_t onFocusSelf(FXObject* sender, uint32_t selector, void* data);
  int32_t onFocusOut(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdUp(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdDown(FXObject* sender, uint32_t selector, void* data);
  int32_t onUpdUp(FXObject* sender, uint32_t selector, void* data);
  int32_t onUpdDown(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdText(FXObject* sender, uint32_t selector, void* data);
  int32_t onChgText(FXObject* sender, uint32_t selector, void* data);

 protected:
  FXVBaseSpinner() = default;
  bool hasArrows() const { return (options & SpinnerNoArrows) == 0; }

  FXTextField* textField = nullptr;
  FXArrowButton* upArrow = nullptr;
  FXArrowButton* downArrow = nullptr;

 private:
  // Sends the text field's pending command, which applies the typed text.
  void commitText();
};

class FXVSpinner : public FXVBaseSpinner {
  FX_CLASS(FXVSpinner)

 public:
  FXVSpinner();
  FXVSpinner(FXComposite* parent, int32_t columns, FXObject* target = nullptr,
             uint32_t selector = 0, uint32_t options = 0, int32_t x = 0, int32_t y = 0,
             int32_t width = 0, int32_t height = 0, int32_t padLeft = 2, int32_t padRight = 2,
             int32_t padTop = 2, int32_t padBottom = 2);

  virtual int64_t getValue();
  // Stores the value and tells the target (type 38 with the low 32 bits as data); a listener
  // that needs the whole value reads getValue().
  virtual void storeValue(int64_t value);
  virtual int64_t getCurrentValue();
  // Clamped: above the maximum becomes the maximum, then below the minimum the minimum.
  virtual void setValue(int64_t value);
  virtual FXUnicodeString formatValue(int64_t value);
  virtual int64_t parseText(const FXUnicodeString& text);

  void increment() override;
  void decrement() override;
  void applyText(const FXUnicodeString& text) override;
  bool atMinimum() override { return minReached != 0; }
  bool atMaximum() override { return maxReached != 0; }
  // Recomputes the step and the limit marks and rewrites the text; the mask is ignored.
  void updateFromTarget(uint32_t mask) override;

  void setRange(int64_t low, int64_t high) {
    minimum = low;
    maximum = high;
  }
  int64_t getMinimum() const { return minimum; }
  int64_t getMaximum() const { return maximum; }
  int64_t getStep() const { return step; }
  int32_t getSizeUnit() const { return sizeUnit; }

 protected:
  bool sizeMode() const { return (options & SpinnerSizeMode) != 0; }

  int64_t step = 1;
  int32_t sizeUnit = 0;
  int32_t sizeDecimals = -1;
  int64_t minimum = 0;
  int64_t maximum = 0x7FFFFFFF;
  uint8_t maxReached = 0;
  uint8_t minReached = 0;
  int64_t value = 0;
};
