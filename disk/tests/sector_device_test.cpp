#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "disk/engine_hooks.h"
#include "disk/read_speed.h"
#include "disk/sector_buffer.h"
#include "disk/stddisk.h"
#include "testing/file_disk.h"
#include "testing/temp_dir.h"

namespace VELMORA_TEST_FILE {

namespace {

using vtest::FileDisk;

constexpr uint32_t kSectors = 16;
constexpr uint32_t kSize = 512;

struct Question {
  int id;
  int op;
  int sector;
  int owner;
  bool operator==(const Question&) const = default;
};

// The I/O-error hook of these tests answers from a script; a question past its end aborts.
std::vector<int> scripted_answers;
std::vector<Question> questions;

int scripted_io_error(int id, int op, int sector, int owner) {
  questions.push_back({id, op, sector, owner});
  if (questions.size() > scripted_answers.size()) return kIoErrorAbort;
  return scripted_answers[questions.size() - 1];
}

std::vector<uint8_t> pattern(uint32_t sector) {
  return std::vector<uint8_t>(kSize, uint8_t(sector + 1));
}

std::vector<uint8_t> sector_of(const std::vector<uint8_t>& buffer, uint32_t index) {
  auto begin = buffer.begin() + std::ptrdiff_t(index) * kSize;
  return {begin, begin + kSize};
}

class SectorDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_hook_ = get_hook_io_error();
    scripted_answers.clear();
    questions.clear();
  }
  void TearDown() override { set_hook_io_error(saved_hook_); }

  // A disk whose sector n is filled with n + 1.
  static std::unique_ptr<FileDisk> patterned_disk() {
    auto disk = FileDisk::InMemory(kSectors);
    for (uint32_t sector = 0; sector < kSectors; ++sector) disk->Poke(sector, pattern(sector));
    return disk;
  }

  static void answer(std::vector<int> answers) {
    scripted_answers = std::move(answers);
    set_hook_io_error(scripted_io_error);
  }

 private:
  IoErrorHook saved_hook_ = nullptr;
};

struct FaultCase {
  const char* name;
  std::vector<uint32_t> bad_sectors;
  uint32_t failures;  // per bad sector, or FileDisk::kAlways
  bool hook_installed;
  std::vector<int> answers;
  bool result;
  uint32_t done;
  std::vector<uint32_t> zeroed;
  size_t questions;
  size_t single_reads_of_3;
  uint64_t skipped;
};

TEST_F(SectorDeviceTest, ReadWithABadSectorUnderEachAnswer) {
  constexpr uint32_t kAlways = FileDisk::kAlways;
  const FaultCase cases[] = {
      // name, bad sectors, failures, hook, answers, result, done, zeroed, questions,
      // single reads of sector 3, skipped
      {"skip", {3}, kAlways, true, {kIoErrorSkip}, true, 8, {3}, 1, 1, 1},
      {"ignore all", {3, 6}, kAlways, true, {kIoErrorIgnoreAll}, true, 8, {3, 6}, 1, 1, 2},
      {"retry twice, then skip",
       {3},
       kAlways,
       true,
       {kIoErrorRetry, kIoErrorRetry, kIoErrorSkip},
       true,
       8,
       {3},
       3,
       3,
       1},
      {"retry recovers", {3}, 2, true, {kIoErrorRetry}, true, 8, {}, 1, 2, 0},
      {"abort", {3}, kAlways, true, {kIoErrorAbort}, false, 3, {}, 1, 1, 0},
      {"no callback", {3}, kAlways, false, {}, false, 3, {}, 0, 1, 0},
  };
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(c.name);
    questions.clear();
    auto disk = patterned_disk();
    for (uint32_t bad : c.bad_sectors) disk->FailReads(bad, c.failures);
    disk->set_scribble_on_failure(true);
    size_t dirty_attempts = 0;
    disk->on_device_op = [&](const FileDisk::Call& call, const void* buffer) {
      auto* bytes = static_cast<const uint8_t*>(buffer);
      if (call.count == 1 && std::any_of(bytes, bytes + kSize, [](uint8_t b) { return b != 0; })) {
        ++dirty_attempts;
      }
    };
    if (c.hook_installed) {
      answer(c.answers);
    } else {
      set_hook_io_error(nullptr);
    }

    std::vector<uint8_t> buffer(8 * kSize, 0xEE);
    uint32_t done = 0;
    EXPECT_EQ(disk->sector_op(kSectorRead, 0, buffer.data(), 8, done), c.result);
    EXPECT_EQ(done, c.done);
    for (uint32_t index = 0; index < done; ++index) {
      bool zeroed = std::count(c.zeroed.begin(), c.zeroed.end(), index) != 0;
      EXPECT_EQ(sector_of(buffer, index), zeroed ? std::vector<uint8_t>(kSize) : pattern(index))
          << "sector " << index;
    }
    EXPECT_EQ(questions.size(), c.questions);
    if (!questions.empty()) {
      EXPECT_EQ(questions[0], (Question{disk->handle, kSectorRead, 3, 0}));
    }
    EXPECT_EQ(
        std::count(disk->calls().begin(), disk->calls().end(), FileDisk::Call{kSectorRead, 3, 1}),
        std::ptrdiff_t(c.single_reads_of_3));
    EXPECT_EQ(disk->skipped_reads(), c.skipped);
    EXPECT_EQ(dirty_attempts, 0u) << "a single-sector read started on a sector that was not zeroed";
  }
}

