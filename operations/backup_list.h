#pragma once
// The list of what to back up into a place: "backup.lst" in the place's root, a backup script in
// XML form. Engine thread.

#include "operations/backup_job.h"
#include "operations/backup_place.h"

namespace DaProcessor {

// Empties list (deleting nothing) and appends copies of the sources the place's list names, which
// the caller owns. False without a directory or list, on a parse error (logged), when a triple
// is refused or when the list names no source.
bool ReadBackupList(BackupPlace& place, SourceList& list);
// Replaces the place's list with one naming the items of list (not taken). The old list survives
// a failed write.
bool WriteBackupList(BackupPlace& place, const SourceList& list);

}  // namespace DaProcessor
