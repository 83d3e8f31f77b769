#pragma once
// FAT short names: the 11 bytes of an entry (8 of name, 3 of extension, blank-padded, in the
// disk-name code page), their text form, and the basis name that generation starts from.
// The disk-name converter must be usable (the message catalogue loaded).

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "fsproc/fat/fat_directory_entry.h"

using ShortName = std::array<uint8_t, 11>;

// The 11-byte form of a name that is written as 8.3 (compared in upper case), with a first
// byte 0xE5 stored as 0x05; nullopt for any other name.
std::optional<ShortName> ParseShortName(const std::u16string& name);

// Whether every byte is one a generated short name may hold: no control characters, none of
// " * / : < > ? \ | and none of + , ; = [ ] (a first byte 0x05 stands for 0xE5).
bool HoldsShortNameBytes(const ShortName& bytes);

// The working record of short-name generation.
struct ShortNameCandidate {
  ShortName bytes{};
  bool lossless = true;          // the long name is exactly representable
  bool needs_long_name = false;  // long-name entries must accompany the short one
  uint32_t cut2 = 0;             // last character boundary at or below position 2
  uint32_t cut6 = 0;             // last character boundary at or below position 6
};

// The basis of a short name for a long name; file_error 10 for a character a FAT name cannot
// hold (control characters and " * / : < > ? \ |).
ShortNameCandidate BuildBasisName(const std::u16string& name);

// The checksum that ties long-name entries to their short name, shared with the FAT processor.
using resizer::fat::ShortNameChecksum;

// "NAME.EXT" of a short entry, lower-cased where its case flags ask; empty when the name part
// decodes to nothing or fails to decode.
std::u16string ShortNameToText(const uint8_t* entry);