TEST_F(SectorDeviceTest, SkippedWritesLeaveTheSectorAndAreCounted) {
  auto disk = patterned_disk();
  disk->FailWrites(2);
  answer({kIoErrorSkip});
  std::vector<uint8_t> data(4 * kSize, 0x77);
  uint32_t done = 0;
  EXPECT_TRUE(disk->sector_op(kSectorWrite, 0, data.data(), 4, done));
  EXPECT_EQ(done, 4u);
  EXPECT_EQ(questions, (std::vector<Question>{{disk->handle, kSectorWrite, 2, 0}}));
  EXPECT_EQ(disk->Peek(2), pattern(2));
  EXPECT_EQ(disk->Peek(3), std::vector<uint8_t>(kSize, 0x77));
  EXPECT_EQ(disk->skipped_writes(), 1u);
  EXPECT_EQ(disk->skipped_reads(), 0u);
  disk->clear_skipped();
  EXPECT_EQ(disk->skipped_writes(), 0u);
}

TEST_F(SectorDeviceTest, CancelAndIgnoreAllStayForTheDevicesLife) {
  std::vector<uint8_t> buffer(8 * kSize);
  uint32_t done = 0;

  auto cancelled = patterned_disk();
  cancelled->FailReads(1);
  cancelled->CancelAfter(3);
  answer({kIoErrorSkip});
  EXPECT_FALSE(cancelled->sector_op(kSectorRead, 0, buffer.data(), 8, done));
  EXPECT_EQ(done, 3u);  // 0, skipped 1, 2
  EXPECT_TRUE(cancelled->cancelled);
  cancelled->CancelAfter(std::numeric_limits<uint64_t>::max());
  EXPECT_FALSE(cancelled->sector_op(kSectorRead, 0, buffer.data(), 8, done));
  EXPECT_EQ(done, 0u);
  // Only the fallback is refused: a request the device serves whole still goes through.
  EXPECT_TRUE(cancelled->sector_op(kSectorRead, 4, buffer.data(), 4, done));

  questions.clear();
  auto ignoring = patterned_disk();
  ignoring->FailReads(2);
  ignoring->FailReads(5);
  answer({kIoErrorIgnoreAll});
  EXPECT_TRUE(ignoring->sector_op(kSectorRead, 0, buffer.data(), 4, done));
  EXPECT_TRUE(ignoring->sector_op(kSectorRead, 4, buffer.data(), 4, done));
  EXPECT_EQ(questions.size(), 1u);
  EXPECT_TRUE(ignoring->ignore_errors);
  EXPECT_EQ(ignoring->skipped_reads(), 2u);
}

