#pragma once
// The toolkit's font: a description plus, once created, a font of the graphics layer that
// measures and draws text. FXFontDevice is the only kind; the application core's font table and
// widgets make them. The graphics layer answers only a height, an ascent and text widths; the
// other metrics are derived from those and from its glyphs. GUI thread only.

#include <cstdint>
#include <vector>

#include "toolkit/core/id.h"
#include "toolkit/draw/font_desc.h"
#include "toolkit/text/unicode_string.h"

class GrFont;

class FXFont : public FXId {
  FX_CLASS(FXFont)

 public:
  ~FXFont() override;

  FXUnicodeString getName() const { return face; }
  int32_t getSize() const { return size; }
  uint32_t getWeight() const { return weight; }
  uint32_t getSlant() const { return slant; }
  uint32_t getEncoding() const { return encoding; }
  uint32_t getSetWidth() const { return setwidth; }
  uint32_t getHints() const { return flags; }
  void getFontDesc(FXFontDesc& description) const;
  // Misuse once created.
  virtual void setFontDesc(const FXFontDesc& description) = 0;

  virtual bool isFontMono() const = 0;
  virtual bool hasChar(int32_t character) const = 0;
  virtual int32_t getMinChar() const = 0;
  virtual int32_t getMaxChar() const = 0;
  virtual int32_t leftBearing(int32_t character) const = 0;
  virtual int32_t rightBearing(int32_t character) const = 0;
  virtual int32_t getFontWidth() const = 0;
  // 1 when not created.
  int32_t getFontHeight() const;
  int32_t getFontAscent() const;
  virtual int32_t getFontDescent() const = 0;
  virtual int32_t getFontLeading() const = 0;
  virtual int32_t getFontSpacing() const = 0;
  // Pixels; 0 when not created.
  int32_t getTextWidth(const char16_t* units, int32_t count) const;
  int32_t getTextWidth(const FXUnicodeString& text) const {
    return getTextWidth(text.array(), text.length());
  }
  virtual int32_t getTextHeight(const char16_t* units, int32_t count) const = 0;
  // The graphics layer's fonts add their advances up, so a run's width is the sum of its units'
  // own widths (getTextWidth of each alone). Those of units 0 to 255, from a table kept while
  // the font is created, for callers that add widths up in their own loops, sparing a call into
  // the layer per run or unit; null when the font is not created.
  const int32_t* getLatinWidths() const {
    const std::vector<int32_t>& table = latinTable();
    return table.empty() ? nullptr : table.data();
  }

  // The face as a stream string, then size, weight, slant, encoding, set width and flags.
  void save(FXStream& stream) const override;
  void load(FXStream& stream) override;

  GrFont* getGrFont() const { return static_cast<GrFont*>(platformHandle); }

 protected:
  explicit FXFont(FXApp* application, const FXUnicodeString& face = FXUnicodeString())
      : FXId(application), face(face) {}
  // Face (up to its terminator), numbers and flags.
  void takeFontDesc(const FXFontDesc& description);
  // Drops the table of unit widths; whenever the graphics-layer font comes or goes.
  void forgetUnitWidths() { latinWidths.clear(); }

  FXUnicodeString face;
  // Tenths of a point.
  int32_t size = 0;
  uint32_t weight = 0;
  uint32_t slant = 0;
  uint32_t encoding = 0;
  uint32_t setwidth = 0;
  // Bit 0x1 goes to the graphics layer at creation.
  uint32_t flags = 0;

 private:
  const std::vector<int32_t>& latinTable() const {
    return latinWidths.empty() ? buildLatinTable() : latinWidths;
  }
  const std::vector<int32_t>& buildLatinTable() const;
  // The graphics layer's width of a run; the font is created.
  int32_t layerTextWidth(const char16_t* units, int32_t count) const;

  // The widths of units 0 to 255 of the created font; empty until first asked for.
  mutable std::vector<int32_t> latinWidths;
};

class FXFontDevice : public FXFont {
  FX_CLASS(FXFontDevice)

 public:
  // Size, weight, slant, encoding, set width and flags 0.
  FXFontDevice(FXApp* application, const FXUnicodeString& face);
  // The size in points (stored in tenths); flag 0x100 is dropped.
  FXFontDevice(FXApp* application, const FXUnicodeString& face, uint32_t points, uint32_t weight,
               uint32_t slant, uint32_t encoding, uint32_t setwidth, uint32_t flags);
  FXFontDevice(FXApp* application, const FXFontDesc& description);
  // Destroys the graphics-layer font.
  ~FXFontDevice() override;

  // New fonts that the caller owns.
  static FXFontDevice* forDescription(FXApp* application, const FXFontDesc& description);
  static FXFontDevice* forFace(FXApp* application, const FXUnicodeString& face);
  static FXFontDevice* forFace(FXApp* application, const FXUnicodeString& face, uint32_t points,
                               uint32_t weight, uint32_t slant, uint32_t encoding,
                               uint32_t setwidth, uint32_t flags);

  // Asks the graphics layer for the font (smooth above 4 bits per pixel); misuse when it gives
  // none. Nothing when already created.
  void create() override;
  // Forgets the graphics-layer font without deleting it (the layer has gone away).
  void detach() override;
  // Deletes the graphics-layer font.
  void destroy() override;
  void setFontDesc(const FXFontDesc& description) override;

  // Derived metrics: "i" and "W" equally wide; a glyph for the character; the first and last
  // UTF-16 code with a glyph; the glyph's ink edges from the pen; the width of "W"; height less
  // ascent; no leading; the height as line spacing and text height. Not created: false or 0,
  // with the height and ascent of 1.
  bool isFontMono() const override;
  bool hasChar(int32_t character) const override;
  int32_t getMinChar() const override;
  int32_t getMaxChar() const override;
  int32_t leftBearing(int32_t character) const override;
  int32_t rightBearing(int32_t character) const override;
  int32_t getFontWidth() const override;
  int32_t getFontDescent() const override;
  int32_t getFontLeading() const override;
  int32_t getFontSpacing() const override;
  int32_t getTextHeight(const char16_t* units, int32_t count) const override;
};

// The text shortened to `width` pixels: unchanged when it fits (width set to its own width, cut
// false); otherwise the longest prefix narrower than the room (at least one unit, without
// trailing blanks when a blank follows it), with "..." when `dots`; width set to the result's
// and cut true. A font that is not created measures every text as 0 wide.
FXUnicodeString fxfittext(const FXUnicodeString& text, const FXFont* font, int32_t& width,
                          bool dots, bool& cut);
