#pragma once
// Verification of a whole archive: every chunk that any disk or partition item refers to is read
// and decoded, and must give exactly the size its map demands (and, for a partition chunk whose
// item has a digest table, the recorded MD5).
//
// Roles: the calling thread reads the chunk maps and walks the chunks; a queue of 8 slots feeds
// its decode workers (one per online processor), which bounds the read-ahead held in memory.
// Chunks that lie in local files (a plain file, or the volumes of a set at hand) are read by the
// workers themselves at their offsets, so that reading, decoding and hashing run on every worker
// at once; any other chunk (another medium, a volume still to be asked for, a chunk that crosses
// into the next volume) is read in order by the calling thread. The chunk lists of all maps are
// merged, so a chunk that several backup runs share is read once. Maps are taken from the last
// to the first and chunks volume by volume from the last volume ("GVBN"), front to back within
// one, so a multi-volume or removable archive changes media as little as possible; the workers
// take the chunks in that order. The first failure of any stage stops the check; a cancel is
// seen before every chunk.

#include "fsproc/generic/partition_parameters.h"

namespace resizer {

class BackupImageOpener;

// Checks the items of the opener's archive as listed (a protected archive lists them once its
// password was given; before that it is "Invalid format"). cancel and progress may be null;
// progress gets (archive bytes handled, archive size), both shifted right until the size fits
// 32 bits. Throws resizer::Error: "Image corrupted" for any structural fault, the mapped read
// errors, "Operation canceled by user".
void CheckArchiveChunks(BackupImageOpener& opener, const CancelFlag* cancel,
                        ProgressCallback progress);

}  // namespace resizer
