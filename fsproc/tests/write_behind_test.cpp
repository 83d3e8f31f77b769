#include "fsproc/generic/write_behind.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/tests/watchdog.h"
#include "fsproc/tests/recording_disk.h"
#include "fsproc/tests/thrown_message.h"

namespace VELMORA_TEST_FILE {

namespace {

using fsproc_test::AlignedBuffer;
using fsproc_test::FrameProcessor;
using fsproc_test::ProgressLog;
using fsproc_test::RecordingDisk;
using fsproc_test::ThrownMessage;
using fsproc_test::ThrownMessageText;
using resizer::BlockWriter;
using resizer::CancelFlag;
using resizer::SectorWriter;
using Runs = std::vector<std::pair<uint32_t, uint32_t>>;  // (first sector, count)
using Progress = std::vector<std::pair<uint32_t, uint32_t>>;

// A target of 128 sectors on its own disk.
struct Target {
  explicit Target(uint32_t sectorSize = 512, const CancelFlag* cancel = nullptr)
      : disk(128, sectorSize) {
    processor.SetPlacement(&disk, 0, 0, 128, cancel, ProgressLog::Record, nullptr);
  }
  Runs Writes() const {
    Runs runs;
    for (const auto& r : disk.requests) runs.emplace_back(r.first, r.count);
    return runs;
  }
  // Every request came from one thread other than the caller's.
  bool WrittenByOneWorker() const {
    for (const auto& r : disk.requests) {
      if (r.thread != disk.requests[0].thread) return false;
    }
    return !disk.requests.empty() && disk.requests[0].thread != std::this_thread::get_id();
  }
  RecordingDisk disk;
  FrameProcessor processor;
};

TEST(SectorWriter, PartsReachAnotherDeviceInSubmitOrderThroughOneWorker) {
  core_test::FinishWithin("sector write-behind", [] {
    Target target;
    target.processor.sectorsToCopy = 14;
    ProgressLog::Clear();
    AlignedBuffer buffer(10 * 512);
    SectorWriter writer;
    writer.SetUp(buffer.get(), 10, 512, target.processor, false);

    std::vector<uint32_t> capacities;
    std::vector<long> offsets;
    uint32_t next = 0;
    for (int part = 0; part < 6; ++part) {  // wraps round to the first two parts again
      const uint32_t count = writer.PartCapacity();
      capacities.push_back(count);
      offsets.push_back(static_cast<uint8_t*>(writer.PartBuffer()) - buffer.get());
      std::memset(writer.PartBuffer(), 0x20 + part, count * 512);
      writer.Submit(next, count);
      next += count;
    }
    writer.Flush();

    // Part i takes what is left divided by the parts still to come.
    EXPECT_EQ(capacities, (std::vector<uint32_t>{2, 2, 3, 3, 2, 2}));
    EXPECT_EQ(offsets, (std::vector<long>{0, 1024, 2048, 3584, 0, 1024}));
    EXPECT_EQ(target.Writes(), (Runs{{0, 2}, {2, 2}, {4, 3}, {7, 3}, {10, 2}, {12, 2}}));
    EXPECT_TRUE(target.WrittenByOneWorker());
    EXPECT_EQ(ProgressLog::Calls(),
              (Progress{{2, 14}, {4, 14}, {7, 14}, {10, 14}, {12, 14}, {14, 14}}));
    const uint8_t expected[] = {0x20, 0x21, 0x22, 0x23, 0x24, 0x25};
    const uint32_t firsts[] = {0, 2, 4, 7, 10, 12};
    for (int part = 0; part < 6; ++part) {
      EXPECT_EQ(target.disk.Sector(firsts[part])[0], expected[part]) << "part " << part;
    }
  });
}

TEST(SectorWriter, OnOneDeviceWritesAtOnceOnTheCallingThread) {
  Target target;
  AlignedBuffer buffer(10 * 512);
  SectorWriter writer;
  writer.SetUp(buffer.get(), 10, 512, target.processor, true);
  EXPECT_EQ(writer.PartCapacity(), 10u);
  ProgressLog::Clear();
  for (uint32_t first : {0u, 10u}) {
    writer.Submit(first, 10);
    ASSERT_EQ(target.disk.requests.size(), first / 10 + 1);  // written before Submit returned
    EXPECT_EQ(target.disk.requests.back().thread, std::this_thread::get_id());
    EXPECT_EQ(writer.PartBuffer(), buffer.get());
  }
  writer.Flush();
  EXPECT_EQ(ProgressLog::Calls(), (Progress{{10, 0}, {20, 0}}));
}

// The worker's write is cancelled after its transfer; the copying thread learns of it at a later
// Submit (once the failure is stored, at the latest when the ring is full) and again at Flush.
TEST(SectorWriter, AFailureInTheWorkerReachesSubmitAndFlush) {
  core_test::FinishWithin("cancelled write-behind", [] {
    CancelFlag cancel{1};
    Target target(512, &cancel);
    AlignedBuffer buffer(8 * 512);
    SectorWriter writer;
    writer.SetUp(buffer.get(), 8, 512, target.processor, false);
    std::memset(writer.PartBuffer(), 0x66, 512);
    writer.Submit(0, 1);

    resizer::ErrorText thrown = nullptr;
    for (uint32_t i = 1; i <= 4 && !thrown; ++i) {
      thrown = ThrownMessage([&] { writer.Submit(i, 1); });
    }
    EXPECT_EQ(thrown, resizer::kOperationCanceled);
    EXPECT_EQ(ThrownMessage([&] { writer.Flush(); }), resizer::kOperationCanceled);
    EXPECT_EQ(target.Writes(), (Runs{{0, 1}}));  // nothing after the failed part
    EXPECT_EQ(target.disk.Sector(0)[0], 0x66);
  });
}

// A raw copy into smaller sectors submits more target sectors than the part holds in its own.
TEST(SectorWriter, PartsAreMeasuredInTheBufferSectorSize) {
  Target target(512);
  AlignedBuffer buffer(8 * 2048);
  SectorWriter writer;
  writer.SetUp(buffer.get(), 8, 2048, target.processor, true);
  writer.Submit(0, 32);
  EXPECT_EQ(target.Writes(), (Runs{{0, 32}}));
  EXPECT_EQ(ThrownMessageText([&] { writer.Submit(0, 33); }),
            "\001Internal error: write-behind part overflow");
}

TEST(SectorWriter, EveryPartMustHoldASector) {
  Target target;
  AlignedBuffer buffer(4 * 512);
  SectorWriter writer;
  EXPECT_EQ(ThrownMessageText([&] { writer.SetUp(buffer.get(), 3, 512, target.processor, false); }),
            "\001Internal error: write-behind buffer too small");
  writer.SetUp(buffer.get(), 3, 512, target.processor, true);
  EXPECT_EQ(writer.PartCapacity(), 3u);
}

TEST(BlockWriter, PartCountDependsOnTheSourceDevice) {
  Target target;
  RecordingDisk other(8);
  EXPECT_EQ(BlockWriter::PartCount(target.processor, &target.disk), 1u);
  EXPECT_EQ(BlockWriter::PartCount(target.processor, &other), 4u);
}

// Blocks of two sectors, two list entries per block (the NTFS layout), seven blocks of room.
TEST(BlockWriter, PartsReachAnotherDeviceInSubmitOrderThroughOneWorker) {
  core_test::FinishWithin("block write-behind", [] {
    Target target;
    target.processor.blockSectors = 2;
    target.processor.sectorsToCopy = 16;
    RecordingDisk source(8);
    ProgressLog::Clear();
    std::vector<uint32_t> list(7 * 2);
    AlignedBuffer data(7 * 1024);
    BlockWriter writer;
    writer.SetUp(list.data(), 7, data.get(), target.processor, &source, 2);

    const std::vector<std::vector<uint32_t>> parts = {{4}, {10, 11}, {20, 22}, {30, 31}, {40}};
    std::vector<uint32_t> capacities;
    std::vector<long> listOffsets;
    std::vector<long> dataOffsets;
    for (std::size_t i = 0; i < parts.size(); ++i) {
      capacities.push_back(writer.PartCapacity());
      listOffsets.push_back(writer.PartList() - list.data());
      dataOffsets.push_back(static_cast<uint8_t*>(writer.PartData()) - data.get());
      std::copy(parts[i].begin(), parts[i].end(), writer.PartList());
      std::memset(writer.PartData(), 0x30 + static_cast<int>(i), parts[i].size() * 1024);
      writer.Submit(static_cast<uint32_t>(parts[i].size()));
    }
    writer.Flush();

    EXPECT_EQ(capacities, (std::vector<uint32_t>{1, 2, 2, 2, 1}));
    EXPECT_EQ(listOffsets, (std::vector<long>{0, 2, 6, 10, 0}));
    EXPECT_EQ(dataOffsets, (std::vector<long>{0, 1024, 3072, 5120, 0}));
    EXPECT_EQ(target.Writes(), (Runs{{8, 2}, {20, 4}, {40, 2}, {44, 2}, {60, 4}, {80, 2}}));
    EXPECT_TRUE(target.WrittenByOneWorker());
    EXPECT_EQ(ProgressLog::Calls(), (Progress{{2, 16}, {6, 16}, {10, 16}, {14, 16}, {16, 16}}));
    EXPECT_EQ(target.disk.Sector(45)[0], 0x32);
    EXPECT_EQ(target.disk.Sector(80)[0], 0x34);
  });
}

// A processor's own part write (lists of its unit values, not block numbers): between devices
// every part reaches it on one worker, in submit order, in three parts when asked, with the
// writer pool at hand; on the source device it runs at once on the calling thread, without a pool.
TEST(BlockWriter, APartWriteOfTheProcessorGetsThePartsInSubmitOrder) {
  core_test::FinishWithin("processor part write", [] {
    Target target;
    RecordingDisk source(8);
    std::vector<uint32_t> list(9);
    AlignedBuffer data(9 * 512);
    std::vector<std::vector<uint32_t>> seen;
    std::vector<std::thread::id> threads;
    std::vector<bool> pooled;
    BlockWriter writer;
    const auto record = [&](const BlockWriter::Part& part) {
      seen.emplace_back(part.blocks, part.blocks + part.count);
      threads.push_back(std::this_thread::get_id());
      pooled.push_back(writer.Pool() != nullptr);
      // The values are the processor's: here a sector each, written from the part's data.
      for (uint32_t i = 0; i < part.count; ++i)
        target.processor.WriteSectors(part.blocks[i], 1, part.data + i * 512);
    };
    writer.SetUp(list.data(), 9, data.get(), target.processor, &source, record, 3);
    std::vector<long> listOffsets;
    for (uint32_t i = 0; i < 5; ++i) {  // wraps round to the first two parts again
      EXPECT_EQ(writer.PartCapacity(), 3u);
      listOffsets.push_back(writer.PartList() - list.data());
      writer.PartList()[0] = 100 + i;
      writer.PartList()[1] = 50 + i;
      std::memset(writer.PartData(), 0x40 + static_cast<int>(i), 2 * 512);
      writer.Submit(2);
    }
    writer.Flush();
    EXPECT_EQ(listOffsets, (std::vector<long>{0, 3, 6, 0, 3}));
    EXPECT_EQ(seen, (std::vector<std::vector<uint32_t>>{
                        {100, 50}, {101, 51}, {102, 52}, {103, 53}, {104, 54}}));
    EXPECT_TRUE(target.WrittenByOneWorker());
    EXPECT_EQ(std::count(pooled.begin(), pooled.end(), true), 5);
    EXPECT_EQ(target.disk.Sector(104)[0], 0x44);
    EXPECT_EQ(target.disk.Sector(52)[0], 0x42);

    seen.clear();
    threads.clear();
    pooled.clear();
    writer.SetUp(list.data(), 9, data.get(), target.processor, &target.disk, record, 3);
    EXPECT_EQ(writer.PartCapacity(), 9u);
    writer.PartList()[0] = 7;
    writer.Submit(1);
    EXPECT_EQ(seen, (std::vector<std::vector<uint32_t>>{{7}}));  // before Submit returned
    EXPECT_EQ(threads, (std::vector<std::thread::id>{std::this_thread::get_id()}));
    EXPECT_EQ(pooled, (std::vector<bool>{false}));
    writer.Flush();
    EXPECT_EQ(ThrownMessageText([&] {
                writer.SetUp(list.data(), 9, data.get(), target.processor, &source, record, 2);
              }),
              "\001Internal error: write-behind part count");
  });
}

TEST(BlockWriter, OnTheSourceDeviceWritesAtOnceOnTheCallingThread) {
  Target target;
  std::vector<uint32_t> list(6);
  AlignedBuffer data(6 * 512);
  BlockWriter writer;
  writer.SetUp(list.data(), 6, data.get(), target.processor, &target.disk);
  EXPECT_EQ(writer.PartCapacity(), 6u);
  writer.PartList()[0] = 3;
  writer.PartList()[1] = 9;
  writer.Submit(2);
  EXPECT_EQ(target.Writes(), (Runs{{3, 1}, {9, 1}}));
  EXPECT_EQ(target.disk.requests[0].thread, std::this_thread::get_id());
  EXPECT_EQ(writer.PartList(), list.data());
  EXPECT_EQ(ThrownMessageText([&] { writer.Submit(7); }),
            "\001Internal error: write-behind part overflow");
  writer.Flush();
}

TEST(BlockWriter, AWriteErrorInTheWorkerReachesFlush) {
  core_test::FinishWithin("failing block write-behind", [] {
    Target target;
    target.disk.refuse = true;
    RecordingDisk source(8);
    std::vector<uint32_t> list(8);
    AlignedBuffer data(8 * 512);
    BlockWriter writer;
    writer.SetUp(list.data(), 8, data.get(), target.processor, &source);
    writer.PartList()[0] = 1;
    writer.Submit(1);
    EXPECT_EQ(ThrownMessage([&] { writer.Flush(); }), resizer::kWriteError);
  });
}

// Releasing a writer with parts still queued stops its worker without waiting for them.
TEST(BlockWriter, ReleaseStopsTheWorker) {
  core_test::FinishWithin("released block write-behind", [] {
    Target target;
    RecordingDisk source(8);
    std::vector<uint32_t> list(8);
    AlignedBuffer data(8 * 512);
    {
      BlockWriter writer;
      writer.SetUp(list.data(), 8, data.get(), target.processor, &source);
      for (uint32_t i = 0; i < 3; ++i) {
        writer.PartList()[0] = i;
        writer.Submit(1);
      }
    }  // the destructor releases
    EXPECT_LE(target.disk.requests.size(), 3u);
  });
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
