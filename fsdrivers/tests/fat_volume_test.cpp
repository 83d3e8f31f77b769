// The FAT volume: boot-sector checks, sizes and free counts against fsck.fat, the FSInfo sector,
// allocation to the last cluster, the mirrored flush and the first-write probe.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/byte_order.h"
#include "core/scoped_mutex.h"
#include "files/file_error.h"
#include "disk/simpledisk.h"
#include "fsdrivers/fat/fat_driver.h"
#include "fsdrivers/tests/fat_image.h"

namespace VELMORA_TEST_FILE {

namespace {

using vtest::FatImage;

struct FsckCounts {
  uint32_t clusters = 0;
  uint32_t used = 0;
};

FsckCounts CountsOf(const std::string& report) {
  // The summary line: "<image>: <n> files, <used>/<total> clusters".
  FsckCounts counts;
  const size_t end = report.rfind(" clusters");
  const size_t slash = report.rfind('/', end);
  const size_t start = report.rfind(' ', slash);
  if (end == std::string::npos || slash == std::string::npos || start == std::string::npos) {
    ADD_FAILURE() << "no cluster summary in " << report;
    return counts;
  }
  counts.used = uint32_t(std::stoul(report.substr(start + 1, slash - start - 1)));
  counts.clusters = uint32_t(std::stoul(report.substr(slash + 1, end - slash - 1)));
  return counts;
}

class FatVolume : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!vtest::HaveFatTools()) GTEST_SKIP() << "dosfstools or mtools missing";
  }
};

struct Layout {
  const char* name;
  std::vector<std::string> args;
  uint32_t kib;
  uint32_t sector_size;
  FATDriver::Kind kind;
};

TEST_F(FatVolume, SizesAndFreeCountsMatchFsck) {
  const Layout layouts[] = {
      {"FAT12 512", {"-F", "12", "-s", "1"}, 1440, 512, FATDriver::Kind::kFat12},
      {"FAT12 4096 one FAT",
       {"-F", "12", "-s", "2", "-f", "1"},
       8000,
       4096,
       FATDriver::Kind::kFat12},
      {"FAT16 2048", {"-F", "16", "-s", "4"}, 40000, 2048, FATDriver::Kind::kFat16},
      {"FAT16 512 64", {"-F", "16", "-s", "64"}, 200000, 512, FATDriver::Kind::kFat16},
      {"FAT32 512", {"-F", "32", "-s", "1"}, 40000, 512, FATDriver::Kind::kFat32},
      {"FAT32 4096", {"-F", "32", "-s", "8"}, 300000, 4096, FATDriver::Kind::kFat32},
  };
  for (const Layout& layout : layouts) {
    SCOPED_TRACE(layout.name);
    FatImage image(layout.args, layout.kib, layout.sector_size);
    FsckCounts fsck = CountsOf(image.Fsck());
    auto driver = image.Mount();
    ASSERT_NE(driver, nullptr);
    EXPECT_EQ(driver->kind, layout.kind);
    EXPECT_EQ(driver->cluster_count, fsck.clusters);
    uint64_t total = 0, free = 0, available = 0;
    driver->GetSizes(total, free, available);
    EXPECT_EQ(free, uint64_t{fsck.clusters - fsck.used} * driver->ClusterBytes());
    EXPECT_EQ(available, free);
    EXPECT_EQ(total, (uint64_t{driver->sectors_per_cluster} * driver->cluster_count +
                      driver->first_data_sector) *
                         layout.sector_size);
  }
}

// Boot-sector damage that must make the driver refuse the volume.
TEST_F(FatVolume, RefusesBootSectorsItCannotMount) {
  struct Damage {
    const char* name;
    std::vector<std::string> args;
    uint32_t offset;
    std::vector<uint8_t> bytes;
  };
  const std::vector<std::string> fat16{"-F", "16", "-s", "4"};
  const std::vector<std::string> fat32{"-F", "32", "-s", "1"};
  const Damage damages[] = {
      {"3 sectors per cluster", fat16, 0x0D, {3}},
      {"no reserved sectors", fat16, 0x0E, {0, 0}},
      {"no FAT", fat16, 0x10, {0}},
      {"128 FATs", fat16, 0x10, {128}},
      {"FAT32 version 1", fat32, 0x2A, {1, 0}},
      {"no signature", fat16, 510, {0x55, 0x55}},
      {"no jump", fat16, 0, {0x90}},
      {"root entries not whole sectors", fat16, 0x11, {0x01, 0x02}},
      {"FAT32 root cluster 1", fat32, 0x2C, {1, 0, 0, 0}},
      {"FAT32 active FAT 2 of 2", fat32, 0x28, {2, 0}},
  };
  for (const Damage& damage : damages) {
    SCOPED_TRACE(damage.name);
    FatImage image(damage.args, 40000);
    ASSERT_NE(image.Mount(), nullptr);
    image.Close();
    image.WriteBytes(damage.offset, damage.bytes);
    image.Open();
    EXPECT_EQ(image.Mount(), nullptr);
  }
}

