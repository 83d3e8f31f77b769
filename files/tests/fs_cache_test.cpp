#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/scoped_mutex.h"
#include "files/fs_dir_reference.h"
#include "files/tests/log_capture.h"
#include "files/tests/toy_volume.h"

namespace VELMORA_TEST_FILE {

namespace {

using vtest::ToyVolume;

using BlockRef = FileSystemDriver::BlockRef;

// Blocks of 127 sectors: 63 idle ones fit the budget, the 64th crosses it.
constexpr uint32_t kBlockSectors = 127;
constexpr uint32_t kFitting = 63;

uint32_t Place(uint32_t i) { return 200 + i * 128; }

std::vector<uint8_t> Pattern(uint8_t seed, uint32_t sectors = 1) {
  std::vector<uint8_t> bytes(sectors * 512);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(seed + i * 7);
  return bytes;
}

void Fill(const BlockRef& block, uint8_t seed) {
  auto bytes = Pattern(seed);
  std::memcpy(block.data(), bytes.data(), bytes.size());
  block.MarkDirty();
}

bool Cached(FileSystemDriver* driver, uint32_t first) { return driver->blocks.count(first) != 0; }

bool Dirty(FileSystemDriver* driver, uint32_t first) {
  return Cached(driver, first) && driver->blocks.at(first)->dirty;
}

// The driver without adapters: no use is held on it.
std::unique_ptr<FileSystemDriver> BareDriver(ToyVolume& volume) {
  uint32_t sectors = volume.driver()->sector_count;
  volume.root.reset();
  return std::unique_ptr<FileSystemDriver>(
      OpenFileSystemDriver(volume.volume.get(), 0, sectors, nullptr));
}

TEST(BlockCache, HitsShareOneBlockWhateverTheLengthAsked) {
  ToyVolume volume;
  FileSystemDriver* driver = volume.driver();
  BlockRef first = driver->GetBlock(Place(0), 4, false);
  BlockRef again = driver->GetBlock(Place(0), 9, false);
  EXPECT_EQ(first.data(), again.data());
  EXPECT_EQ(first.block()->sector_count, 4u);
  EXPECT_EQ(first.block()->use_count.load(), 2);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(first.data()) % driver->sector_size, 0u);
  EXPECT_EQ(FileSystemDriver::CachedBytes(), driver->BlockCost(4));

