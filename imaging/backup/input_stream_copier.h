#pragma once
// The raw restore of a partition item: every stored cluster is copied onto a target device.
//
// Roles: the calling thread reads the present chunks in archive order (front to back, which
// tapes and multi-volume media need) and feeds them to the decompress queue; its workers, one
// per online processor, decode each chunk into a sector-aligned job for the write queue, whose
// few workers (the restore's writer count) write the runs of stored clusters side by side and
// report progress. Jobs are written in the order decoding finishes; each writes its own sectors,
// so the order does not matter, and the target device takes concurrent requests. Both queues
// hold about 4 MiB of chunks plus 4. Where the item has digests, a worker checks each decoded
// chunk against its digest before the chunk goes to the write queue. The first failure of any stage
// stops both queues and is thrown to the caller; a cancel is seen after each chunk read. Nothing
// written is rolled back.

#include <cstdint>
#include <vector>

#include "fsproc/generic/partition_parameters.h"
#include "imaging/backup/backup_image_opener.h"
#include "imaging/backup/backup_image_reader_imp.h"

class simpledisk;

namespace resizer {

class BackupImageReaderImp::InputStreamCopier : public BackupImageOpener::InputStream {
 public:
  // Reads and decodes the item's chunk map.
  InputStreamCopier(BackupImageOpener& opener, const PartitionItem& item);
  ~InputStreamCopier() override;

  // Writes the stored clusters of partition sectors 0 to fsSectors - 1 to target sectors
  // targetStart onward; the grid sectors below the grid offset and past the file system are
  // dropped. The caller has made sure that the target has the map's sector size and holds those
  // sectors. progress (may be null) gets (0, stored clusters x sectors per cluster) first and
  // (sectors written, that total) after each chunk, from a write worker, one call at a time.
  // Failures are thrown.
  void Copy(simpledisk& target, uint32_t targetStart, uint32_t fsSectors, const CancelFlag* cancel,
            ProgressCallback progress);

 private:
  // The present chunks, by ascending offset.
  std::vector<uint32_t> PresentChunksByOffset() const;
  // Each chunk's recorded digest, null for absent chunks and items without digests.
  std::vector<const uint8_t*> DigestsByChunk() const;

  std::vector<uint8_t> digests_;  // 16 bytes per present chunk, in chunk order; may be empty
};

}  // namespace resizer
