#pragma once
// The workers of the partition output stream's two queues.
//
// Roles: the stream's thread assembles a chunk job and submits it to the compress queue; a coder
// (one per online processor) hashes the job, drops it when it equals the chunk an earlier backup
// left in its table entry, else codes it into a new job (or, for method 0, appends the Adler-32)
// and submits that to the write queue; the one writer writes each job where the archive stands,
// records offset and size in the job's table entry and asks the medium for filler. A job's
// table entry and digest slot are touched only by the workers that carry that job, one after the
// other, so they need no lock. Failures are thrown to the queue, which stops every worker.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "fsproc/generic/job_queue.h"
#include "imaging/archive/archive_format.h"
#include "imaging/backup/backup_image_builder_imp.h"

namespace resizer::detail {

// One chunk on its way to the archive: the cluster bitmap followed by the stored clusters, first
// uncoded, then coded.
struct ChunkJob {
  // capacity bytes of payload, uninitialised.
  ChunkJob(PartitionChunkEntry* tableEntry, uint8_t* digestSlot, size_t capacity);

  PartitionChunkEntry* entry;  // where the writer records offset and size
  uint8_t* digest;             // 16 bytes, null when digests are off
  size_t length = 0;           // payload bytes in use
  std::unique_ptr<uint8_t[]> payload;
};

// The compress queue's prototype, clonable. Method 0 keeps the data and appends its Adler-32
// (initial value 1) in the 4 spare bytes every uncoded job has, as the stored coding does; any
// other method codes the data part with a compressor of its own. bitmapBytes is the size of
// the cluster bitmap at the head of each payload.
std::unique_ptr<JobQueue::Thread> CreateChunkCoder(int method, size_t bitmapBytes,
                                                   JobQueue& writeQueue);

// The write queue's only worker: it cannot be cloned.
std::unique_ptr<JobQueue::Thread> CreateChunkWriter(BackupImageBuilderImp::StreamWrapper& stream);

}  // namespace resizer::detail