// A volume device with 256-byte sectors: no FAT volume can be on it.
TEST_F(FatVolume, RefusesSectorsBelow512Bytes) {
  FatImage image({"-F", "12"}, 1440);
  struct SmallSectors : volume_device {
    bool transfer_sectors(int32_t, uint32_t, void* buffer, uint32_t count,
                          uint32_t& done) override {
      std::memset(buffer, 0, count * 256);
      done = count;
      return true;
    }
    uint32_t volume_sector_size() override { return 256; }
    uint32_t volume_sector_count() override { return 5760; }
  } small;
  auto boot = image.ReadBytes(0, 512);
  EXPECT_EQ(FATDriver::Probe(&small, 0, 5760, boot.data()), nullptr);
}

// Clamping the cluster count to what the FAT describes.
TEST_F(FatVolume, ClampsToTheFatAndRefusesAClampAcrossTheFat12Limit) {
  {
    SCOPED_TRACE("FAT32 with a FAT shorter than its clusters");
    FatImage image({"-F", "32", "-s", "1"}, 40000);
    auto fat_sectors = image.ReadBytes(0x24, 4);
    const uint32_t fat_size = Processor::LoadLe<uint32_t>(fat_sectors.data());
    image.Close();
    // More sectors behind the same FAT: the volume grows past what the FAT describes.
    image.WriteBytes(uint64_t{40000} * 1024 + 8 * 1024 * 1024 - 1, {0});
    std::vector<uint8_t> total(4);
    Processor::StoreLe<uint32_t>(total.data(), 40000 * 2 + 16384);
    image.WriteBytes(0x20, total);
    image.Open();
    auto driver = image.Mount();
    ASSERT_NE(driver, nullptr);
    EXPECT_EQ(driver->cluster_count, fat_size * 128 - 2);
  }
  {
    SCOPED_TRACE("FAT16 whose clamp falls to 4,085 clusters or fewer");
    FatImage image({"-F", "16", "-s", "1"}, 4200);
    auto mounted = image.Mount();
    ASSERT_NE(mounted, nullptr);
    ASSERT_GT(mounted->cluster_count, 4085u);
    mounted.reset();
    image.Close();
    // One FAT sector describes 254 clusters: far below the limit.
    image.WriteBytes(0x16, {1, 0});
    image.Open();
    EXPECT_EQ(image.Mount(), nullptr);
  }
}

// Exactly 4,085 clusters: FAT16 as other systems read it (fsck.fat agrees), unless the FAT is too
// small for 16-bit entries or the boot sector names the volume FAT12, as the FAT processor decides.
TEST_F(FatVolume, DecidesTheFat12Boundary) {
  struct Case {
    const char* name;
    const char* type_text;
    FATDriver::Kind kind;
  };
  const Case cases[] = {
      {"named FAT16", "FAT16   ", FATDriver::Kind::kFat16},
      {"named FAT12", "FAT12   ", FATDriver::Kind::kFat12},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    FatImage image({"-F", "16", "-s", "1"}, 4200);
    uint32_t data_start = 0;
    {
      auto driver = image.Mount();
      ASSERT_NE(driver, nullptr);
      data_start = driver->first_data_sector;
    }
    image.Close();
    std::vector<uint8_t> total(2);
    Processor::StoreLe<uint16_t>(total.data(), uint16_t(data_start + 4085));
    image.WriteBytes(0x13, total);
    image.WriteBytes(0x36, std::vector<uint8_t>(test.type_text, test.type_text + 8));
    image.Open();
    auto driver = image.Mount();
    ASSERT_NE(driver, nullptr);
    EXPECT_EQ(driver->cluster_count, 4085u);
    EXPECT_EQ(driver->kind, test.kind);
    if (test.kind == FATDriver::Kind::kFat16) {
      driver.reset();
      image.Close();
      EXPECT_NE(image.Fsck().find("16 bit entries"), std::string::npos);
    }
  }
}

TEST_F(FatVolume, ScansAnInvalidFsInfoCountAndStoresItAtUnmount) {
  FatImage image({"-F", "32", "-s", "1"}, 40000);
  FsckCounts fsck = CountsOf(image.Fsck());
  image.Close();
  image.WriteBytes(512 + 488, {0xFF, 0xFF, 0xFF, 0xFF});
  image.Open();
  {
    auto driver = image.Mount();
    ASSERT_NE(driver, nullptr);
    EXPECT_EQ(driver->GetFreeClusterCount(), fsck.clusters - fsck.used);
  }
  image.Close();
  auto stored = image.ReadBytes(512 + 488, 4);
  EXPECT_EQ(Processor::LoadLe<uint32_t>(stored.data()), fsck.clusters - fsck.used);
  image.Fsck();
}

