#pragma once
// Reads and decodes the chunks of an archive item (a partition stream's, a disk restore's) ahead
// of their reader, on job-queue workers.
//
// Roles: the reader's thread calls Get; the workers each take the next chunk of the window,
// read it under the archive read lock (so the archive is read in window order, front to back)
// and decode it. The window is the next present chunks in chunk order, which is the order in
// which a processor reads its volume; it starts only once a reader reads chunk after chunk, so
// a reader that jumps about decodes each chunk on its own thread as before. A chunk outside the
// window (the first one, or one after a jump) is read and decoded on the reader's thread, which
// is then also the thread that may have to ask for a medium. The window reaches no further than
// the volumes the medium holds ("GVBN"). Memory: the window holds at most Capacity() decoded
// chunks (LargestDecoded bytes each, at most kWindowBytes in all unless one chunk is larger),
// plus one coded chunk per worker. The buffer of a chunk the reader is done with decodes a later
// chunk: a fresh buffer for every chunk costs a page fault per page written, which took more
// time than the inflating. A buffer is made only when no spare one is left, so the buffers never
// outnumber the most chunks held at once.
//
// A failure of a chunk (damage, a read fault) is kept with that chunk and thrown when the reader
// asks for it; a read fault also stops the window. Destruction drops the queued chunks at once
// and joins the workers, which finish the chunk in hand.

#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "fsproc/generic/error.h"
#include "imaging/archive/chunk_codec.h"
#include "imaging/backup/backup_image_opener.h"

namespace resizer {

class JobQueue;

class ChunkReadAhead {
 public:
  // The bytes the window may hold at most, besides its chunk count limit.
  static constexpr uint64_t kWindowBytes = uint64_t(32) << 20;

  // Where a chunk is stored; a size of 0 stores nothing.
  struct Stored {
    uint64_t offset;
    uint32_t size;
  };

  // The chunks of one item and how they decode. Decode may run on any worker at once.
  class Chunks {
   public:
    virtual ~Chunks() = default;
    virtual uint32_t Count() const = 0;
    virtual Stored At(uint32_t chunk) const = 0;
    virtual int Coding() const = 0;  // the decompressor's method code
    virtual size_t LargestStored() const = 0;
    virtual size_t LargestDecoded() const = 0;
    // Throws the item's failure for a stored size it cannot take, before anything is read.
    virtual void CheckStoredSize(uint32_t size) const = 0;
    // Decodes a stored chunk into out (LargestDecoded bytes); the decoded length, or throws.
    virtual size_t Decode(const uint8_t* stored, uint32_t size, uint8_t* out,
                          Compressor& decompressor) const = 0;
  };

  // The opener and the chunks must outlive this object. Without readAhead every chunk is read
  // and decoded on the reader's thread, and no worker is started.
  ChunkReadAhead(BackupImageOpener& opener, const Chunks& chunks, bool readAhead = true);
  ~ChunkReadAhead();
  ChunkReadAhead(const ChunkReadAhead&) = delete;
  ChunkReadAhead& operator=(const ChunkReadAhead&) = delete;

  // The decoded chunk, valid until the next call; HeldLength bytes. Throws the chunk's failure:
  // the item's damage messages, a mapped read error, "Not enough memory".
  const uint8_t* Get(uint32_t chunk);
  size_t HeldLength() const;
  // Tells that a chunk without stored clusters was read, so that the order goes on past it.
  void Passed(uint32_t chunk);

  // Chunks the window holds at most; 0 without read-ahead.
  unsigned Capacity() const { return capacity_; }

  // Chunks read and decoded so far (on any thread); for tests.
  uint64_t DecodeCount() const;

 private:
  struct Slot;
  class Worker;

  using Window = std::map<uint32_t, std::shared_ptr<Slot>>;

  std::shared_ptr<Slot> Take(uint32_t chunk);
  std::shared_ptr<Slot> DecodeHere(uint32_t chunk, bool askRange);
  std::shared_ptr<Slot> AwaitDecoded(std::shared_ptr<Slot> slot);
  void Schedule(uint32_t chunk);
  unsigned AddToWindow(uint32_t chunk);
  void RunWorkerJob(Compressor& decompressor, std::vector<uint8_t>& input);
  std::shared_ptr<Slot> TakeNextToRead();
  bool Servable(const Stored& stored) const;
  void AskServableRange(const Stored& stored);
  void Drop(Window::iterator from, Window::iterator to);
  uint32_t NextPresent(int64_t after) const;  // the chunk count when none
  uint32_t Reach(uint32_t chunk) const;       // the last chunk a window after chunk may hold
  void ReadChunk(uint32_t chunk, std::vector<uint8_t>& input);
  void Decode(Slot& slot, Compressor& decompressor, const std::vector<uint8_t>& input);
  std::unique_ptr<uint8_t[]> TakeBuffer();
  void Recycle(Slot& slot);

  BackupImageOpener& opener_;
  const Chunks& chunks_;
  const unsigned capacity_;
  std::unique_ptr<Compressor> decompressor_;  // the reader thread's
  std::vector<uint8_t> input_;                // the reader thread's coded chunk

  mutable std::mutex mutex_;  // over everything below, and the slots' states
  std::condition_variable decoded_;
  std::map<uint32_t, std::shared_ptr<Slot>> window_;  // chunks ahead, queued or decoded
  std::vector<std::shared_ptr<Slot>> toRead_;         // in window order; workers take the front
  size_t readFront_ = 0;
  bool stopped_ = false;  // a read failed or the window is shutting down
  uint64_t decodes_ = 0;
  std::vector<std::unique_ptr<uint8_t[]>> spare_;  // decoded buffers free for the next chunks
  std::shared_ptr<Slot> held_;
  int64_t lastChunk_ = -1;  // the chunk asked for last
  uint64_t servableStart_ = 0;
  uint64_t servableEnd_ = UINT64_MAX;

  std::unique_ptr<JobQueue> queue_;  // started with the first window; destroyed first
};

// A partition item's chunks: the cluster bitmap, then the stored clusters one after another,
// exactly as many as the bitmap names ("Image corrupted" otherwise).
class PartitionChunks : public ChunkReadAhead::Chunks {
 public:
  // The map must outlive this object.
  explicit PartitionChunks(const BackupImageOpener::InputStream& map);

  uint32_t Count() const override { return map_.ChunkCount(); }
  ChunkReadAhead::Stored At(uint32_t chunk) const override {
    return {map_.Chunks()[chunk].offset, map_.Chunks()[chunk].storedSize};
  }
  int Coding() const override { return map_.Coding(); }
  size_t LargestStored() const override { return largestStored_; }
  size_t LargestDecoded() const override { return map_.BitmapBytes() + map_.ChunkDataBytes(); }
  void CheckStoredSize(uint32_t size) const override;
  size_t Decode(const uint8_t* stored, uint32_t size, uint8_t* out,
                Compressor& decompressor) const override;

 private:
  const BackupImageOpener::InputStream& map_;
  size_t largestStored_;
};

}  // namespace resizer
