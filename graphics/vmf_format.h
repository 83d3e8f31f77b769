#pragma once
// The records of the font file "velmcode.vmf", field by field in little-endian order: the
// header, then chunks that each start with their size. Shared by the loader and the tool that
// makes the file.

#include <cstddef>
#include <cstdint>

#include "core/byte_order.h"

namespace VMF {

using Processor::le16;
using Processor::le32;

constexpr uint32_t kVersion = 257;
// "VMF10" and a zero unit, in UTF-16.
constexpr char16_t kSignature[6] = u"VMF10";
constexpr uint8_t kFontChunk = 1;
constexpr uint8_t kSetChunk = 2;
// A glyph's left offset, top, advance, height and width before its bits.
constexpr size_t kGlyphHeadSize = 5;
constexpr uint16_t kNoGlyph = 0xFFFF;
constexpr uint8_t kOneBitGlyphs = 1;

}  // namespace VMF

struct _tagVMF_HEADER {
  VMF::le16 signature[6];
  VMF::le32 version;
  VMF::le32 size;
  VMF::le16 text[45];
  uint8_t unused[30];
  VMF::le32 chunkCount;
  VMF::le32 chunkTotal;
};
static_assert(sizeof(_tagVMF_HEADER) == 148);

struct _tagVMF_CHUNK {
  VMF::le32 size;
  uint8_t type;
  uint8_t fontId;
};
static_assert(sizeof(_tagVMF_CHUNK) == 6);

struct _tagVMF_FONT_HEADER {
  _tagVMF_CHUNK chunk;
  uint8_t spare1[4];
  uint8_t height;
  uint8_t marked;
  VMF::le16 weight;
  uint8_t spare2[2];
  VMF::le32 defaultCode;
  uint8_t ascent;
  uint8_t glyphKind;
  uint8_t spare3[64];
  uint8_t kept;
};
static_assert(sizeof(_tagVMF_FONT_HEADER) == 87);

// The head of a glyph-set chunk; 16-bit glyph offsets and the glyph data follow.
struct _tagVMF_SET_HEADER {
  _tagVMF_CHUNK chunk;
  uint8_t page;
  VMF::le32 firstCode;
  uint8_t count;
};
static_assert(sizeof(_tagVMF_SET_HEADER) == 12);

namespace VMF {

// The header of a file whose chunks take `total` bytes; `text` (up to 45 units) is not read.
inline _tagVMF_HEADER fileHeader(uint32_t chunkCount, uint32_t total, const char16_t* text) {
  _tagVMF_HEADER header{};
  for (size_t i = 0; i < 6; ++i) header.signature[i] = kSignature[i];
  header.version = kVersion;
  header.size = static_cast<uint32_t>(sizeof header + total);
  for (size_t i = 0; i < 45 && text && text[i]; ++i) header.text[i] = text[i];
  header.chunkCount = chunkCount;
  header.chunkTotal = total;
  return header;
}

}  // namespace VMF
