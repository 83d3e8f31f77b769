#pragma once
// The checks a partition chunk map and its digest table pass before any of its chunks is used,
// shared by restore, the partition streams and archive verification. Failures are thrown as
// resizer::Error ("Image corrupted").

#include <cstddef>
#include <cstdint>
#include <vector>

#include "imaging/archive/archive_format.h"
#include "imaging/archive/image_list.h"

namespace resizer {

class BackupImageOpener;

// A map that does not fit its item would place every chunk's clusters at the wrong sectors:
// another sector size than the item's, a grid offset of a chunk or more, or more chunks than the
// item's sectors fill (a sector copy's map covers the partition, a file-system backup's map the
// file system).
void CheckMapFitsItem(const PartitionMapHeader& header, size_t chunkCount,
                      const PartitionItem& item);

// The item's digest table, 16 bytes per present chunk in chunk order; empty when it has none. A
// table of another length is damage.
std::vector<uint8_t> ReadChunkDigests(BackupImageOpener& opener, const PartitionItem& item,
                                      const std::vector<PartitionChunkEntry>& chunks);

// Whether a chunk's bitmap and uncoded payload hash to the digest the backup recorded.
bool ChunkDigestMatches(const uint8_t* bitmap, size_t bitmapBytes, const uint8_t* data,
                        size_t dataBytes, const uint8_t* expected);

}  // namespace resizer
