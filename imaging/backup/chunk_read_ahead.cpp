#include "imaging/backup/chunk_read_ahead.h"

#include <algorithm>
#include <cstring>

#include "files/control_request.h"
#include "fsproc/generic/bitmap.h"
#include "fsproc/generic/job_queue.h"
#include "fsproc/generic/memory_guard.h"

namespace resizer {

namespace {

const char kInvalidChunkSize[] =
    "\001Internal error: invalid compressed chunk size in partition stream";

// Chunks per worker the window may hold: enough that a worker finds the next chunk queued
// while the stream still works through the decoded ones.
constexpr unsigned kChunksPerWorker = 4;

// The archive is read through one file position: every read of a windowed stream, on its own
// thread or on a worker, holds this lock, whichever stream and reader it belongs to.
std::mutex& ArchiveReadLock() {
  static std::mutex lock;
  return lock;
}

unsigned WindowCapacity(size_t decodedBytes) {
  const unsigned limit = JobQueue::WorkerLimit();
  const unsigned workers = limit != 0 ? limit : JobQueue::OnlineProcessors();
  const uint64_t byBytes = ChunkReadAhead::kWindowBytes / std::max<size_t>(decodedBytes, 1);
  return unsigned(std::clamp<uint64_t>(byBytes, 1, uint64_t(workers) * kChunksPerWorker));
}

}  // namespace

struct ChunkReadAhead::Slot {
  enum class State { kQueued, kReady, kFailed, kDropped };

  explicit Slot(uint32_t index) : chunk(index) {}

  const uint32_t chunk;
  State state = State::kQueued;
  bool taken = false;  // a worker (or the stream's thread) is reading it
  std::unique_ptr<uint8_t[]> decoded;
  size_t length = 0;
  ErrorText error = nullptr;
};

// Holds its own decompressor and coded-chunk buffer; every job is one turn at the window's next
// chunk, so the job pointer carries nothing.
class ChunkReadAhead::Worker : public JobQueue::Thread {
 public:
  explicit Worker(ChunkReadAhead& owner)
      : owner_(owner),
        decompressor_(CreateDecompressor(owner.chunks_.Coding())),
        input_(owner.input_.size()) {}

  void Process(void*) override { owner_.RunWorkerJob(*decompressor_, input_); }
  void Discard(void*) override {}
  std::unique_ptr<JobQueue::Thread> Clone() override { return std::make_unique<Worker>(owner_); }

