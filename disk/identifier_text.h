#pragma once
// Identifier texts: names of the local computer, its disks and partitions that survive a restart
// and a re-enumeration of the devices, built from what is written on the disks (signatures,
// volume serial numbers and GUIDs) and from positions only when nothing better exists. Scripts
// and saved settings keep them; commands 61, 62, 63 and 141 select by them. A text is a
// zero-terminated array of 32-bit units, one character each. Engine thread only.

#include <cstdint>

class da_computer;
class holder;
class stddisk;

using identifier_unit = uint32_t;

// Builders: an allocated text the caller frees with free_identifier_text; null when the object
// cannot be named.
identifier_unit* computer_identifier_text(da_computer* computer);
identifier_unit* disk_identifier_text(stddisk* disk);
identifier_unit* partition_identifier_text(holder* node);
void free_identifier_text(const identifier_unit* text);

// What a parser says besides the object it found.
struct identifier_match {
  // The text goes on with another component after the one this level consumed.
  bool further_level = false;
  // The object was found only by a weak or ambiguous match.
  bool partly_matched = false;
};

// Parsers: each level parses the levels above it first; match describes the last component
// parsed. Null (and the flags of the level that failed) when nothing matches.
da_computer* parse_computer_identifier(const identifier_unit* text, identifier_match& match);
stddisk* parse_disk_identifier(const identifier_unit* text, identifier_match& match);
holder* parse_partition_identifier(const identifier_unit* text, identifier_match& match);
