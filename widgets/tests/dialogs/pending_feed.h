#pragma once
// What the disk-administration application will do around a commit under the pending dialog,
// shared by the threaded tests and the medium's demo: the create screen's journal of one FAT16
// primary, and the commit's progress handed to the dialog's locked setters.

#include <cstdint>

#include "core/progress_record.h"

class FXVPendingDialog;
struct stddisk;

namespace pendingfeed {

// The fields of a progress record the feeder asks for, changed ones only.
uint32_t RecordFlags();
// A FAT16 primary of `size` sectors (0: the largest) at the disk's start, as the create screen
// journals it.
void JournalCreate(stddisk* disk, uint32_t size);
// Hands what changed in the record to the dialog's setters. Any thread but the GUI's.
void Feed(FXVPendingDialog& dialog, const Processor::ProgressRecord& record);

}  // namespace pendingfeed