TEST_F(FatVolume, GoesWithoutAnFsInfoSectorItCannotUse) {
  for (uint16_t field : {uint16_t{0}, uint16_t{32}, uint16_t{40}}) {
    SCOPED_TRACE(field);
    FatImage image({"-F", "32", "-s", "1", "-R", "32"}, 40000);
    FsckCounts fsck = CountsOf(image.Fsck());
    image.Close();
    std::vector<uint8_t> bytes(2);
    Processor::StoreLe<uint16_t>(bytes.data(), field);
    image.WriteBytes(0x30, bytes);
    image.Open();
    auto driver = image.Mount();
    ASSERT_NE(driver, nullptr);
    EXPECT_EQ(driver->fsinfo_sector, 0u);
    EXPECT_EQ(driver->GetFreeClusterCount(), fsck.clusters - fsck.used);
  }
}

TEST_F(FatVolume, AllocatesEveryClusterThenReportsAFullVolumeAndFreesChains) {
  const Layout layouts[] = {
      {"FAT12", {"-F", "12", "-s", "8"}, 4000, 512, FATDriver::Kind::kFat12},
      {"FAT16", {"-F", "16", "-s", "1"}, 4000, 512, FATDriver::Kind::kFat16},
      {"FAT32", {"-F", "32", "-s", "1"}, 40000, 512, FATDriver::Kind::kFat32},
  };
  for (const Layout& layout : layouts) {
    SCOPED_TRACE(layout.name);
    FatImage image(layout.args, layout.kib);
    auto driver = image.Mount();
    ASSERT_NE(driver, nullptr);
    const uint32_t free = driver->GetFreeClusterCount();
    // One chain of every free cluster, linked as allocated.
    uint32_t first = driver->AllocateCluster();
    uint32_t last = first;
    for (uint32_t i = 1; i < free; ++i) {
      uint32_t cluster = driver->AllocateCluster();
      driver->SetEntry(last, cluster);
      last = cluster;
    }
    EXPECT_EQ(driver->GetFreeClusterCount(), 0u);
    EXPECT_THROW(driver->AllocateCluster(), file_error);
    EXPECT_EQ(driver->CountChain(first), free);
    driver->FreeChain(first);
    EXPECT_EQ(driver->GetFreeClusterCount(), free);
    // The search wraps to the clusters freed behind the cursor.
    const uint32_t again = driver->AllocateCluster();
    EXPECT_TRUE(driver->IsValidCluster(again));
    driver->FreeChain(again);
    driver.reset();
    image.Close();
    FsckCounts after = CountsOf(image.Fsck());
    EXPECT_EQ(after.clusters - after.used, free);
  }
}

TEST_F(FatVolume, ChainsThatLoopRaise13) {
  FatImage image({"-F", "16", "-s", "4"}, 40000);
  auto driver = image.Mount();
  ASSERT_NE(driver, nullptr);
  const uint32_t a = driver->AllocateCluster();
  const uint32_t b = driver->AllocateCluster();
  driver->SetEntry(a, b);
  driver->SetEntry(b, a);
  try {
    driver->CountChain(a);
    ADD_FAILURE() << "a looping chain was counted";
  } catch (file_error code) {
    EXPECT_EQ(code, fe_corrupted);
  }
  EXPECT_THROW(driver->FreeChain(a), file_error);
}

TEST_F(FatVolume, FlushWritesEveryFatCopyUnlessMirroringIsOff) {
  for (bool mirrored : {true, false}) {
    SCOPED_TRACE(mirrored ? "mirrored" : "flags bit 7");
    FatImage image({"-F", "32", "-s", "1"}, 40000);
    if (!mirrored) {
      image.Close();
      image.WriteBytes(0x28, {0x80, 0});
      image.Open();
    }
    uint32_t cluster = 0;
    uint32_t reserved = 0, fat_size = 0;
    {
      auto driver = image.Mount();
      ASSERT_NE(driver, nullptr);
      EXPECT_EQ(driver->mirror, mirrored);
      cluster = driver->AllocateCluster();
      reserved = driver->reserved_sectors;
      fat_size = driver->fat_size;
    }
    image.Close();
    auto entry = [&](uint32_t copy) {
      auto bytes = image.ReadBytes(uint64_t{reserved + copy * fat_size} * 512 + 4 * cluster, 4);
      return Processor::LoadLe<uint32_t>(bytes.data());
    };
    EXPECT_EQ(entry(0), 0x0FFFFFFFu);
    EXPECT_EQ(entry(1), mirrored ? 0x0FFFFFFFu : 0u);
  }
}