 private:
  ChunkReadAhead& owner_;
  std::unique_ptr<Compressor> decompressor_;
  std::vector<uint8_t> input_;
};

ChunkReadAhead::ChunkReadAhead(BackupImageOpener& opener, const Chunks& chunks, bool readAhead)
    : opener_(opener),
      chunks_(chunks),
      capacity_(readAhead ? WindowCapacity(chunks.LargestDecoded()) : 0),
      decompressor_(CreateDecompressor(chunks.Coding())),
      input_(chunks.LargestStored()) {}

ChunkReadAhead::~ChunkReadAhead() {
  {
    std::lock_guard hold(mutex_);
    stopped_ = true;
    Drop(window_.begin(), window_.end());
  }
  if (queue_) queue_->Finish(false);
}

uint64_t ChunkReadAhead::DecodeCount() const {
  std::lock_guard hold(mutex_);
  return decodes_;
}

void ChunkReadAhead::Passed(uint32_t chunk) { lastChunk_ = chunk; }

size_t ChunkReadAhead::HeldLength() const { return held_ ? held_->length : 0; }

const uint8_t* ChunkReadAhead::Get(uint32_t chunk) {
  if (held_ && held_->chunk == chunk) return held_->decoded.get();
  if (held_) Recycle(*held_);
  held_.reset();
  std::shared_ptr<Slot> slot = Take(chunk);
  // A window starts once two chunks are read one after the other.
  const bool sequential =
      capacity_ > 0 && (slot || (lastChunk_ >= 0 && chunk == NextPresent(lastChunk_)));
  lastChunk_ = chunk;
  if (!slot) slot = DecodeHere(chunk, sequential);
  if (sequential) Schedule(chunk);
  slot = AwaitDecoded(std::move(slot));
  if (slot->state == Slot::State::kFailed) throw Error(slot->error);
  held_ = std::move(slot);
  return held_->decoded.get();
}

// The chunk's slot when the window holds it; the chunks the reader passed over leave the
// window. After a jump the window keeps only what still lies within its reach.
std::shared_ptr<ChunkReadAhead::Slot> ChunkReadAhead::Take(uint32_t chunk) {
  std::lock_guard hold(mutex_);
  const auto found = window_.find(chunk);
  if (found == window_.end()) {
    Drop(window_.begin(), window_.upper_bound(chunk));
    Drop(window_.upper_bound(Reach(chunk)), window_.end());
    return nullptr;
  }
  std::shared_ptr<Slot> slot = found->second;
  slot->taken = true;  // not dropped from under the reader even when it is still queued
  Drop(window_.begin(), std::next(found));
  return slot;
}

std::shared_ptr<ChunkReadAhead::Slot> ChunkReadAhead::AwaitDecoded(std::shared_ptr<Slot> slot) {
  {
    std::unique_lock hold(mutex_);
    decoded_.wait(hold, [&] { return slot->state != Slot::State::kQueued; });
    if (slot->state != Slot::State::kDropped) return slot;
  }
  // A read fault stopped the window before a worker came to this chunk: it is read here.
  return DecodeHere(slot->chunk, false);
}

// Failures are thrown here, as they were before there was a window.
std::shared_ptr<ChunkReadAhead::Slot> ChunkReadAhead::DecodeHere(uint32_t chunk, bool askRange) {
  auto slot = std::make_shared<Slot>(chunk);
  slot->taken = true;
  {
    std::lock_guard reading(ArchiveReadLock());
    ReadChunk(chunk, input_);
    if (askRange) AskServableRange(chunks_.At(chunk));
  }
  Decode(*slot, *decompressor_, input_);
  std::lock_guard hold(mutex_);
  slot->state = Slot::State::kReady;
  ++decodes_;
  return slot;
}

void ChunkReadAhead::Schedule(uint32_t chunk) {
  unsigned added = 0;
  {
    std::lock_guard hold(mutex_);
    added = AddToWindow(chunk);
  }
  if (added == 0) return;
  if (!queue_)
    queue_ = std::make_unique<JobQueue>(std::make_unique<Worker>(*this), 2 * capacity_ + 1);
  for (unsigned i = 0; i < added; ++i) queue_->Submit(this);
}

// Queues the present chunks after chunk that the window lacks, up to its capacity and no
// further than the medium can serve; returns how many.
unsigned ChunkReadAhead::AddToWindow(uint32_t chunk) {
  if (stopped_) return 0;
  unsigned added = 0;
  for (uint32_t next = NextPresent(chunk); next < chunks_.Count() && window_.size() < capacity_;
       next = NextPresent(next)) {
    if (window_.count(next)) continue;
    if (!Servable(chunks_.At(next))) break;
    auto slot = std::make_shared<Slot>(next);
    window_.emplace(next, slot);
    toRead_.push_back(std::move(slot));
    ++added;
  }
  return added;
}

void ChunkReadAhead::RunWorkerJob(Compressor& decompressor, std::vector<uint8_t>& input) {
  std::shared_ptr<Slot> slot;
  ErrorText failure = nullptr;
  {
    // Held from taking the chunk to the end of its read: the archive is read in window order.
    std::lock_guard reading(ArchiveReadLock());
    slot = TakeNextToRead();
    if (!slot) return;
    failure = RunGuarded([&] { ReadChunk(slot->chunk, input); });
  }
  if (!failure) failure = RunGuarded([&] { Decode(*slot, decompressor, input); });
  std::lock_guard hold(mutex_);
  if (failure && !slot->decoded) stopped_ = true;  // a read fault: read no further ahead
  slot->state = failure ? Slot::State::kFailed : Slot::State::kReady;
  slot->error = failure;
  ++decodes_;
  decoded_.notify_all();
}

// The window's next chunk to read, or null when it was dropped or the window has stopped.
std::shared_ptr<ChunkReadAhead::Slot> ChunkReadAhead::TakeNextToRead() {
  std::lock_guard hold(mutex_);
  std::shared_ptr<Slot> slot = std::move(toRead_[readFront_]);
  if (++readFront_ == toRead_.size()) {
    toRead_.clear();
    readFront_ = 0;
  }
  if (slot->state == Slot::State::kDropped) return nullptr;
  if (stopped_ && !slot->taken) {
    slot->state = Slot::State::kDropped;
    decoded_.notify_all();
    return nullptr;
  }
  slot->taken = true;
  return slot;
}

bool ChunkReadAhead::Servable(const Stored& stored) const {
  return stored.offset >= servableStart_ && stored.offset <= servableEnd_ &&
         stored.size <= servableEnd_ - stored.offset;
}

// The volumes the medium holds around the chunk just read; a medium that cannot tell holds the
// whole archive. Any other answer leaves the window no room.
void ChunkReadAhead::AskServableRange(const Stored& stored) {
  ri_file& archive = opener_.Archive();
  archive.seek(stored.offset);
  gvbn_request request;
  archive.control(&request);
  const int32_t answer = archive.last_error;
  archive.last_error = fe_none;
  servableStart_ = answer == fe_none ? request.offset : 0;
  servableEnd_ = answer == fe_none ? request.offset + request.length : UINT64_MAX;
  if (answer != fe_none && answer != fe_not_supported) servableEnd_ = 0;
}

void ChunkReadAhead::Drop(Window::iterator from, Window::iterator to) {
  for (auto at = from; at != to; ++at)
    if (!at->second->taken) at->second->state = Slot::State::kDropped;
  window_.erase(from, to);
}

uint32_t ChunkReadAhead::NextPresent(int64_t after) const {
  auto next = uint32_t(after + 1);
  while (next < chunks_.Count() && chunks_.At(next).size == 0) ++next;
  return next;
}

uint32_t ChunkReadAhead::Reach(uint32_t chunk) const {
  uint32_t last = chunk;
  for (unsigned n = 0; n < capacity_ && last < chunks_.Count(); ++n) last = NextPresent(last);
  return last;
}

void ChunkReadAhead::ReadChunk(uint32_t chunk, std::vector<uint8_t>& input) {
  const Stored stored = chunks_.At(chunk);
  chunks_.CheckStoredSize(stored.size);
  if (stored.size > input.size()) throw Error(kImageCorrupted);
  opener_.ReadAt(stored.offset, input.data(), stored.size);
}

void ChunkReadAhead::Decode(Slot& slot, Compressor& decompressor,
                            const std::vector<uint8_t>& input) {
  slot.decoded = TakeBuffer();
  slot.length =
      chunks_.Decode(input.data(), chunks_.At(slot.chunk).size, slot.decoded.get(), decompressor);
}

std::unique_ptr<uint8_t[]> ChunkReadAhead::TakeBuffer() {
  {
    std::lock_guard hold(mutex_);
    if (!spare_.empty()) {
      std::unique_ptr<uint8_t[]> buffer = std::move(spare_.back());
      spare_.pop_back();
      return buffer;
    }
  }
  return std::unique_ptr<uint8_t[]>(new uint8_t[chunks_.LargestDecoded()]);
}

// Only the reader's thread uses a decoded chunk once its worker has marked it decoded.
void ChunkReadAhead::Recycle(Slot& slot) {
  std::lock_guard hold(mutex_);
  if (slot.decoded) spare_.push_back(std::move(slot.decoded));
}

// ---- Partition chunks ----

PartitionChunks::PartitionChunks(const BackupImageOpener::InputStream& map)
    : map_(map),
      largestStored_(map.BitmapBytes() +
                     CreateDecompressor(map.Coding())->Bound(map.ChunkDataBytes())) {}

void PartitionChunks::CheckStoredSize(uint32_t size) const {
  if (size > largestStored_ || size < map_.BitmapBytes()) throw Error(kInvalidChunkSize);
}

size_t PartitionChunks::Decode(const uint8_t* stored, uint32_t size, uint8_t* out,
                               Compressor& decompressor) const {
  const size_t bitmapBytes = map_.BitmapBytes();
  std::memcpy(out, stored, bitmapBytes);
  const uint64_t expected = uint64_t(Bitmap::CountSetBits(out, 0, map_.ClustersPerChunk())) *
                            map_.SectorsPerCluster() * map_.SectorSize();
  const size_t decoded = decompressor.Process(stored + bitmapBytes, size - bitmapBytes,
                                              out + bitmapBytes, map_.ChunkDataBytes());
  if (decoded != expected) throw Error(kImageCorrupted);
  return bitmapBytes + decoded;
}

}  // namespace resizer
