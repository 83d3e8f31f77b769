#include "imaging/backup/chunk_workers.h"

#include <zlib.h>

#include <cstring>

#include "core/byte_order.h"
#include "core/md5.h"
#include "core/mutex.h"
#include "core/scoped_mutex.h"
#include "imaging/archive/chunk_codec.h"
#include "imaging/backup/stream_wrapper.h"

namespace resizer::detail {

ChunkJob::ChunkJob(PartitionChunkEntry* tableEntry, uint8_t* digestSlot, size_t capacity)
    : entry(tableEntry),
      digest(digestSlot),
      payload(std::make_unique_for_overwrite<uint8_t[]>(capacity)) {}

namespace {

std::unique_ptr<ChunkJob> TakeJob(void* job) {
  return std::unique_ptr<ChunkJob>(static_cast<ChunkJob*>(job));
}

// What every worker of the stream shares: jobs are ChunkJob objects.
class JobThread : public JobQueue::Thread {
 public:
  void Discard(void* job) override { TakeJob(job); }
};

// Hashing before coding: a chunk whose table entry still points at an earlier backup's copy with
// the same digest need not be written again.
class ChunkCoder : public JobThread {
 public:
  ChunkCoder(size_t bitmapBytes, JobQueue& writeQueue)
      : bitmapBytes_(bitmapBytes), writeQueue_(writeQueue) {}

  void Process(void* raw) override {
    std::unique_ptr<ChunkJob> job = TakeJob(raw);
    if (IsUnchanged(*job)) return;
    writeQueue_.Submit(Code(std::move(job)).release());
  }

 protected:
  virtual std::unique_ptr<ChunkJob> Code(std::unique_ptr<ChunkJob> job) = 0;

  size_t bitmapBytes_;
  JobQueue& writeQueue_;

 private:
  // The MD5 covers the bitmap and the uncoded data; it goes to the job's slot unless the chunk
  // turns out to be a duplicate.
  static bool IsUnchanged(const ChunkJob& job) {
    if (!job.digest) return false;
    uint8_t digest[Processor::MD5::kDigestSize];
    Processor::MD5 md5;
    md5.Update(job.payload.get(), job.length);
    md5.Final(digest);
    if (job.entry->storedSize != 0 && std::memcmp(digest, job.digest, sizeof digest) == 0)
      return true;
    std::memcpy(job.digest, digest, sizeof digest);
    return false;
  }
};

class CompressThread : public ChunkCoder {
 public:
  CompressThread(int method, size_t bitmapBytes, JobQueue& writeQueue)
      : ChunkCoder(bitmapBytes, writeQueue),
        method_(method),
        compressor_(CreateCompressor(method)) {}

  std::unique_ptr<JobQueue::Thread> Clone() override {
    return std::make_unique<CompressThread>(method_, bitmapBytes_, writeQueue_);
  }

 protected:
  std::unique_ptr<ChunkJob> Code(std::unique_ptr<ChunkJob> job) override {
    const size_t dataLength = job->length - bitmapBytes_;
    const size_t bound = compressor_->Bound(dataLength);
    auto coded = std::make_unique<ChunkJob>(job->entry, nullptr, bitmapBytes_ + bound);
    std::memcpy(coded->payload.get(), job->payload.get(), bitmapBytes_);
    const size_t codedLength = compressor_->Process(job->payload.get() + bitmapBytes_, dataLength,
                                                    coded->payload.get() + bitmapBytes_, bound);
    coded->length = bitmapBytes_ + codedLength;
    return coded;
  }

 private:
  int method_;
  std::unique_ptr<Compressor> compressor_;
};

class DoNotCompressThread : public ChunkCoder {
 public:
  using ChunkCoder::ChunkCoder;

  std::unique_ptr<JobQueue::Thread> Clone() override {
    return std::make_unique<DoNotCompressThread>(bitmapBytes_, writeQueue_);
  }

 protected:
  std::unique_ptr<ChunkJob> Code(std::unique_ptr<ChunkJob> job) override {
    const uint8_t* data = job->payload.get() + bitmapBytes_;
    const size_t dataLength = job->length - bitmapBytes_;
    const auto checksum = uint32_t(adler32_z(1, data, dataLength));
    Processor::StoreLe(job->payload.get() + job->length, checksum);
    job->length += 4;
    return job;
  }
};

class WriteThread : public JobThread {
 public:
  explicit WriteThread(BackupImageBuilderImp::StreamWrapper& stream) : stream_(stream) {}

  void Process(void* raw) override {
    std::unique_ptr<ChunkJob> job = TakeJob(raw);
    // One worker takes every job; the lock matters only when no thread could be started and the
    // coders run the writes themselves.
    ScopedMutex hold(lock_);
    *job->entry = PartitionChunkEntry{stream_.Position(), uint32_t(job->length)};
    stream_.Write(job->payload.get(), job->length);
    stream_.Pad();
  }

 private:
  BackupImageBuilderImp::StreamWrapper& stream_;
  Mutex lock_;
};

}  // namespace

std::unique_ptr<JobQueue::Thread> CreateChunkCoder(int method, size_t bitmapBytes,
                                                   JobQueue& writeQueue) {
  if (method == 0) return std::make_unique<DoNotCompressThread>(bitmapBytes, writeQueue);
  return std::make_unique<CompressThread>(method, bitmapBytes, writeQueue);
}

std::unique_ptr<JobQueue::Thread> CreateChunkWriter(BackupImageBuilderImp::StreamWrapper& stream) {
  return std::make_unique<WriteThread>(stream);
}

}  // namespace resizer::detail
