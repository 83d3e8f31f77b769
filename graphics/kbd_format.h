#pragma once
// The keyboard layout file "keyboard.kbd": a count of layouts, then one 1816-byte block per
// layout (its name and a 14-byte entry per key code), then the compose rows that the blocks
// point at. Little-endian; shared by the loader and by the tool that makes the file.

#include <cstdint>

#include "core/byte_order.h"

namespace KBD {

using Processor::le16;
using Processor::le32;

constexpr uint32_t kHeaderSize = 4;
constexpr uint32_t kKeyCount = 128;
constexpr uint32_t kNameUnits = 8;
constexpr uint32_t kMaxComposeRows = 127;

// Entry flags (both flag bytes).
constexpr uint8_t kCapsActsAsShift = 0x01;
constexpr uint8_t kKeypad = 0x04;

struct FileHeader {
  le16 layoutCount;
  le16 unused;
};

struct KeyEntry {
  le16 keysym;
  le16 plain;
  le16 shifted;
  uint8_t flags = 0;
  uint8_t unused = 0;
  // For a keypad key: the character with Num Lock on.
  le16 altGr;
  // For a keypad key: the keysym reported with Num Lock on.
  le16 altGrShifted;
  uint8_t altGrFlags = 0;
  uint8_t unused2 = 0;
};

struct LayoutBlock {
  le16 name[kNameUnits];
  KeyEntry keys[kKeyCount];
  le32 rowCount;
  le32 firstRowOffset;
};

struct ComposeRowHead {
  le32 size;
  le16 deadCharacter;
  le16 unused;
  le32 pairCount;
};

struct ComposePair {
  le16 typed;
  le16 composed;
};

static_assert(sizeof(FileHeader) == kHeaderSize && sizeof(KeyEntry) == 14);
static_assert(sizeof(LayoutBlock) == 1816 && sizeof(ComposeRowHead) == 12);
static_assert(sizeof(ComposePair) == 4);

}  // namespace KBD
