#include "fsproc/generic/writer_pool.h"

#include <algorithm>
#include <atomic>

#include "core/counting_semaphore.h"
#include "core/scoped_mutex.h"
#include "fsproc/generic/fs_processor.h"
#include "fsproc/generic/memory_guard.h"

namespace resizer {

namespace {

// Pieces waiting for a writer besides those being written: enough to keep every writer busy.
constexpr unsigned kQueuedPiecesPerWriter = 2;

std::atomic<unsigned> writerLimit{0};

}  // namespace

// The pieces of one Write call: each writer posts done once per piece, written, failed or
// skipped.
struct WriterPool::Batch {
  CountingSemaphore done{0};
  Mutex lock;
  ErrorText failure = nullptr;  // the first, under lock
  std::atomic<bool> failed{false};  // set with failure: pieces not started yet are skipped

  void Finished(ErrorText pieceFailure) {
    if (pieceFailure) {
      ScopedMutex hold(lock);
      if (!failure) failure = pieceFailure;
      failed.store(true, std::memory_order_release);
    }
    done.Post();
  }
};

struct WriterPool::Piece {
  const SectorRun* runs = nullptr;
  size_t count = 0;
  Batch* batch = nullptr;
};

// Never throws: a failure goes to the piece's batch, so that the queue keeps serving the other
// pieces and the caller learns of it once they are all done.
class WriterPool::PieceWriter final : public JobQueue::Thread {
 public:
  explicit PieceWriter(const FSProcessor& target) : target_(target) {}

  void Process(void* job) override {
    auto& piece = *static_cast<Piece*>(job);
    // The batch fails anyway: writing on would only put more of a failed restore on the disk.
    if (piece.batch->failed.load(std::memory_order_acquire)) {
      piece.batch->Finished(nullptr);
      return;
    }
    piece.batch->Finished(RunGuarded([&] {
      for (size_t i = 0; i < piece.count; ++i) {
        const SectorRun& run = piece.runs[i];
        target_.WriteSectorsShared(run.sector, run.count, run.data);
      }
    }));
  }

  // A piece no writer will take still counts as finished, unwritten.
  void Discard(void* job) override { static_cast<Piece*>(job)->batch->Finished(kWriteError); }

  std::unique_ptr<JobQueue::Thread> Clone() override {
    return std::make_unique<PieceWriter>(target_);
  }

 private:
  const FSProcessor& target_;
};

WriterPool::WriterPool(const FSProcessor& target, JobQueue::ThreadFactory makeThread)
    : target_(target),
      queue_(std::make_unique<JobQueue>(std::make_unique<PieceWriter>(target),
                                        kMaxWriters * kQueuedPiecesPerWriter, makeThread,
                                        WriterLimit())) {}

void WriterPool::SetWriterLimit(unsigned n) { writerLimit.store(n, std::memory_order_relaxed); }

unsigned WriterPool::WriterLimit() {
  const unsigned limit = writerLimit.load(std::memory_order_relaxed);
  return limit != 0 ? std::min(limit, kMaxWriters) : kMaxWriters;
}

WriterPool::~WriterPool() = default;

unsigned WriterPool::Writers() const { return std::max(queue_->WorkerCount(), 1u); }

uint64_t WriterPool::Write(const std::vector<SectorRun>& runs) {
  if (!RunsAreDisjoint(runs) || Writers() == 1) return WriteInOrder(runs);
  const uint64_t pieceSectors = std::max<uint64_t>(kPieceBytes / target_.sectorSize, 1);
  // Long runs cut into pieces' lengths, then consecutive runs grouped up to a piece's length.
  std::vector<SectorRun> cut;
  uint64_t total = 0;
  for (const SectorRun& run : runs) {
    total += run.count;
    for (uint64_t done = 0; done < run.count; done += pieceSectors) {
      const auto count = uint32_t(std::min<uint64_t>(pieceSectors, run.count - done));
      cut.push_back({uint32_t(run.sector + done), count,
                     run.data + done * uint64_t{target_.sectorSize}});
    }
  }
  Batch batch;
  std::vector<Piece> pieces;
  for (size_t first = 0; first < cut.size();) {
    size_t end = first;
    uint64_t sectors = 0;
    while (end < cut.size() && (end == first || sectors + cut[end].count <= pieceSectors)) {
      sectors += cut[end].count;
      ++end;
    }
    pieces.push_back({cut.data() + first, end - first, &batch});
    first = end;
  }
  // One piece is written here: handing it to a writer would only add a wait.
  if (pieces.size() <= 1) return WriteInOrder(runs);
  // Submit cannot fail: no writer throws, so the queue never holds a failure of its own.
  for (Piece& piece : pieces) queue_->Submit(&piece);
  for (size_t i = 0; i < pieces.size(); ++i) batch.done.Wait();
  if (batch.failure) throw Error(batch.failure);
  return total;
}

uint64_t WriterPool::WriteInOrder(const std::vector<SectorRun>& runs) {
  uint64_t total = 0;
  for (const SectorRun& run : runs) {
    target_.WriteSectorsShared(run.sector, run.count, run.data);
    total += run.count;
  }
  return total;
}

bool RunsAreDisjoint(const std::vector<SectorRun>& runs) {
  std::vector<std::pair<uint64_t, uint64_t>> ranges;
  ranges.reserve(runs.size());
  for (const SectorRun& run : runs) {
    if (run.count != 0) ranges.emplace_back(run.sector, uint64_t{run.sector} + run.count);
  }
  std::sort(ranges.begin(), ranges.end());
  for (size_t i = 1; i < ranges.size(); ++i) {
    if (ranges[i].first < ranges[i - 1].second) return false;
  }
  return true;
}

}  // namespace resizer
