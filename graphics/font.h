#pragma once
// The font interface that the toolkit's fonts and the text drawing use, and the base that holds
// a font's metrics. Fonts are made by GrCreateFont and owned by the caller; glyph records point
// into data that lives as long as the font. GUI thread only.

#include <cstdint>

// One glyph as the text drawing needs it.
struct GrGlyph {
  // Rows above the baseline.
  int32_t top = 0;
  // From the pen to the glyph's first column.
  int32_t left = 0;
  int32_t advance = 0;
  int32_t width = 0;
  int32_t height = 0;
  // 0: the rows follow one another as one bit stream from bit 0; otherwise rows of this many
  // bytes, bit 7 leftmost.
  int32_t bytesPerRow = 0;
  // 1: 1-bit glyph; any other value: width x height coverage bytes.
  int32_t kind = 1;
  const uint8_t* bits = nullptr;
};

class GrFont {
 public:
  GrFont() = default;
  GrFont(const GrFont&) = delete;
  GrFont& operator=(const GrFont&) = delete;
  virtual ~GrFont() = default;

  virtual int32_t getHeight() = 0;
  virtual int32_t getAscent() = 0;
  virtual int32_t getWeight() = 0;
  virtual int32_t textWidth8(const uint8_t* codes, uint32_t count) = 0;
  virtual int32_t textWidth16(const uint16_t* codes, uint32_t count) = 0;
  virtual bool isLoaded() = 0;
  // False when the font has no glyph for the code.
  virtual bool getGlyph(uint32_t code, GrGlyph& glyph) = 0;
  // False when the pair has no kerning.
  virtual bool getKerning(int32_t& offset, uint32_t code, uint32_t previous) = 0;
};

class GrFontBase : public GrFont {
 public:
  int32_t getHeight() override { return height_; }
  int32_t getAscent() override { return ascent_; }
  int32_t getWeight() override { return weight_; }
  bool isLoaded() override { return loaded_ != 0; }
  // Set when a bold weight is drawn from a regular font: each glyph one pixel wider.
  bool isEmboldened() const { return emboldened_ != 0; }

 protected:
  int32_t height_ = 1;
  int32_t ascent_ = 1;
  int32_t highColour_ = 0;
  int32_t weight_ = 0;
  uint8_t emboldened_ = 0;
  uint8_t loaded_ = 0;
};
