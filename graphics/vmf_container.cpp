#include "graphics/vmf_container.h"

#include <algorithm>
#include <cstring>

#include "files/file_object.h"

namespace {

using Processor::LoadLe;

size_t glyphBitBytes(uint32_t width, uint32_t height, uint8_t kind) {
  const size_t cells = size_t{width} * height;
  return kind == VMF::kOneBitGlyphs ? (cells + 7) / 8 : cells;
}

}  // namespace

const VMF_Glyph* VMF_Font::ownGlyph(uint32_t code) const {
  const VMF_Set* set = sets[(code >> 8) & 0xFF].get();
  if (!set || code < set->firstCode) return nullptr;
  const uint64_t index = uint64_t{code} - set->firstCode;
  if (index >= set->count) return nullptr;
  return set->glyphs[index].get();
}

const VMF_Glyph* VMF_Font::lookup(uint32_t code) const {
  const VMF_Glyph* glyph = ownGlyph(code);
  return glyph && glyph->advance != 0 ? glyph : defaultGlyph;
}

bool VMF_ChunkProcessor::processChunks(const uint8_t* chunks, size_t length, uint32_t count,
                                       uint32_t total) {
  if (total > length) return false;
  uint64_t sum = 0;
  for (uint32_t i = 0; i < count; ++i) {
    if (total - sum < sizeof(_tagVMF_CHUNK)) return false;
    const uint8_t* chunk = chunks + sum;
    const uint32_t size = LoadLe<uint32_t>(chunk);
    if (size < sizeof(_tagVMF_CHUNK) || size > total - sum) return false;
    if (!processChunk(chunk[4], chunk[5], chunk, size)) return false;
    sum += size;
  }
  return sum == total;
}

bool VMF_Container::load(si_file* file) {
  clear();
  if (!file) return false;
  const uint64_t streamSize = file->get_size();
  _tagVMF_HEADER header;
  uint32_t done = 0;
  if (streamSize < sizeof header || streamSize > UINT32_MAX) return false;
  file->read(&header, sizeof header, done);
  if (done != sizeof header || header.size != streamSize) return false;
  std::vector<uint8_t> bytes(header.size);
  std::memcpy(bytes.data(), &header, sizeof header);
  const uint32_t rest = header.size - uint32_t{sizeof header};
  file->read(bytes.data() + sizeof header, rest, done);
  if (done != rest) return false;
  return load(bytes.data(), bytes.size());
}

bool VMF_Container::load(const uint8_t* bytes, size_t length) {
  clear();
  if (!bytes || length < sizeof(_tagVMF_HEADER)) return false;
  _tagVMF_HEADER header;
  std::memcpy(&header, bytes, sizeof header);
  if (header.size < sizeof header || header.size != length) return false;
  for (size_t i = 0; i < 6; ++i) {
    if (header.signature[i] != VMF::kSignature[i]) return false;
  }
  header_ = header;
  if (!processChunks(bytes + sizeof header, length - sizeof header, header.chunkCount,
                     header.chunkTotal)) {
    clear();
    return false;
  }
  return true;
}

void VMF_Container::clear() {
  fonts_.clear();
  header_ = {};
}

const VMF_Font* VMF_Container::find(uint8_t id) const {
  for (const auto& font : fonts_) {
    if (font->id() == id) return font.get();
  }
  return nullptr;
}

VMF_Font* VMF_Container::findFont(uint8_t id) { return const_cast<VMF_Font*>(find(id)); }

bool VMF_Container::processChunk(uint8_t type, uint8_t fontId, const uint8_t* chunk, size_t size) {
  switch (type) {
    case VMF::kFontChunk:
      return addFont(chunk, size);
    case VMF::kSetChunk:
      return addSet(fontId, chunk, size);
    default:
      return true;
  }
}

bool VMF_Container::addFont(const uint8_t* chunk, size_t size) {
  if (size < sizeof(_tagVMF_FONT_HEADER)) return false;
  auto font = std::make_unique<VMF_Font>();
  std::memcpy(&font->header, chunk, sizeof font->header);
  if (font->id() == 0) return false;
  fonts_.push_front(std::move(font));
  return true;
}

bool VMF_Container::addSet(uint8_t fontId, const uint8_t* chunk, size_t size) {
  VMF_Font* font = findFont(fontId);
  if (!font || size < sizeof(_tagVMF_SET_HEADER)) return false;
  _tagVMF_SET_HEADER head;
  std::memcpy(&head, chunk, sizeof head);
  const size_t offsetsEnd = sizeof head + 2 * size_t{head.count};
  if (offsetsEnd > size) return false;
  auto set = std::make_unique<VMF_Set>();
  set->page = head.page;
  set->firstCode = head.firstCode;
  set->count = head.count;
  const size_t dataSize = size - offsetsEnd;
  set->data.assign(chunk + offsetsEnd, chunk + size);
  set->data.resize(dataSize + 3, 0);
  set->glyphs.resize(head.count);
  const uint8_t kind = font->header.glyphKind;
  for (uint32_t i = 0; i < head.count; ++i) {
    const uint16_t offset = LoadLe<uint16_t>(chunk + sizeof head + 2 * i);
    if (offset == VMF::kNoGlyph) continue;
    if (dataSize < VMF::kGlyphHeadSize || offset > dataSize - VMF::kGlyphHeadSize) return false;
    const uint8_t* at = set->data.data() + offset;
    auto glyph = std::make_unique<VMF_Glyph>();
    glyph->left = static_cast<int8_t>(at[0]);
    glyph->top = static_cast<int8_t>(at[1]);
    glyph->advance = at[2];
    glyph->height = at[3];
    glyph->width = at[4];
    const size_t bitsAt = offset + VMF::kGlyphHeadSize;
    if (glyphBitBytes(glyph->width, glyph->height, kind) > dataSize - bitsAt) return false;
    glyph->bits = set->data.data() + bitsAt;
    set->glyphs[i] = std::move(glyph);
  }
  // A set that takes the page of an earlier one keeps that one alive: the default glyph may be
  // one of its glyphs.
  if (font->sets[head.page]) font->replacedSets.push_back(std::move(font->sets[head.page]));
  font->sets[head.page] = std::move(set);
  font->defaultGlyph = font->lookup(font->header.defaultCode);
  return true;
}
