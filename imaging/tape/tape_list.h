#pragma once
// The machine's tape drives, found through the tape driver's device nodes and described by their
// SCSI INQUIRY answers.

#include <cstddef>
#include <cstdint>

#include "imaging/cdlist/recorder_info.h"

namespace backupmedia {

// Appends one tape-drive record per drive under "/dev/tapes" (or /devfs/tapes) that opens and
// answers the INQUIRY.
void ListTapeDrives(RecorderList& list);

// Appends the record of the drive at path (its non-rewinding node) from its 36-byte INQUIRY
// answer.
void AddTapeDevice(RecorderList& list, const char* path, const uint8_t* inquiry);

// Copies an INQUIRY text field into a NUL-terminated text of capacity >= length + 1: trailing
// bytes up to the blank are cut, control bytes inside become blanks.
void CopyInquiryText(char* text, const uint8_t* field, size_t length);

}  // namespace backupmedia
