#include "graphics/font_vmf.h"

#include <algorithm>
#include <memory>

#include "files/resource_store.h"
#include "graphics/vmf_container.h"

namespace {

// The container lives while at least one VMF font object does.
std::unique_ptr<VMF_Container> container;
int fontObjects = 0;

const VMF_Font* chooseFont(const VMF_Container& fonts, const GrFontRequest& request) {
  for (const auto& font : fonts.fonts()) {
    if ((request.flags & 1) ? font->header.marked != 0 : font->header.weight == request.weight)
      return font.get();
  }
  return fonts.find(1);
}

}  // namespace

GrFontVMFDevice::GrFontVMFDevice(const GrFontRequest& request) {
  highColour_ = (request.flags >> 1) & 1;
  weight_ = request.weight;
  if (fontObjects++ == 0) {
    container = std::make_unique<VMF_Container>();
    container->load(ResourceOpenCallback(kGrFontFile).get());
  }
  if (!container->find(1)) return;
  font_ = chooseFont(*container, request);
  height_ = font_->header.height;
  ascent_ = font_->header.ascent;
  weight_ = font_->header.weight;
  if (request.weight > 699 && font_->header.weight <= 699) emboldened_ = 1;
  loaded_ = 1;
}

GrFontVMFDevice::~GrFontVMFDevice() {
  if (--fontObjects == 0) container.reset();
}

template <class Device>
int32_t GrFontSubclass<Device>::advanceOf(uint32_t code) const {
  if (!this->font_) return 1;
  const VMF_Glyph* glyph = this->font_->lookup(code);
  return (glyph ? glyph->advance : 1) + (this->emboldened_ ? 1 : 0);
}

template <class Device>
template <class Code>
int32_t GrFontSubclass<Device>::widthOf(const Code* codes, uint32_t count) const {
  int64_t width = 0;
  for (uint32_t i = 0; codes && i < count; ++i) width += advanceOf(codes[i]);
  return static_cast<int32_t>(std::min<int64_t>(width, INT32_MAX));
}

template <class Device>
int32_t GrFontSubclass<Device>::textWidth8(const uint8_t* codes, uint32_t count) {
  return widthOf(codes, count);
}

template <class Device>
int32_t GrFontSubclass<Device>::textWidth16(const uint16_t* codes, uint32_t count) {
  return widthOf(codes, count);
}

template <class Device>
bool GrFontSubclass<Device>::getGlyph(uint32_t code, GrGlyph& glyph) {
  if (!this->font_) return false;
  const VMF_Glyph* found = this->font_->lookup(code);
  if (!found) return false;
  glyph.top = found->top;
  glyph.left = found->left;
  glyph.advance = found->advance;
  glyph.width = found->width;
  glyph.height = found->height;
  glyph.bytesPerRow = 0;
  glyph.kind = this->font_->header.glyphKind;
  glyph.bits = found->bits;
  return true;
}

template <class Device>
bool GrFontSubclass<Device>::getKerning(int32_t&, uint32_t, uint32_t) {
  return false;
}

template class GrFontSubclass<GrFontVMFDevice>;
