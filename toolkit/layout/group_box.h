#pragma once
// A packer with a frame and an optional title set into the frame's top edge; it also keeps its
// radio-button children exclusive. The font is the application's and is not owned. GUI thread
// only.

#include <cstdint>

#include "toolkit/layout/packer.h"
#include "toolkit/text/unicode_string.h"

// Title placement, in the group box's option word; left when neither is set.
inline constexpr uint32_t GroupBoxTitleLeft = 0;
inline constexpr uint32_t GroupBoxTitleCentre = 0x20000;
inline constexpr uint32_t GroupBoxTitleRight = 0x40000;
inline constexpr uint32_t GroupBoxTitleMask = 0x60000;

class FXGroupBox : public FXPacker {
  FX_CLASS(FXGroupBox)

 public:
  // Object loading: empty title, no font yet.
  FXGroupBox();
  // Enabled, with the application's first font and text colour. A one-pixel frame style is
  // drawn two pixels wide in the shadow colour.
  FXGroupBox(FXComposite* parent, const FXUnicodeString& title, uint32_t options, int32_t x,
             int32_t y, int32_t width, int32_t height, int32_t padLeft, int32_t padRight,
             int32_t padTop, int32_t padBottom, int32_t hSpacing, int32_t vSpacing);
  ~FXGroupBox() override;

  // The packer part, the title, the font as a reference and the text colour as a 64-bit item.
  void save(FXStream& stream) const override;
  void load(FXStream& stream) override;
  void create() override;
  void detach() override;
  void enable() override;
  void disable() override;
  // The title's height is added to the top pad while the packer lays out.
  void layout() override;
  int32_t getDefaultWidth() override;
  int32_t getDefaultHeight(int32_t width) override;
  void paint(FXPaintDevice* device, const FXRectangle& rectangle) override;

  // A null font stops the program.
  void setFont(FXFont* font);
  FXFont* getFont() const { return font; }
  // An empty title draws no caption.
  void setTitle(const FXUnicodeString& text);
  const FXUnicodeString& getTitle() const { return title; }
  void setTextColor(uint32_t colour);
  uint32_t getTextColor() const { return textColor.getColor(); }
  // GroupBoxTitleLeft, GroupBoxTitleCentre or GroupBoxTitleRight.
  void setTitleAlignment(uint32_t alignment);
  uint32_t getTitleAlignment() const { return options & GroupBoxTitleMask; }

  // One radio child was checked: every other child is told to uncheck.
  int32_t onRadioChecked(FXObject* sender, uint32_t selector, void* data);

 private:
  bool hasCaption() const { return font && !title.empty(); }
  // The outline style's frame, with its corners cut by the border width.
  void drawChamferedOutline(FXPaintDevice* device, int32_t x, int32_t y, int32_t w, int32_t h);
  void drawCaption(FXPaintDevice* device, int32_t frameTop);

  FXUnicodeString title;
  FXFont* font = nullptr;
  FXColorValue textColor;
};
