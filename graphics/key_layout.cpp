#include "graphics/key_layout.h"

#include <cstring>

using Processor::LoadLe;

namespace {

constexpr uint32_t kKeysOffset = 16;

uint16_t ComposeRowDead(const uint8_t* row) { return LoadLe<uint16_t>(row + 4); }

uint32_t ComposeRowPairs(const uint8_t* row) { return LoadLe<uint32_t>(row + 8); }

}  // namespace

int GrKeyLayout::keyForChar(int) { return 0; }

GrSmartKeyLayout::GrSmartKeyLayout(const uint8_t* block) : block_(block) {
  for (uint32_t unit = 0; unit < KBD::kNameUnits; ++unit)
    name_[unit] = LoadLe<uint16_t>(block + 2 * unit);
}

GrSmartKeyLayout::~GrSmartKeyLayout() {
  if (ownsData) delete[] block_;
}

const uint16_t* GrSmartKeyLayout::name() { return name_; }

KBD::KeyEntry GrSmartKeyLayout::entry(int key) const {
  KBD::KeyEntry entry;
  std::memcpy(&entry, block_ + kKeysOffset + key * sizeof entry, sizeof entry);
  return entry;
}

int GrSmartKeyLayout::lookup(int key, int& flags, uint16_t* character) {
  if (character) *character = 0;
  if (key < 0 || key >= static_cast<int>(KBD::kKeyCount)) return 0;
  const KBD::KeyEntry key_entry = entry(key);
  if (!character) return key_entry.keysym;
  const bool shift = flags & GrModShift;
  const bool caps = flags & GrModCapsLock;
  if ((flags & GrModNumLock) && (key_entry.flags & KBD::kKeypad)) {
    if (shift) {
      flags &= ~GrModShift;
      *character = key_entry.plain;
      return key_entry.keysym;
    }
    *character = key_entry.altGr;
    return key_entry.altGrShifted;
  }
  if (flags & GrModAltGr) {
    // A keypad key's AltGr fields hold its Num Lock character and keysym, not an AltGr pair.
    if (key_entry.flags & KBD::kKeypad) return key_entry.keysym;
    const bool shifted = shift != (caps && (key_entry.altGrFlags & KBD::kCapsActsAsShift));
    *character = shifted ? key_entry.altGrShifted : key_entry.altGr;
    if (*character) flags &= ~(GrModAlt | GrModAltGr);
    return key_entry.keysym;
  }
  const bool shifted = shift != (caps && (key_entry.flags & KBD::kCapsActsAsShift));
  *character = shifted ? key_entry.shifted : key_entry.plain;
  return key_entry.keysym;
}

int GrSmartKeyLayout::keyForChar(int character) {
  // Character 0 means "none" in every slot: nothing types it.
  if (character == 0) return 0;
  for (int key = 0; key < static_cast<int>(KBD::kKeyCount) - 1; ++key) {
    const KBD::KeyEntry key_entry = entry(key);
    const int typed[] = {key_entry.plain, key_entry.shifted, key_entry.altGr,
                         key_entry.altGrShifted};
    for (int each : typed)
      if (each == character) return key_entry.keysym;
  }
  return 0;
}

void GrSmartKeyLayout::setComposeRow(uint32_t index, const uint8_t* row) { rows_[index] = row; }

int GrSmartKeyLayout::findComposeRow(int dead) {
  for (uint32_t row = 0; row < rowCount_; ++row)
    if (ComposeRowDead(rows_[row]) == dead) return static_cast<int>(row);
  return -1;
}

bool GrSmartKeyLayout::compose(int row, uint16_t& character) {
  // A row pending from another layout may not exist in this one.
  if (row < 0 || static_cast<uint32_t>(row) >= rowCount_) return false;
  const uint8_t* pairs = rows_[row] + sizeof(KBD::ComposeRowHead);
  const uint32_t count = ComposeRowPairs(rows_[row]);
  for (uint32_t pair = 0; pair < count; ++pair) {
    if (LoadLe<uint16_t>(pairs + 4 * pair) != character) continue;
    character = LoadLe<uint16_t>(pairs + 4 * pair + 2);
    return true;
  }
  return false;
}
