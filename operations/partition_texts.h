#pragma once
// The texts that name engine errors, partitions and disks in questions, logs and descriptions.
// They read the engine's current selection (a partition given by handle is selected inside a saved
// selection), so they run on the thread that drives the engine.

#include <cstdint>

#include "core/string.h"

namespace DaProcessor {

inline constexpr int kArchiveComputer = 3;  // query 108

// Whether the selected computer is the set of disks stored in an archive.
bool IsArchiveComputer();

// The text of a processor error code (1 to 37); engine_text is the 8-bit message that came with
// it, or null. Code 0 gives an empty text. Returns the length.
int32_t ErrorText(Processor::String& text, int code, const char* engine_text);

// A short name of the partition: its drive letter ("C:"), else the disk and partition numbers
// ("1-2"), or its device name on an archive computer. Handle 0 names the current partition.
bool PartitionText(Processor::String& text, intptr_t partition_handle);

// A caption of the current partition: its label (or the pending edit's, the fallback, or the
// kind's name), then " (detail)" with detail or, when it is empty, PartitionText. Returns the
// length.
int32_t PartitionCaption(Processor::String& text, const Processor::String& label,
                         const Processor::String& detail, const Processor::String& fallback);

// The disk's stored name on an archive computer, else "Disk n"; number 0 means the selected disk.
int32_t DiskCaption(Processor::String& text, int32_t disk_number);

// The text shown when there is no disk.
int32_t NoDiskText(Processor::String& text);

// The drive letter A to Z of the partition (handle 0: the current one), or 0.
char16_t DriveLetterOf(intptr_t partition_handle);

}  // namespace DaProcessor
