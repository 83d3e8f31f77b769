#pragma once
// An integer entry: a text field with two small arrow buttons beside it in one packer. The
// arrows, the up and down keys and the value commands step the value by the increment within a
// range (wrapping round when cyclic); typing a number into the field sets the value. The three
// children have the spinner as their target; the parent owns the spinner. GUI thread only.

#include <cstdint>

#include "toolkit/layout/packer.h"
#include "toolkit/text/unicode_string.h"

class FXArrowButton;
class FXFont;
class FXTextField;

// Spinner style bits (the window's option word).
inline constexpr uint32_t SpinnerCyclic = 0x20000;
// Only the arrows: the text field is not placed and takes no width.
inline constexpr uint32_t SpinnerNoText = 0x40000;
// No upper limit: the high becomes INT_MAX.
inline constexpr uint32_t SpinnerNoMax = 0x80000;
// No lower limit: the low becomes INT_MIN.
inline constexpr uint32_t SpinnerNoMin = 0x100000;
// The value is written as plain decimal digits. Every value is written so anyway, so the
// integer-verified field can take it back; the bit is kept for its style word.
inline constexpr uint32_t SpinnerPlainDigits = 0x200000;
inline constexpr uint32_t SpinnerStyleMask = 0x1E0000;

class FXSpinner : public FXPacker {
  FX_CLASS(FXSpinner)

 public:
  enum : uint32_t {
    IdIncrement = FXWindow::IdLast,
    IdDecrement,
    IdEntry,
    IdLast,
  };
  // The children's options: up and down arrows (repeat, toolbar look, up or down, no frame) and
  // the integer-verified, right-aligned field without a frame.
  static constexpr uint32_t UpArrowOptions = 0x886000;
  static constexpr uint32_t DownArrowOptions = 0x906000;
  static constexpr uint32_t FieldOptions = 0x1010000;
  // The arrows' fixed width.
  static constexpr int32_t ArrowWidth = 13;

  // Object loading: range INT_MIN..INT_MAX, increment 1, value 1, children marked not loaded.
  FXSpinner();
  // Shows "0" in a field of `columns` columns; range 0..100 unless SpinnerNoMin/SpinnerNoMax.
  FXSpinner(FXComposite* parent, int32_t columns, FXObject* target = nullptr,
            uint32_t selector = 0, uint32_t options = 0x1000, int32_t x = 0, int32_t y = 0,
            int32_t width = 0, int32_t height = 0, int32_t padLeft = 2, int32_t padRight = 2,
            int32_t padTop = 2, int32_t padBottom = 2);
  ~FXSpinner() override;

  // The packer part, the three children as references, then low, high, increment, value.
  void save(FXStream& stream) const override;
  void load(FXStream& stream) override;
  void create() override;
  void layout() override;
  int32_t getDefaultWidth() override;
  int32_t getDefaultHeight(int32_t width) override;
  // Offers the frame to the theme, else the packer paints.
  void paintEvent(FXPaintDevice* device, const FXRectangle& rectangle) override;
  void enable() override;
  void disable() override;

  // Clamped to the range; a different value rewrites the field. Never notifies.
  virtual void setValue(int32_t value);
  int32_t getValue() const { return value; }
  // High below low stops the program.
  void setRange(int32_t low, int32_t high);
  void getRange(int32_t& low, int32_t& high) const {
    low = rangeLow;
    high = rangeHigh;
  }
  // Below 1 stops the program.
  void setIncrement(int32_t step);
  int32_t getIncrement() const { return incr; }
  void increment();
  void decrement();
  void setCyclic(bool cyclic);
  bool isCyclic() const { return (options & SpinnerCyclic) != 0; }
  void setTextVisible(bool shown);
  bool isTextVisible() const { return (options & SpinnerNoText) == 0; }
  void setSpinnerStyle(uint32_t style);
  uint32_t getSpinnerStyle() const { return options & SpinnerStyleMask; }
  void setFont(FXFont* font);
  FXFont* getFont() const;
  int32_t getNumColumns() const;
  void setHelpText(const FXUnicodeString& text);
  const FXUnicodeString& getHelpText() const;
  void setTipText(const FXUnicodeString& text);
  const FXUnicodeString& getTipText() const;
  void setEditable(bool editable);
  bool isEditable() const;

  FXTextField* getTextField() const { return textField; }
  FXArrowButton* getUpArrow() const { return upArrow; }
  FXArrowButton* getDownArrow() const { return downArrow; }

  // The value's text in the field: plain decimal digits, never grouped.
  static FXUnicodeString valueText(int32_t value);
  // low + dividend mod (high - low + 1), the cyclic rule's step, in 64 bits so a full 32-bit
  // range wraps plainly; clamped to the range.
  static int32_t cyclicStep(int64_t dividend, int64_t low, int64_t high);

  int32_t onKeyPress(FXObject* sender, uint32_t selector, void* data);
  int32_t onKeyRelease(FXObject* sender, uint32_t selector, void* data);
  int32_t onUpdIncrement(FXObject* sender, uint32_t selector, void* data);
  int32_t onUpdDecrement(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdIncrement(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdDecrement(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdEntry(FXObject* sender, uint32_t selector, void* data);
  int32_t onChgEntry(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdSetValue(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdSetIntValue(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdGetIntValue(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdSetIntRange(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdGetIntRange(FXObject* sender, uint32_t selector, void* data);

 protected:
  // The command to the target with the value as data.
  void notifyValue(uint32_t type);

  FXTextField* textField = nullptr;
  FXArrowButton* upArrow = nullptr;
  FXArrowButton* downArrow = nullptr;
  int32_t rangeLow = 0;
  int32_t rangeHigh = 100;
  int32_t incr = 1;
  int32_t value = 0;
};

// Turns a spinner frame with its field and both arrows on or off together and repaints it; nothing
// when the frame is already so. Shared by every spinner built from these parts.
void fxswitchspinnerparts(FXPacker* spinner, bool enabled, FXWindow* field, FXWindow* up,
                          FXWindow* down);
