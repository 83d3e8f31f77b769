#include "fsproc/generic/writer_pool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/tests/watchdog.h"
#include "fsproc/generic/job_queue.h"
#include "fsproc/tests/recording_disk.h"
#include "fsproc/tests/thrown_message.h"

namespace VELMORA_TEST_FILE {

namespace {

using fsproc_test::AlignedBuffer;
using fsproc_test::FrameProcessor;
using fsproc_test::RecordingDisk;
using fsproc_test::ThrownMessage;
using resizer::JobQueue;
using resizer::SectorRun;
using resizer::WriterPool;

constexpr uint32_t kPieceSectors = WriterPool::kPieceBytes / 512;
constexpr uint32_t kSectors = 4 * kPieceSectors;
// Generous: the watchdog is for a pool that hangs, and ThreadSanitizer copies slowly.
constexpr std::chrono::seconds kPoolPatience{120};

// A target on a disk of its own, and a source buffer whose sector i holds the byte pattern of
// i, so that any sector written from the wrong place shows.
struct Target {
  Target() : disk(kSectors), source(size_t{kSectors} * 512) {
    processor.SetPlacement(&disk, 0, 0, kSectors, nullptr, nullptr, nullptr);
    for (uint32_t i = 0; i < kSectors; ++i) Fill(source.get() + size_t{i} * 512, i);
  }
  static void Fill(uint8_t* sector, uint32_t number) {
    auto* words = reinterpret_cast<uint32_t*>(sector);  // aligned, untyped storage
    std::fill_n(words, 512 / 4, number);
  }
  // The run writes source sectors [first, first + count) to the same sectors of the disk.
  SectorRun Run(uint32_t first, uint32_t count) const {
    return {first, count, source.get() + size_t{first} * 512};
  }
  // What the disk holds if the runs were written one after another.
  std::vector<uint8_t> Expected(const std::vector<SectorRun>& runs) const {
    std::vector<uint8_t> bytes(size_t{kSectors} * 512);
    for (const SectorRun& run : runs) {
      std::memcpy(bytes.data() + size_t{run.sector} * 512, run.data, size_t{run.count} * 512);
    }
    return bytes;
  }
  RecordingDisk disk;
  FrameProcessor processor;
  AlignedBuffer source;
};

struct PoolLimit {
  explicit PoolLimit(unsigned n) { JobQueue::SetWorkerLimit(n); }
  ~PoolLimit() { JobQueue::SetWorkerLimit(0); }
};

// Runs that name other sectors than their data's: sector s receives source sector s + shift.
std::vector<SectorRun> Shifted(const Target& target, std::vector<SectorRun> runs, uint32_t shift) {
  for (SectorRun& run : runs) run.data = target.Run(run.sector + shift, run.count).data;
  return runs;
}

}  // namespace

// The bytes on the disk are those of writing the runs one after another, however the batch is
// cut and whoever writes each piece.
TEST(WriterPool, WritesWhatTheRunsSayWhicheverWriterTakesThem) {
  core_test::FinishWithin(kPoolPatience, "writer pool batches", [] {
    PoolLimit limit(4);
    struct Case {
      const char* what;
      std::vector<SectorRun> (*runs)(const Target&);
    };
    const Case cases[] = {
        {"one run of the whole batch",
         [](const Target& t) { return std::vector<SectorRun>{t.Run(0, kSectors)}; }},
        {"a run cut at an odd length",
         [](const Target& t) {
           return std::vector<SectorRun>{t.Run(7, 3 * kPieceSectors + 5)};
         }},
        {"many small runs with gaps, out of order",
         [](const Target& t) {
           std::vector<SectorRun> runs;
           for (uint32_t s = 0; s + 3 < kSectors; s += 11) runs.push_back(t.Run(s, 3));
           std::reverse(runs.begin(), runs.end());
           return runs;
         }},
        {"runs whose data lies elsewhere",
         [](const Target& t) {
           return Shifted(t, {t.Run(0, 100), t.Run(2000, kPieceSectors * 2), t.Run(4000, 1)}, 7);
         }},
        {"an empty batch", [](const Target&) { return std::vector<SectorRun>{}; }},
    };
    for (const Case& c : cases) {
      Target target;
      WriterPool pool(target.processor);
      EXPECT_EQ(pool.Writers(), 4u) << c.what;
      const std::vector<SectorRun> runs = c.runs(target);
      uint64_t sectors = 0;
      for (const SectorRun& run : runs) sectors += run.count;
      EXPECT_EQ(pool.Write(runs), sectors) << c.what;
      EXPECT_TRUE(target.disk.bytes == target.Expected(runs)) << c.what;
      EXPECT_EQ(target.processor.sectorsWritten, 0u) << c.what << ": the caller counts them";
    }
  });
}

// Runs that overlap cannot be written side by side: the later one must win, as it does when
// they are written in list order.
TEST(WriterPool, OverlappingRunsAreWrittenInListOrder) {
  PoolLimit limit(4);
  Target target;
  WriterPool pool(target.processor);
  const std::vector<SectorRun> runs =
      Shifted(target, {target.Run(0, 2000), target.Run(1000, 2000), target.Run(1500, 10)}, 3);
  EXPECT_FALSE(resizer::RunsAreDisjoint(runs));
  pool.Write(runs);
  EXPECT_TRUE(target.disk.bytes == target.Expected(runs));
  std::vector<uint32_t> firsts;
  for (const auto& request : target.disk.requests) firsts.push_back(request.first);
  EXPECT_EQ(firsts, (std::vector<uint32_t>{0, 1000, 1500}));
}

TEST(WriterPool, RunsAreDisjointUnlessTheyShareASector) {
  const struct {
    std::vector<SectorRun> runs;
    bool disjoint;
  } cases[] = {
      {{}, true},
      {{{0, 4, nullptr}, {4, 4, nullptr}}, true},
      {{{4, 4, nullptr}, {0, 4, nullptr}}, true},
      {{{0, 5, nullptr}, {4, 4, nullptr}}, false},
      {{{10, 1, nullptr}, {0, 20, nullptr}}, false},
      {{{3, 0, nullptr}, {0, 20, nullptr}}, true},  // an empty run writes nothing
  };
  for (const auto& c : cases) EXPECT_EQ(resizer::RunsAreDisjoint(c.runs), c.disjoint);
}

// A failed piece fails the batch, never passes for written, and is reported only once no writer
// is busy with the batch. Pieces no writer has started by then are left unwritten: each piece is
// on the disk whole or not at all, the failed one not at all. One writer writes the batch in
// list order on the calling thread, so nothing after the failure is written.
TEST(WriterPool, AWriteErrorInAnyPieceFailsTheBatchAndStopsThePiecesNotStarted) {
  core_test::FinishWithin(kPoolPatience, "writer pool failure", [] {
    for (unsigned writers : {1u, 2u, 4u}) {
      PoolLimit limit(writers);
      for (uint32_t bad : {0u, kPieceSectors + 1, kSectors - 1}) {
        SCOPED_TRACE(std::to_string(writers) + " writers, bad sector " + std::to_string(bad));
        Target target;
        target.disk.failWritesAt = bad;
        WriterPool pool(target.processor);
        ASSERT_EQ(pool.Writers(), writers);
        // Runs of one piece each, so that one writer too makes a request per piece.
        std::vector<SectorRun> runs;
        for (uint32_t s = 0; s < kSectors; s += kPieceSectors) {
          runs.push_back(target.Run(s, kPieceSectors));
        }
        EXPECT_EQ(ThrownMessage([&] { pool.Write(runs); }), resizer::kWriteError);
        const std::vector<uint8_t> whole = target.Expected(runs);
        const size_t pieceBytes = size_t{kPieceSectors} * 512;
        const uint32_t badPiece = bad / kPieceSectors;
        for (uint32_t p = 0; p < kSectors / kPieceSectors; ++p) {
          const auto at = target.disk.bytes.begin() + p * pieceBytes;
          const bool written = std::equal(at, at + pieceBytes, whole.begin() + p * pieceBytes);
          const bool untouched =
              std::all_of(at, at + pieceBytes, [](uint8_t b) { return b == 0; });
          EXPECT_TRUE(written || untouched) << "piece " << p;
          if (p == badPiece || (writers == 1 && p > badPiece)) {
            EXPECT_TRUE(untouched) << "piece " << p;
          }
        }
        // The pool serves the next batch.
        target.disk.failWritesAt = UINT32_MAX;
        EXPECT_EQ(pool.Write({target.Run(0, 1)}), 1u);
      }
    }
  });
}

// A copy's batches pass through one ordered queue, whose worker hands each batch to the pool:
// every request of a batch reaches the disk before any of the next, so a later batch that
// writes the same sectors wins, as in-place moves need.
TEST(WriterPool, BatchesOfAnOrderedQueueReachTheDiskInTheirOrder) {
  core_test::FinishWithin(kPoolPatience, "ordered batches", [] {
    PoolLimit limit(4);
    Target target;
    WriterPool pool(target.processor);
    struct Batch {
      std::vector<SectorRun> runs;
    };
    // The ordered queue's one worker (not clonable).
    class OrderedWriter final : public JobQueue::Thread {
     public:
      explicit OrderedWriter(WriterPool& pool) : pool_(pool) {}
      void Process(void* job) override { pool_.Write(static_cast<Batch*>(job)->runs); }
      void Discard(void*) override {}

     private:
      WriterPool& pool_;
    };
    constexpr uint32_t kBatches = 6;
    std::vector<Batch> batches(kBatches);
    for (uint32_t b = 0; b < kBatches; ++b) {
      // Each batch writes the same two pieces' worth of sectors with source data shifted by its
      // number, and one sector of its own at the top.
      batches[b].runs = Shifted(target, {target.Run(0, 2 * kPieceSectors)}, b);
      batches[b].runs.push_back(target.Run(kSectors - 1 - b, 1));
    }
    {
      JobQueue ordered(std::make_unique<OrderedWriter>(pool), 2);
      for (Batch& batch : batches) ordered.Submit(&batch);
      ordered.Finish(true);
    }
    // The last batch's data holds the shared sectors.
    std::vector<uint8_t> expected = target.Expected(batches.back().runs);
    for (const Batch& batch : batches) {
      const SectorRun& own = batch.runs.back();
      std::memcpy(expected.data() + size_t{own.sector} * 512, own.data, 512);
    }
    EXPECT_TRUE(target.disk.bytes == expected);
    // The record: the batch of each request never goes down.
    uint32_t batchOfLast = 0;
    std::map<uint32_t, uint32_t> requestsPerBatch;
    for (const auto& request : target.disk.requests) {
      uint32_t batch = 0;
      if (request.first >= kSectors - kBatches) {
        batch = kSectors - 1 - request.first;
      } else {
        uint32_t number = 0;
        std::memcpy(&number, request.buffer, 4);  // the source sector it came from
        batch = number - request.first;
      }
      EXPECT_GE(batch, batchOfLast) << "request at " << request.first;
      batchOfLast = std::max(batchOfLast, batch);
      ++requestsPerBatch[batch];
    }
    EXPECT_EQ(requestsPerBatch.size(), kBatches);
  });
}

}  // namespace VELMORA_TEST_FILE