TEST_F(FatVolume, FatSectorsThatFollowOnReachEachCopyInOneTransferAndAFailedOneAloneIsMissed) {
  for (bool failing : {false, true}) {
    SCOPED_TRACE(failing ? "a sector of the second copy fails" : "every write succeeds");
    FatImage image({"-F", "16", "-s", "4"}, 40000);
    auto driver = image.Mount();
    ASSERT_NE(driver, nullptr);
    // One chain over four FAT sectors of 256 entries each.
    const uint32_t chain = driver->AllocateCluster();
    for (uint32_t i = 1, last = chain; i < 1000; ++i) {
      const uint32_t cluster = driver->AllocateCluster();
      driver->SetEntry(last, cluster);
      last = cluster;
    }
    const uint32_t first_fat = driver->reserved_sectors;
    const uint32_t second_fat = first_fat + driver->fat_size;
    if (failing) image.disk->FailWrites(second_fat + 2);
    image.disk->ClearCalls();
    {
      ScopedMutex cache(driver->cache_lock);
      if (failing) {
        EXPECT_THROW(driver->Flush(), file_error);
      } else {
        driver->Flush();
      }
    }
    std::vector<vtest::FileDisk::Call> fat_writes;
    for (const vtest::FileDisk::Call& call : image.disk->calls()) {
      if (call.op == kSectorWrite && call.first < second_fat + driver->fat_size) {
        fat_writes.push_back(call);
      }
    }
    ASSERT_GE(fat_writes.size(), 2u);
    EXPECT_EQ(fat_writes[0].first, first_fat);
    EXPECT_GE(fat_writes[0].count, 4u);
    EXPECT_EQ(fat_writes[1].first, second_fat);
    EXPECT_EQ(fat_writes[1].count, fat_writes[0].count);
    if (!failing) {
      EXPECT_EQ(fat_writes.size(), 2u);
      driver->FreeChain(chain);
      driver.reset();
      image.Close();
      image.Fsck();
      continue;
    }
    // Block by block after the failed run: every other sector reached both copies.
    for (uint32_t sector = 0; sector < 4; ++sector) {
      SCOPED_TRACE(sector);
      EXPECT_EQ(image.disk->Peek(second_fat + sector) == image.disk->Peek(first_fat + sector),
                sector != 2);
    }
    EXPECT_TRUE(driver->write_failed);
  }
}

TEST_F(FatVolume, AFailedProbeWriteRaises12AndChangesNothing) {
  FatImage image({"-F", "16", "-s", "4"}, 40000);
  auto original = image.ReadBytes(0, 4 * 1024 * 1024);
  image.Open(true);
  {
    auto driver = image.Mount();
    ASSERT_NE(driver, nullptr);
    try {
      driver->AllocateCluster();
      ADD_FAILURE() << "a read-only volume took a change";
    } catch (file_error code) {
      EXPECT_EQ(code, fe_write_protected);
    }
    EXPECT_FALSE(driver->written);
  }
  image.Close();
  EXPECT_EQ(image.ReadBytes(0, 4 * 1024 * 1024), original);
}

TEST_F(FatVolume, LabelEntryWinsOverTheBootSector) {
  FatImage image({"-F", "16", "-n", "BOOTLBL"}, 20000);
  char16_t label[32];
  {
    auto driver = image.Mount();
    ASSERT_NE(driver, nullptr);
    driver->GetLabel(label, 32);
    EXPECT_EQ(std::u16string(label), u"BOOTLBL");
    driver->GetLabel(label, 5);
    EXPECT_EQ(std::u16string(label), u"BOOT");
  }
  image.Close();
  ASSERT_EQ(image.Mtools({"mlabel", "::Hello"}).exit_code, 0);
  image.Open();
  {
    auto driver = image.Mount();
    driver->GetLabel(label, 32);
    // mlabel keeps the text as typed in the boot sector and upper case in the entry.
    auto shown = image.Mtools({"mlabel", "-s", "::"});
    EXPECT_NE(shown.out.find("abbr=HELLO"), std::string::npos) << shown.out;
    EXPECT_EQ(std::u16string(label), u"HELLO");
  }
  image.Close();
  // A label entry of eleven blanks: no label at all.
  ASSERT_EQ(image.Mtools({"mlabel", "-c", "::"}).exit_code, 0);
  ASSERT_EQ(image.Mtools({"mlabel", "::           "}).exit_code, 0);
  image.Open();
  auto driver = image.Mount();
  driver->GetLabel(label, 32);
  EXPECT_EQ(std::u16string(label), u"");
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