TEST_F(SectorDeviceTest, RereadSucceedsAndUnknownOpsFailWithoutQuestions) {
  auto disk = patterned_disk();
  answer({kIoErrorSkip});
  uint32_t done = 0;
  EXPECT_TRUE(disk->sector_op(kSectorRereadTable, 0, nullptr, 1, done));
  EXPECT_EQ(disk->reread_requests(), 1u);
  disk->ClearCalls();
  std::vector<uint8_t> buffer(kSize);
  for (int32_t op : {0, 1, 4, 6, -2}) {
    EXPECT_FALSE(disk->sector_op(op, 0, buffer.data(), 1, done)) << op;
  }
  EXPECT_TRUE(disk->calls().empty());
  EXPECT_TRUE(questions.empty());
}

TEST_F(SectorDeviceTest, RelocatedMbrIsReadFromSector1) {
  auto disk = patterned_disk();
  disk->set_mbr_relocated(true);
  std::vector<uint8_t> buffer(3 * kSize);
  uint32_t done = 0;

  EXPECT_TRUE(disk->sector_op(kSectorRead, 0, buffer.data(), 1, done));
  EXPECT_EQ(done, 1u);
  EXPECT_EQ(sector_of(buffer, 0), pattern(1));

  EXPECT_TRUE(disk->sector_op(kSectorRead, 0, buffer.data(), 3, done));
  EXPECT_EQ(done, 3u);
  EXPECT_EQ(sector_of(buffer, 0), pattern(1));
  EXPECT_EQ(sector_of(buffer, 1), pattern(1));
  EXPECT_EQ(sector_of(buffer, 2), pattern(2));
  EXPECT_TRUE(disk->is_mbr_relocated());

  EXPECT_TRUE(disk->sector_op(kSectorRead, 5, buffer.data(), 1, done));
  EXPECT_EQ(sector_of(buffer, 0), pattern(5));

  // An empty request touches nothing, not even the sector it would have moved.
  disk->ClearCalls();
  std::vector<uint8_t> none;
  EXPECT_TRUE(disk->sector_op(kSectorRead, 0, none.data(), 0, done));
  EXPECT_EQ(done, 0u);
  EXPECT_TRUE(disk->calls().empty());
}

TEST_F(SectorDeviceTest, OnlyAWriteOfSector0MarksTheTableWritten) {
  struct Case {
    int32_t op;
    uint32_t first;
    uint8_t written;
  };
  for (const Case& c :
       {Case{kSectorWrite, 0, 1}, Case{kSectorWrite, 1, 0}, Case{kSectorRead, 0, 0}}) {
    auto disk = patterned_disk();
    std::vector<uint8_t> buffer(kSize);
    uint32_t done = 0;
    EXPECT_TRUE(disk->sector_op(c.op, c.first, buffer.data(), 1, done));
    EXPECT_EQ(disk->table_written, c.written) << "op " << c.op << " at " << c.first;
  }
}

TEST(SharedSectorBuffer, RefusesBadSizesAndOnlyGrows) {
  stddisk disk;
  ASSERT_EQ(disk.sector_size, 512u);
  ASSERT_GE(sector_buffer_size(), 512u);
  for (uint32_t bad : {0u, 768u, 4095u}) {
    EXPECT_FALSE(set_sector_size(disk, bad)) << bad;
    EXPECT_EQ(disk.sector_size, 512u);
  }
  EXPECT_TRUE(set_sector_size(disk, 4096));
  EXPECT_EQ(disk.sector_size, 4096u);
  ASSERT_GE(sector_buffer_size(), 4096u);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(sector_buffer()) % 4096, 0u);
  std::fill_n(sector_buffer(), 4096, uint8_t(0x5A));  // the whole sector is usable

  uint8_t* grown = sector_buffer();
  EXPECT_TRUE(set_sector_size(disk, 512));
  EXPECT_EQ(sector_buffer(), grown);
  EXPECT_GE(sector_buffer_size(), 4096u);
}

