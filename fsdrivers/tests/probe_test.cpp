// The openers on volumes that read and match, read and do not match, and do not read: a sector
// that fails while a family looks at the volume is a read error, never "not recognised".
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/byte_order.h"
#include "files/file_error.h"
#include "fsdrivers/tests/fat_image.h"
#include "fsdrivers/volume_openers.h"
#include "fsproc/tests/ntfs_fixture.h"
#include "testing/disk_volume.h"
#include "testing/file_disk.h"
#include "testing/temp_dir.h"

namespace VELMORA_TEST_FILE {

namespace {

enum Outcome { kMounted, kNotRecognised, kReadError };

const char* NameOf(Outcome outcome) {
  switch (outcome) {
    case kMounted:
      return "mounted";
    case kNotRecognised:
      return "not recognised";
    default:
      return "read error";
  }
}

using Opener = fsdrivers::RootReference (*)(volume_device*, uint32_t, uint32_t);

Outcome Open(Opener opener, vtest::FileDisk& disk) {
  vtest::DiskVolume volume(disk, 0, disk.last_sector + 1);
  try {
    return opener(&volume, 0, volume.volume_sector_count()) ? kMounted : kNotRecognised;
  } catch (file_error code) {
    EXPECT_EQ(code, fe_read);
    return kReadError;
  }
}

constexpr uint32_t kNtfsCluster = 4096;

// The first sector of the NTFS volume's $MFT, from its boot sector.
uint32_t MftSector(vtest::FileDisk& disk) {
  const std::vector<uint8_t> boot = disk.Peek(0);
  return uint32_t(Processor::LoadLe<uint64_t>(boot.data() + 0x30) * (kNtfsCluster / 512));
}

TEST(ProbeTest, AReadErrorIsNotAnUnknownVolume) {
  if (!vtest::HaveFatTools() || !ntfs_test::HaveNtfsTools())
    GTEST_SKIP() << "needs mkfs.fat and mkntfs";
  vtest::FatImage fat({"-F", "16", "-s", "4"}, 40000);
  fat.Close();
  vtest::TempDir dir;
  const std::string ntfs = ntfs_test::MakeNtfsImage(dir, "ntfs.img", 8 << 20, kNtfsCluster);
  ASSERT_FALSE(ntfs.empty());

  enum Image { kFat, kNtfs, kZeros };
  constexpr uint32_t kNoFault = UINT32_MAX;
  constexpr uint32_t kMft = UINT32_MAX - 1;
  struct Case {
    const char* name;
    Image image;
    uint32_t failing_sector;
    Outcome fat, ntfs, probed;
  };
  const Case cases[] = {
      {"FAT", kFat, kNoFault, kMounted, kNotRecognised, kMounted},
      {"FAT, boot sector unreadable", kFat, 0, kReadError, kReadError, kReadError},
      {"NTFS", kNtfs, kNoFault, kNotRecognised, kMounted, kMounted},
      {"NTFS, boot sector unreadable", kNtfs, 0, kReadError, kReadError, kReadError},
      {"NTFS, $MFT unreadable", kNtfs, kMft, kNotRecognised, kReadError, kReadError},
      {"zeros", kZeros, kNoFault, kNotRecognised, kNotRecognised, kNotRecognised},
      {"zeros, sector 1 unreadable", kZeros, 1, kNotRecognised, kNotRecognised, kNotRecognised},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const struct {
      Opener opener;
      Outcome expected;
    } openers[] = {{fsdrivers::OpenFatVolume, c.fat},
                   {fsdrivers::OpenNtfsVolume, c.ntfs},
                   {fsdrivers::OpenProbedVolume, c.probed}};
    for (const auto& [opener, expected] : openers) {
      std::unique_ptr<vtest::FileDisk> disk =
          c.image == kZeros
              ? vtest::FileDisk::InMemory(16384)
              : vtest::FileDisk::OpenImage(c.image == kFat ? fat.path : ntfs, 512, true);
      ASSERT_NE(disk, nullptr);
      if (c.failing_sector != kNoFault)
        disk->FailReads(c.failing_sector == kMft ? MftSector(*disk) : c.failing_sector);
      const Outcome outcome = Open(opener, *disk);
      EXPECT_EQ(outcome, expected) << NameOf(outcome) << " instead of " << NameOf(expected);
    }
  }
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
