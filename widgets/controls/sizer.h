#pragma once
// A horizontal slider that splits its range in two and writes each side's share into the side
// itself: left of the head in the fill colour with the left share, right of it in the text colour
// with the right share in the fill colour. The texts are formatted only when the left share
// changes. GUI thread only.

#include <climits>
#include <cstdint>

#include "toolkit/controls/slider.h"
#include "toolkit/text/unicode_string.h"

class FXFont;

class FXVSizer : public FXSlider {
  FX_CLASS(FXVSizer)

 public:
  static constexpr uint32_t FillColour = 0xffff0000;
  static constexpr uint32_t TextColour = 0xffffffff;

  FXVSizer();
  FXVSizer(FXComposite* parent, FXObject* target, uint32_t selector, uint32_t options,
           int32_t x = 0, int32_t y = 0, int32_t width = 0, int32_t height = 0,
           int32_t padLeft = 0, int32_t padRight = 0, int32_t padTop = 0, int32_t padBottom = 0);

  int32_t getDefaultHeight(int32_t width) override;
  void paint(FXPaintDevice* device, const FXRectangle& rectangle) override;

  // The slider's value, then the texts.
  void setValue(int32_t value);
  // Formats both texts when the left share changed, and repaints.
  virtual void updateTexts(int32_t value);

  // Patterns of the message formatter, with the arguments {share, amount}.
  void setLeftFormat(const FXUnicodeString& pattern);
  void setRightFormat(const FXUnicodeString& pattern);
  const FXUnicodeString& getLeftText() const { return leftText; }
  const FXUnicodeString& getRightText() const { return rightText; }

 protected:
  // One text of a pattern and its two arguments.
  virtual FXUnicodeString formatShare(const FXUnicodeString& pattern, int32_t share,
                                      int32_t amount);

 private:
  // No share takes it, so the next update formats.
  static constexpr int32_t NoShare = INT32_MIN;

  void initialiseTexts();
  // Formats the texts when the share changed; answers whether it did.
  bool formatTexts(int32_t value);
  int32_t textBaseline() const;

  FXFont* font = nullptr;
  int32_t scale = 100;
  uint32_t textColour = TextColour;
  int32_t lastShare = NoShare;
  FXUnicodeString leftPattern;
  FXUnicodeString rightPattern;
  FXUnicodeString leftText;
  FXUnicodeString rightText;
};