TEST(DiskHandles, TheLatestHandleIsGivenOutAgain) {
  auto first = std::make_unique<stddisk>();
  auto second = std::make_unique<stddisk>();
  auto third = std::make_unique<stddisk>();
  int32_t base = first->handle;
  EXPECT_EQ(second->handle, base + 1);
  EXPECT_EQ(third->handle, base + 2);
  third.reset();
  auto replacement = std::make_unique<stddisk>();
  EXPECT_EQ(replacement->handle, base + 2);
  second.reset();  // not the latest: its handle is never given out again
  EXPECT_EQ(std::make_unique<stddisk>()->handle, base + 3);
}

uint32_t fake_now_ms = 0;
uint32_t fake_clock() { return fake_now_ms; }

TEST(ReadSpeed, FoldsOnlyWindowsLongAndLargeEnough) {
  struct Case {
    uint32_t elapsed_ms;
    uint32_t sectors;
    bool last;
    bool folded;
    uint8_t measuring_after;
  };
  const Case cases[] = {
      {500, 200, false, false, 1}, {549, 200, false, false, 1}, {600, 80, false, false, 1},
      {600, 99, true, false, 0},   {550, 100, false, true, 1},  {600, 200, true, true, 0},
  };
  set_speed_clock(fake_clock);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.elapsed_ms << " ms, " << c.sectors << " sectors");
    auto disk = FileDisk::InMemory(256);
    fake_now_ms = 0xFFFFFF00;  // the window may span the wrap of the 32-bit clock
    speed_start(*disk);
    std::vector<uint8_t> buffer(size_t(c.sectors) * kSize);
    uint32_t done = 0;
    ASSERT_TRUE(disk->sector_op(kSectorRead, 0, buffer.data(), c.sectors, done));
    fake_now_ms += c.elapsed_ms;
    EXPECT_EQ(speed_update(*disk, c.last), c.folded);
    EXPECT_EQ(disk->measuring, c.measuring_after);
    if (c.folded) {
      EXPECT_EQ(disk->sampled_ms, c.elapsed_ms);
      EXPECT_EQ(disk->speed, uint64_t(c.sectors) * kSize * 1000 / c.elapsed_ms);
    } else {
      EXPECT_EQ(disk->sampled_sectors, 0u);
      EXPECT_EQ(disk->sampled_ms, 0u);
      EXPECT_EQ(disk->speed, 1000u);
    }
  }
  auto idle = FileDisk::InMemory(1);
  EXPECT_TRUE(speed_update(*idle, true));  // no window open
  set_speed_clock(nullptr);
}

TEST(FileDiskImage, EmulatesSectorSizesOverOneImage) {
  vtest::TempDir dir;
  std::string image_bytes(8192, '\0');
  for (size_t i = 0; i < image_bytes.size(); ++i) image_bytes[i] = char(i / 512);
  vtest::WriteFileBytes(dir / "disk.img", image_bytes);

  for (uint32_t size : {512u, 2048u, 4096u}) {
    auto disk = FileDisk::OpenImage(dir / "disk.img", size);
    ASSERT_TRUE(disk) << size;
    EXPECT_EQ(disk->sector_size, size);
    EXPECT_EQ(disk->last_sector, 8192 / size - 1);
    std::vector<uint8_t> buffer(size);
    uint32_t done = 0;
    ASSERT_TRUE(disk->sector_op(kSectorRead, 1, buffer.data(), 1, done));
    EXPECT_EQ(buffer.front(), uint8_t(size / 512));
    EXPECT_FALSE(disk->device_op(kSectorRead, disk->last_sector, buffer.data(), 2, done));
  }

  auto writer = FileDisk::OpenImage(dir / "disk.img", 4096);
  std::vector<uint8_t> ones(4096, 1);
  uint32_t done = 0;
  ASSERT_TRUE(writer->sector_op(kSectorWrite, 1, ones.data(), 1, done));
  EXPECT_EQ(vtest::ReadFileBytes(dir / "disk.img").substr(4096), std::string(4096, '\1'));

  EXPECT_FALSE(FileDisk::OpenImage(dir / "missing.img"));
  EXPECT_FALSE(FileDisk::OpenImage(dir / "disk.img", 768));
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
