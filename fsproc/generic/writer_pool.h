#pragma once
// A few writers that write one batch of sector runs to a processor's target at once, for the
// restore and copy paths where a single thread writing every block keeps the decode workers
// waiting.
//
// Roles: one thread (the copy's ordered writer, or the caller of a raw restore) hands a batch
// to Write, which cuts it into pieces of about kPieceBytes, lets the writers write the pieces in
// any order and returns once every piece is written. Batches therefore stay in the caller's
// order: only the runs of one batch are written side by side, so they must not overlap; a batch
// whose runs do overlap is written in list order on the calling thread. The data stays the
// caller's until Write returns, so memory is the caller's batches and nothing more. A batch of
// one piece is written on the calling thread. Once a piece has failed, the pieces no writer has
// started are skipped; Write waits for the pieces being written and then throws the first
// failure.

#include <cstdint>
#include <memory>
#include <vector>

#include "fsproc/generic/job_queue.h"

namespace resizer {

class FSProcessor;

// count sectors from sector (relative to the processor's start) taken from data.
struct SectorRun {
  uint32_t sector = 0;
  uint32_t count = 0;
  const uint8_t* data = nullptr;
};

class WriterPool {
 public:
  // Writers a restore starts at most: a disk takes little more from further writers, and each
  // one may hold a chunk.
  static constexpr unsigned kMaxWriters = 4;
  // A run longer than this is cut, so that even a batch of one run is written side by side.
  static constexpr uint32_t kPieceBytes = uint32_t{512} << 10;

  explicit WriterPool(const FSProcessor& target,
                      JobQueue::ThreadFactory makeThread = Processor::CreateThread);
  ~WriterPool();
  WriterPool(const WriterPool&) = delete;
  WriterPool& operator=(const WriterPool&) = delete;

  // Writes every run through the target's WriteSectorsShared and returns the sectors written;
  // the caller counts them and reports progress.
  uint64_t Write(const std::vector<SectorRun>& runs);

  // Threads writing (1 when no thread could be started: the caller then writes).
  unsigned Writers() const;

  // Process-wide: the writers a restore starts from now on, at most n (1 writes as one thread
  // did), or kMaxWriters for 0, the default. For benchmarks that compare writer counts. The
  // queues' worker limit (JobQueue::SetWorkerLimit) bounds them as well.
  static void SetWriterLimit(unsigned n);
  static unsigned WriterLimit();

 private:
  struct Batch;
  struct Piece;
  class PieceWriter;

  uint64_t WriteInOrder(const std::vector<SectorRun>& runs);

  const FSProcessor& target_;
  std::unique_ptr<JobQueue> queue_;
};

// Whether no two runs share a sector.
bool RunsAreDisjoint(const std::vector<SectorRun>& runs);

}  // namespace resizer