  FileSystemDriver::Block* block = first.block();
  BlockRef other = driver->GetBlock(Place(1), 1, false);
  other.Release();
  first.Release();
  EXPECT_EQ(block->use_count.load(), 1);
  again.Release();
  // Idle and within the budget: kept, now the newest block.
  EXPECT_TRUE(Cached(driver, Place(0)));
  EXPECT_EQ(block->use_count.load(), 0);
  EXPECT_EQ(block->previous->first_sector, Place(1));
  EXPECT_EQ(block->next->next, block->previous);  // the sentinel follows, then the oldest
}

TEST(BlockCache, EvictsTheOldestIdleBlocksWritingDirtyOnesFirst) {
  ToyVolume volume;
  FileSystemDriver* driver = volume.driver();
  BlockRef held = driver->GetBlock(Place(0), kBlockSectors, false);
  for (uint32_t i = 1; i < kFitting; ++i) {
    BlockRef block = driver->GetBlock(Place(i), kBlockSectors, false);
    if (i == 1) Fill(block, 11);
  }
  ASSERT_LE(FileSystemDriver::CachedBytes(), FileSystemDriver::kCacheBudget);

  // Crossing the budget drops the oldest idle block (1, dirty: written first), not the held one.
  BlockRef crossing = driver->GetBlock(Place(kFitting), kBlockSectors, false);
  EXPECT_TRUE(Cached(driver, Place(0)));
  EXPECT_FALSE(Cached(driver, Place(1)));
  EXPECT_TRUE(Cached(driver, Place(2)));
  EXPECT_EQ(volume.Peek(Place(1)), Pattern(11));
  EXPECT_LE(FileSystemDriver::CachedBytes(), FileSystemDriver::kCacheBudget);

  crossing.Release();
  BlockRef next = driver->GetBlock(Place(kFitting + 1), kBlockSectors, false);
  EXPECT_FALSE(Cached(driver, Place(2)));
  EXPECT_TRUE(Cached(driver, Place(3)));
}

TEST(BlockCache, BlocksInUseAreNeverEvictedAndReleasesAboveTheBudgetFreeAtOnce) {
  ToyVolume volume;
  FileSystemDriver* driver = volume.driver();
  std::vector<BlockRef> held;
  for (uint32_t i = 0; i <= kFitting + 1; ++i) {
    held.push_back(driver->GetBlock(Place(i), kBlockSectors, false));
  }
  EXPECT_GT(FileSystemDriver::CachedBytes(), FileSystemDriver::kCacheBudget);
  EXPECT_EQ(driver->blocks.size(), kFitting + 2);

  Fill(held[5], 55);
  held[3].Release();
  EXPECT_FALSE(Cached(driver, Place(3)));
  held[5].Release();
  EXPECT_FALSE(Cached(driver, Place(5)));
  EXPECT_EQ(volume.Peek(Place(5)), Pattern(55));
}

TEST(BlockCache, DiscardDropsOnlyIdleBlocksUnwritten) {
  ToyVolume volume;
  FileSystemDriver* driver = volume.driver();
  BlockRef block = driver->GetBlock(Place(0), 8, false);
  Fill(block, 3);
  driver->DiscardBlock(Place(0));
  EXPECT_TRUE(Cached(driver, Place(0)));
  block.Release();
  driver->DiscardBlock(Place(0));
  EXPECT_FALSE(Cached(driver, Place(0)));
  EXPECT_EQ(FileSystemDriver::CachedBytes(), 0u);
  EXPECT_EQ(volume.Peek(Place(0)), std::vector<uint8_t>(512, 0));
}

TEST(BlockCache, MoveWritesTheDataAtTheNewPlaceOnly) {
  ToyVolume volume;
  FileSystemDriver* driver = volume.driver();
  {
    BlockRef block = driver->GetBlock(Place(0), 8, false);
    std::memcpy(block.data(), Pattern(9).data(), 512);
    driver->MoveBlock(block, Place(1));
  }
  EXPECT_FALSE(Cached(driver, Place(0)));
  EXPECT_TRUE(Dirty(driver, Place(1)));
  dmnt_request flush;
  volume.root->control(&flush);
  EXPECT_EQ(volume.root->last_error, fe_none);
  EXPECT_EQ(volume.Peek(Place(1)), Pattern(9));
  EXPECT_EQ(volume.Peek(Place(0)), std::vector<uint8_t>(512, 0));
}

TEST(BlockCache, AFailedWriteBackKeepsTheBlockDirtyAndReportsIt) {
  ToyVolume volume;
  auto driver = BareDriver(volume);
  {
    BlockRef failing = driver->GetBlock(Place(0), 8, false);
    BlockRef fine = driver->GetBlock(Place(1), 8, false);
    Fill(failing, 1);
    Fill(fine, 2);
  }
  // Fails the whole run and the sector-by-sector retry, then works again.
  volume.disk->FailWrites(ToyVolume::kVolumeStart + Place(0), 2);
  EXPECT_FALSE(driver->FlushIfUnused());
  EXPECT_TRUE(Dirty(driver.get(), Place(0)));
  EXPECT_FALSE(Dirty(driver.get(), Place(1)));
  EXPECT_EQ(volume.Peek(Place(1)), Pattern(2));
  EXPECT_TRUE(driver->FlushIfUnused());
  EXPECT_EQ(volume.Peek(Place(0)), Pattern(1));

  // Through "DMNT" and an eviction: the block that cannot be written stays cached.
  ToyVolume other;
  other.disk->FailWrites(ToyVolume::kVolumeStart + Place(0));
  FileSystemDriver* mounted = other.driver();
  Fill(mounted->GetBlock(Place(0), kBlockSectors, false), 4);
  dmnt_request flush;
  other.root->control(&flush);
  EXPECT_EQ(other.root->last_error, fe_write);
  for (uint32_t i = 1; i <= kFitting + 2; ++i) mounted->GetBlock(Place(i), kBlockSectors, false);
  EXPECT_TRUE(Dirty(mounted, Place(0)));
  EXPECT_FALSE(Cached(mounted, Place(1)));
}

TEST(BlockCache, AdjacentDirtyBlocksLeaveInOneTransferUpToItsLimit) {
  using Call = vtest::FileDisk::Call;
  constexpr uint32_t kStart = ToyVolume::kVolumeStart;
  constexpr uint32_t kLarge = 1000;  // two fit one transfer, three do not
  ToyVolume volume;
  auto driver = BareDriver(volume);
  const uint32_t small[] = {Place(0), Place(0) + 8, Place(0) + 16, Place(1)};
  for (uint32_t i = 0; i < 4; ++i) Fill(driver->GetBlock(small[i], 8, false), uint8_t(i));
  for (uint32_t i = 0; i < 3; ++i) {
    Fill(driver->GetBlock(Place(2) + i * kLarge, kLarge, false), uint8_t(10 + i));
  }
  volume.disk->ClearCalls();
  EXPECT_TRUE(driver->FlushIfUnused());
  const std::vector<Call> expected{{kVolumeWrite, kStart + Place(0), 24},
                                   {kVolumeWrite, kStart + Place(1), 8},
                                   {kVolumeWrite, kStart + Place(2), 2 * kLarge},
                                   {kVolumeWrite, kStart + Place(2) + 2 * kLarge, kLarge}};
  EXPECT_EQ(volume.disk->calls(), expected);
  for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(volume.Peek(small[i]), Pattern(uint8_t(i)));

  // A run that cannot be written whole is written block by block: only the bad block stays dirty.
  for (uint32_t i = 0; i < 3; ++i) Fill(driver->GetBlock(small[i], 8, false), uint8_t(20 + i));
  volume.disk->FailWrites(kStart + small[1]);
  EXPECT_FALSE(driver->FlushIfUnused());
  EXPECT_FALSE(Dirty(driver.get(), small[0]));
  EXPECT_TRUE(Dirty(driver.get(), small[1]));
  EXPECT_FALSE(Dirty(driver.get(), small[2]));
  EXPECT_EQ(volume.Peek(small[0]), Pattern(20));
  EXPECT_EQ(volume.Peek(small[2]), Pattern(22));
}

TEST(BlockCache, AnUnmountLogsTheBlocksItCouldNotWrite) {
  ToyVolume volume;
  volume.disk->FailWrites(ToyVolume::kVolumeStart + Place(0));
  Fill(volume.driver()->GetBlock(Place(0), 8, false), 6);
  Fill(volume.driver()->GetBlock(Place(1), 8, false), 7);
  {
    ftest::LogCapture log;
    volume.root.reset();
    ASSERT_EQ(log.texts().size(), 1u);
    EXPECT_NE(log.texts()[0].find("at sector " + std::to_string(Place(0))), std::string::npos)
        << log.texts()[0];
  }
  EXPECT_EQ(volume.Peek(Place(1)), Pattern(7));
  EXPECT_EQ(FileSystemDriver::CachedBytes(), 0u);
}

TEST(BlockCache, AnUnreadSkipReadBlockIsReadWhenAskedForNormally) {
  ToyVolume volume;
  FileSystemDriver* driver = volume.driver();
  volume.disk->Poke(ToyVolume::kVolumeStart + Place(0), Pattern(77));
  driver->GetBlock(Place(0), 1, true);
  BlockRef block = driver->GetBlock(Place(0), 1, false);
  EXPECT_EQ(std::vector<uint8_t>(block.data(), block.data() + 512), Pattern(77));

  // Once its driver has filled it, it is not read over.
  BlockRef overwritten = driver->GetBlock(Place(1), 1, true);
  Fill(overwritten, 5);
  overwritten.Release();
  BlockRef kept = driver->GetBlock(Place(1), 1, false);
  EXPECT_EQ(std::vector<uint8_t>(kept.data(), kept.data() + 512), Pattern(5));
}

TEST(BlockCache, AFailedReadCachesNothing) {
  ToyVolume volume;
  volume.disk->FailReads(ToyVolume::kVolumeStart + Place(0));
  try {
    volume.driver()->GetBlock(Place(0), 8, false);
    FAIL() << "no error";
  } catch (file_error code) {
    EXPECT_EQ(code, fe_read);
  }
  EXPECT_FALSE(Cached(volume.driver(), Place(0)));
  EXPECT_EQ(FileSystemDriver::CachedBytes(), 0u);
}

TEST(DirectoryObjects, AtMostEightStayAfterResolvingTwentyDirectories) {
  ToyVolume volume;
  for (int i = 0; i < 20; ++i) {
    std::u16string name = u"D" + std::u16string(1, char16_t(u'A' + i));
    volume.root->make_dir(name.c_str(), nullptr);
    ASSERT_EQ(volume.root->last_error, fe_none);
    auto directory = volume.root->open_dir(name.c_str());
    auto entries = directory->iterate();
    EXPECT_EQ(directory->last_error, fe_none);
    EXPECT_EQ(entries->last_error, fe_end_of_data);
  }
  EXPECT_LE(FileSystemDriver::DirectoryObjectCount(), FileSystemDriver::kTrimmedDirectories);
  EXPECT_EQ(FileSystemDriver::DirectoryObjectCount(), volume.driver()->directories.size());
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
