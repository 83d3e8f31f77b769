#pragma once
// Display texts of file-system kinds, partition-type bytes and partition device names, shared by
// the pending-operation texts, the commit and the disk-administration screens. The texts come from
// the message catalogue; the device names read the engine's current selection, so they run on the
// thread that drives the engine.

#include <cstdint>

#include "core/string.h"

namespace DaProcessor {

// The catalogue text that names a file-system kind; fat_width is the FAT entry width in bits
// (callers that do not know it pass 16). Never null: an unknown kind has a text of its own.
const char16_t* FsKindName(int kind, int fat_width);

// The partition-type table's name of the type byte, or for an unknown type the catalogue's
// "unknown" text followed by the byte in hexadecimal in parentheses.
Processor::String PartitionTypeName(uint8_t type);

// "0x" and the type byte in hexadecimal, then " (name)" when the type has a name. Returns the
// length.
int32_t PartitionTypeText(Processor::String& text, uint8_t type);

// The text that names a partition's file system from its type byte and kind. Returns the length.
int32_t FileSystemText(Processor::String& text, uint8_t type, int kind);

// Styles of PartitionDetailsText.
enum PartitionDetailsStyle : int {
  kDetailsShortName = 0,   // the archive name or PartitionText
  kDetailsBiosName = 1,    // d(0)p(2)
  kDetailsDeviceName = 2,  // hda1, sd?5, or the name an archive keeps
};

// A short device-style name of the partition with that handle (0: the engine's current partition;
// any other handle is selected inside a saved selection). False only for an unknown style; a
// partition without a number leaves text unchanged and answers true.
bool PartitionDetailsText(Processor::String& text, int style, intptr_t partition_handle);

// The current partition's text in style 1 or 2, for readers of many partitions: text is written
// only when there is one (it is replaced then), and its length answered; 0 for a partition
// without a number or another style. The same engine calls as PartitionDetailsText.
int32_t CurrentPartitionNumberText(Processor::String& text, int style);
// The same in two steps, for a reader that asks query 250 through its own engine: whether the
// number has a text (most partitions read have none, and need no string made), and its text.
inline constexpr intptr_t kNoPartitionNumber = 0xFFFF;
inline bool IsShownPartitionNumber(intptr_t number) {
  return number != 0 && number != kNoPartitionNumber;
}
int32_t PartitionNumberText(Processor::String& text, int style, intptr_t number);

}  // namespace DaProcessor
