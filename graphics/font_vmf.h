#pragma once
// Fonts drawn from the program's font file. Every VMF font object shares one container, loaded
// by the first and deleted with the last; a font chooses one of its fonts when it is made.
// GUI thread only.

#include <string>

#include "graphics/font.h"

struct VMF_Font;

// A font request as the toolkit makes it and "fonts.xml" changes it.
struct GrFontRequest {
  std::string face;
  std::string file;
  std::string metrics;
  int32_t size = 0;
  int32_t weight = 400;
  // Bit 0: the toolkit's font flag (chooses the marked font); bit 1: high colour; bit 2: set.
  uint32_t flags = 0;
  // 0 VMF font, 1 "ft" font.
  int32_t type = 0;
};

class GrFontVMFDevice : public GrFontBase {
 public:
  explicit GrFontVMFDevice(const GrFontRequest& request);
  ~GrFontVMFDevice() override;

 protected:
  const VMF_Font* font_ = nullptr;
};

// The measuring and glyph operations over a device's chosen font.
template <class Device>
class GrFontSubclass : public Device {
 public:
  using Device::Device;
  int32_t textWidth8(const uint8_t* codes, uint32_t count) override;
  int32_t textWidth16(const uint16_t* codes, uint32_t count) override;
  bool getGlyph(uint32_t code, GrGlyph& glyph) override;
  bool getKerning(int32_t& offset, uint32_t code, uint32_t previous) override;

 private:
  // A glyph's advance, 1 without a glyph, plus the emboldening pixel.
  int32_t advanceOf(uint32_t code) const;
  template <class Code>
  int32_t widthOf(const Code* codes, uint32_t count) const;
};

class GrFontVMF : public GrFontSubclass<GrFontVMFDevice> {
 public:
  using GrFontSubclass::GrFontSubclass;
};

// The font file's name in the resource store.
inline constexpr const char* kGrFontFile = "velmcode.vmf";
