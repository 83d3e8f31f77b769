#include "toolkit/draw/font.h"

#include <algorithm>

#include "graphics/font.h"
#include "graphics/fonts.h"
#include "toolkit/app/app.h"
#include "toolkit/core/diagnostics.h"
#include "toolkit/core/memory.h"
#include "toolkit/draw/visual.h"
#include "toolkit/io/stream.h"
#include "toolkit/text/converters.h"

FX_REGISTER_ABSTRACT_CLASS(FXFont, FXId, nullptr);
FX_REGISTER_ABSTRACT_CLASS(FXFontDevice, FXFont, nullptr);

namespace {

// Dropped from the flags given with a size in points.
constexpr uint32_t kPointSizeDroppedFlag = 0x100;

// Fonts are drawn smooth when the default visual has more than the 16 colours of planar mode.
bool smoothFonts(const FXApp* application) {
  if (application == nullptr) return false;
  const FXVisual* visual = application->getDefaultVisual();
  return visual != nullptr && visual->getDepth() > 4;
}

}  // namespace

// FXFont

FXFont::~FXFont() = default;

void FXFont::getFontDesc(FXFontDesc& description) const {
  description.setFace(face);
  description.size = static_cast<uint32_t>(size);
  description.weight = weight;
  description.slant = slant;
  description.encoding = encoding;
  description.setwidth = setwidth;
  description.flags = flags;
}

void FXFont::takeFontDesc(const FXFontDesc& description) {
  face = description.getFace();
  size = static_cast<int32_t>(description.size);
  weight = description.weight;
  slant = description.slant;
  encoding = description.encoding;
  setwidth = description.setwidth;
  flags = description.flags;
}

int32_t FXFont::getFontHeight() const {
  GrFont* font = getGrFont();
  return font != nullptr ? font->getHeight() : 1;
}

int32_t FXFont::getFontAscent() const {
  GrFont* font = getGrFont();
  return font != nullptr ? font->getAscent() : 1;
}

int32_t FXFont::getTextWidth(const char16_t* units, int32_t count) const {
  GrFont* font = getGrFont();
  if (font == nullptr || units == nullptr || count <= 0) return 0;
  // The advances add up: a Latin run is summed from the table, sparing the layer's glyph
  // look-up per unit. Lists measure every row's text, so this is what their layout costs.
  const int32_t* latin = latinTable().data();
  int64_t width = 0;
  for (int32_t at = 0; at < count; ++at) {
    if (units[at] >= 256) return layerTextWidth(units, count);
    width += latin[units[at]];
  }
  return static_cast<int32_t>(std::min<int64_t>(width, INT32_MAX));
}

int32_t FXFont::layerTextWidth(const char16_t* units, int32_t count) const {
  return getGrFont()->textWidth16(reinterpret_cast<const uint16_t*>(units),
                                  static_cast<uint32_t>(count));
}

void FXFont::save(FXStream& stream) const {
  FXId::save(stream);
  FXUnicodeString::save(stream, face);
  stream.save32(size);
  stream.save32(weight);
  stream.save32(slant);
  stream.save32(encoding);
  stream.save32(setwidth);
  stream.save32(flags);
}

void FXFont::load(FXStream& stream) {
  FXId::load(stream);
  face.clear();
  FXUnicodeString::load(stream, face);
  stream.load32(size);
  stream.load32(weight);
  stream.load32(slant);
  stream.load32(encoding);
  stream.load32(setwidth);
  stream.load32(flags);
}

// FXFontDevice

FXFontDevice::FXFontDevice(FXApp* application, const FXUnicodeString& face)
    : FXFont(application, face) {}

FXFontDevice::FXFontDevice(FXApp* application, const FXUnicodeString& face, uint32_t points,
                           uint32_t weight, uint32_t slant, uint32_t encoding, uint32_t setwidth,
                           uint32_t flags)
    : FXFont(application, face) {
  this->size = static_cast<int32_t>(points * 10);
  this->weight = weight;
  this->slant = slant;
  this->encoding = encoding;
  this->setwidth = setwidth;
  this->flags = flags & ~kPointSizeDroppedFlag;
}

FXFontDevice::FXFontDevice(FXApp* application, const FXFontDesc& description)
    : FXFont(application) {
  takeFontDesc(description);
}

FXFontDevice::~FXFontDevice() { FXFontDevice::destroy(); }

FXFontDevice* FXFontDevice::forDescription(FXApp* application, const FXFontDesc& description) {
  return new FXFontDevice(application, description);
}

const std::vector<int32_t>& FXFont::buildLatinTable() const {
  if (getGrFont() != nullptr) {
    latinWidths.resize(256);
    for (char16_t unit = 0; unit < 256; ++unit) latinWidths[unit] = layerTextWidth(&unit, 1);
  }
  return latinWidths;
}

FXFontDevice* FXFontDevice::forFace(FXApp* application, const FXUnicodeString& face) {
  return new FXFontDevice(application, face);
}

FXFontDevice* FXFontDevice::forFace(FXApp* application, const FXUnicodeString& face,
                                    uint32_t points, uint32_t weight, uint32_t slant,
                                    uint32_t encoding, uint32_t setwidth, uint32_t flags) {
  return new FXFontDevice(application, face, points, weight, slant, encoding, setwidth, flags);
}

void FXFontDevice::create() {
  if (platformHandle != nullptr) return;
  char* name = nullptr;
  if (!face.empty()) fxutf16tomb(&name, face.text(), nullptr);
  std::unique_ptr<GrFont> font = GrCreateFont(name != nullptr ? name : "", size, flags & 1,
                                              static_cast<int32_t>(weight),
                                              smoothFonts(application) ? 1 : 0, 1);
  fxfree(&name);
  if (font == nullptr) fxfatal("%s::create: unable to create font.\n", getClassName());
  platformHandle = font.release();
  forgetUnitWidths();
}

void FXFontDevice::detach() {
  platformHandle = nullptr;
  forgetUnitWidths();
}

void FXFontDevice::destroy() {
  delete getGrFont();
  platformHandle = nullptr;
  forgetUnitWidths();
}

void FXFontDevice::setFontDesc(const FXFontDesc& description) {
  if (platformHandle != nullptr)
    fxfatal("%s::setFontDesc: trying to change font after creation.\n", getClassName());
  takeFontDesc(description);
}
