#pragma once
// The texts that the disk-administration screens make of the engine's codes: partition type
// names and numbers, file-system and interface names, volume labels and serial numbers, and
// cylinder/head/sector positions. Words come from the message catalogue; these functions add
// only punctuation. GUI thread (the label, serial and CHS texts read the engine's selection).

#include <cstdint>

#include "toolkit/text/unicode_string.h"

namespace DaProcessor {
class EngineSeam;
}

// A sector's position on its disk; sector counts from 1.
struct DaChsTriple {
  uint8_t sector = 0;
  uint8_t head = 0;
  uint32_t cylinder = 0;
};

// The engine table's name of the type byte, else the "unknown" text followed by "(B)" style
// upper-case hexadecimal.
FXUnicodeString partitionTypeName(uint8_t type);
// "0x7 (name)": lower-case hexadecimal without leading zeros, the name in parentheses when known.
FXUnicodeString partitionTypeText(uint8_t type);
// What an allocated partition holds: the file-system name (" (LBA)" for the LBA types) when the
// type byte fits the kind, else the best text for the mismatch.
FXUnicodeString partitionFsTypeText(uint8_t type, int32_t fsKind);
FXUnicodeString fileSystemName(int32_t fsKind);
// Empty for HPFS and unknown kinds.
FXUnicodeString fileSystemShortName(int32_t fsKind);
FXUnicodeString diskInterfaceText(int32_t interfaceCode);

// The decoded label of the bytes (null: the current partition's pending label) for the kind (0:
// the current file-system kind), at most 64 units.
FXUnicodeString volumeLabelText(const uint8_t* label = nullptr, int32_t fsKind = 0);
// The current partition's pending label, read through the engine of a load.
FXUnicodeString volumeLabelText(DaProcessor::EngineSeam& engine);
// Stores the text as the pending volume label in the current kind's form; nothing when the kind
// has no label.
void setVolumeLabelText(const FXUnicodeString& text);
// The current partition's file-system serial number: ext2/3 as a 36-character UUID, NTFS as four
// 16-bit words, FAT as "1234-5678"; empty for other kinds or when the engine has none.
FXUnicodeString volumeSerialText();

// Fills out with the position of the sector on the disk of the pending operation and returns it
// as "cylinder/head/sector". A disk without geometry gives "-" and leaves out zeroed.
FXUnicodeString sectorToChsText(DaChsTriple& out, uint32_t sector);

// A catalogue pattern with four integers, or with a string and an integer, in that order.
FXUnicodeString formatMessage4(const FXUnicodeString& pattern, int32_t first, int32_t second,
                               int32_t third, int32_t fourth);
FXUnicodeString formatMessage2(const FXUnicodeString& pattern, const FXUnicodeString& text,
                               int32_t value);

// Outside text (labels, model and name texts read from disks) made safe to put into rich-text
// markup: shown verbatim, never read as tags.
FXUnicodeString literalMarkupText(const FXUnicodeString& text);
// The same text made safe for a label: every "&" doubled, so it shows as itself and never marks
// a hot key, and every tab a blank, so it never starts the label's tip or help text.
FXUnicodeString literalLabelText(const FXUnicodeString& text);
