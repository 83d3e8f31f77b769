// Loading FAT volumes: volumes made by mkfs.fat and filled by mtools load with the counts the
// tools report, and hand-damaged ones give the load's errors and irregularity flags.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/byte_order.h"
#include "disk/snapshot_volume.h"
#include "fsproc/fat/fat_processor.h"
#include "fsproc/generic/bitmap.h"
#include "fsproc/tests/fat_fixture.h"
#include "fsproc/tests/thrown_message.h"
#include "testing/checker.h"
#include "testing/snapshot_double.h"
#include "testing/temp_dir.h"

namespace {

using fat_test::FatImage;
using fat_test::FatImageLayout;
using fsproc_test::ThrownMessage;
using resizer::ErrorText;
using resizer::FATProcessor;

constexpr uint32_t kFull = 0;
constexpr uint32_t kQuick = 1;
constexpr uint32_t kLeaveOutSwap = 2;

#define REQUIRE_FAT_TOOLS() \
  if (!fat_test::HaveFatTools()) GTEST_SKIP() << "mkfs.fat or mtools is not installed"

// A processor loaded from an image, with the disk it reads.
struct Loaded {
  std::unique_ptr<vtest::FileDisk> disk;
  std::unique_ptr<FATProcessor> volume;
  ErrorText error = nullptr;

  uint32_t UsedClusters() const { return volume->blockCount - volume->freeBlocks; }
  uint32_t Rank(uint32_t diskCluster) const { return volume->RankOf(diskCluster - 2); }
};

Loaded Load(const FatImage& image, uint32_t mode = kFull) {
  Loaded loaded;
  loaded.disk = fat_test::OpenDisk(image, true);
  loaded.volume = fat_test::OpenFat(*loaded.disk, image);
  loaded.error = ThrownMessage([&] { loaded.volume->ReadControlStructures(mode, nullptr); });
  return loaded;
}

uint32_t UsedInBitmap(FATProcessor& volume) {
  resizer::Bitmap used;
  volume.GetBitmap(used);
  return resizer::Bitmap::CountSetBits(used.Words(), 0, used.Size());
}

// What fsck.fat -v -n counts as used clusters ("N files, U/T clusters").
uint32_t FsckUsedClusters(const FatImage& image) {
  const vtest::CheckerResult result = vtest::RunChecker({"fsck.fat", "-v", "-n", image.path});
  const size_t slash = result.out.rfind('/', result.out.rfind(" clusters"));
  const size_t start = result.out.find_last_not_of("0123456789", slash - 1) + 1;
  if (slash == std::string::npos || start >= slash) {
    ADD_FAILURE() << "fsck.fat printed no cluster count: " << result.out << result.err;
    return 0;
  }
  return static_cast<uint32_t>(std::stoul(result.out.substr(start, slash - start)));
}

// fsck.fat takes one or two FATs only; with more, the first copy's non-zero entries count.
uint32_t CheckedUsedClusters(const FatImage& image) {
  if (image.fatCount <= 2) return FsckUsedClusters(image);
  const std::vector<uint8_t> fat = fat_test::ReadImageBytes(
      image, image.SectorOffset(image.reservedSectors), image.sectorsPerFAT * 512);
  uint32_t used = 0;
  for (uint32_t cluster = 2; cluster < image.clusterCount + 2; ++cluster) {
    uint32_t value = 0;
    if (image.fatBits == 12) {
      const uint16_t pair = Processor::LoadLe<uint16_t>(&fat.at(cluster * 3 / 2));
      value = cluster % 2 == 0 ? pair & 0xFFF : pair >> 4;
    } else if (image.fatBits == 16) {
      value = Processor::LoadLe<uint16_t>(&fat.at(cluster * 2));
    } else {
      value = Processor::LoadLe<uint32_t>(&fat.at(cluster * 4)) & 0x0FFFFFFF;
    }
    used += value != 0;
  }
  return used;
}

// The 11-byte name as a directory entry holds it.
std::vector<uint8_t> Name11(const std::string& name) {
  std::vector<uint8_t> bytes(11, ' ');
  std::copy(name.begin(), name.begin() + std::min<size_t>(name.size(), 11), bytes.begin());
  return bytes;
}

// Byte offset in the image of the entry named name11 in a directory ("" for the root); only the
// first cluster of a directory is searched, as the fixtures' directories are small.
uint64_t EntryOffset(const FatImage& image, const std::string& directory,
                     const std::string& name11) {
  uint32_t first = image.firstDataSector - image.rootEntries / 16;
  uint32_t sectors = image.rootEntries / 16;
  if (!directory.empty() || image.fatBits == 32) {
    const uint32_t cluster =
        directory.empty() ? image.rootCluster : fat_test::ClusterChain(image, directory).at(0);
    first = image.ClusterSector(cluster);
    sectors = image.sectorsPerCluster;
  }
  const std::vector<uint8_t> bytes =
      fat_test::ReadImageBytes(image, image.SectorOffset(first), sectors * 512);
  const std::vector<uint8_t> name = Name11(name11);
  for (size_t at = 0; at + 32 <= bytes.size(); at += 32) {
    if (std::equal(name.begin(), name.end(), bytes.begin() + at) && bytes[at + 11] != 0x0F) {
      return image.SectorOffset(first) + at;
    }
  }
  ADD_FAILURE() << "no entry " << name11 << " in '" << directory << "'";
  return 0;
}

void SetEntryCluster(const FatImage& image, uint64_t entry, uint32_t cluster) {
  fat_test::PatchLe16(image, entry + 26, static_cast<uint16_t>(cluster));
  if (image.fatBits == 32) {
    fat_test::PatchLe16(image, entry + 20, static_cast<uint16_t>(cluster >> 16));
  }
}

// A cluster no file uses, near the end of the volume.
uint32_t FreeCluster(const FatImage& image) {
  for (uint32_t cluster = image.clusterCount + 1; cluster >= 2; --cluster) {
    if (fat_test::FatEntry(image, cluster) == 0) return cluster;
  }
  ADD_FAILURE() << "no free cluster";
  return 2;
}

uint32_t EndOfChain(const FatImage& image) {
  return image.fatBits == 12 ? 0xFFF : image.fatBits == 16 ? 0xFFFF : 0x0FFFFFFF;
}

// ---- Counts of filled volumes ----

struct Tree {
  uint32_t files = 0;
  uint32_t directories = 1;  // the root
  uint64_t bytes = 0;
};

// Long and short names, a zero-size file, a hidden file, a deep tree, a file over several
// clusters and a directory with deleted entries.
Tree FillVolume(const FatImage& image) {
  Tree tree;
  const auto file = [&](const std::string& path, uint64_t size, uint32_t seed) {
    fat_test::AddPatternFile(image, path, size, seed);
    ++tree.files;
    tree.bytes += size;
  };
  const auto directory = [&](const std::string& path) {
    fat_test::MakeDirectory(image, path);
    ++tree.directories;
  };
  file("/README.TXT", 1000, 1);
  file("/A long file name with spaces.txt", 5000, 2);
  file("/EMPTY.TXT", 0, 3);
  file("/hidden.bin", 700, 4);
  fat_test::SetAttributes(image, "/hidden.bin", "+h +s");
  std::string deep;
  for (const char* level : {"/Level one", "/LEVEL2", "/Third level directory", "/L4", "/L5"}) {
    deep += level;
    directory(deep);
  }
  file(deep + "/leaf of the deep tree.dat", 3000, 5);
  directory("/DATA");
  file("/DATA/big.bin", 70000, 6);
  file("/DATA/Exactly 4 KiB.bin", 4096, 7);
  for (int i = 0; i < 6; ++i) file("/DATA/gone" + std::to_string(i) + ".tmp", 600, 10 + i);
  for (int i = 0; i < 6; i += 2) {
    fat_test::DeleteFile(image, "/DATA/gone" + std::to_string(i) + ".tmp");
    --tree.files;
    tree.bytes -= 600;
  }
  return tree;
}

struct VolumeCase {
  uint32_t fatBits;
  uint32_t sectors;
  uint32_t sectorsPerCluster;
  uint32_t fatCount;
};

class FatLoadCounts : public testing::TestWithParam<VolumeCase> {};

TEST_P(FatLoadCounts, MatchTheTreeAndFsck) {
  REQUIRE_FAT_TOOLS();
  const VolumeCase& param = GetParam();
  vtest::TempDir dir;
  FatImageLayout layout;
  layout.fatBits = param.fatBits;
  layout.sectors = param.sectors;
  layout.sectorsPerCluster = param.sectorsPerCluster;
  layout.fatCount = param.fatCount;
  layout.label = "COUNTS";
  const FatImage image = fat_test::MakeFatImage(dir, layout);
  ASSERT_FALSE(image.path.empty());
  const Tree tree = FillVolume(image);

  Loaded loaded = Load(image);
  ASSERT_EQ(loaded.error, nullptr) << loaded.error + 1;
  FATProcessor& volume = *loaded.volume;
  EXPECT_EQ(volume.flags, 0u);
  EXPECT_EQ(volume.fileCount, tree.files);
  EXPECT_EQ(volume.directoryCount, tree.directories);
  EXPECT_EQ(volume.fileBytes, tree.bytes);
  EXPECT_EQ(std::string(volume.label.begin(), volume.label.begin() + 11), "COUNTS     ");
  EXPECT_EQ(loaded.UsedClusters(), CheckedUsedClusters(image));
  // Directories keep their deleted entries' room on disk but the target needs none of it.
  EXPECT_LE(volume.GetRequiredClusters(), loaded.UsedClusters());
  EXPECT_GE(volume.GetRequiredClusters() + 1, loaded.UsedClusters());
  EXPECT_EQ(UsedInBitmap(volume), loaded.UsedClusters());
}

INSTANTIATE_TEST_SUITE_P(Volumes, FatLoadCounts,
                         testing::Values(VolumeCase{12, 4096, 1, 1}, VolumeCase{12, 8192, 4, 2},
                                         VolumeCase{16, 32768, 2, 2}, VolumeCase{16, 65536, 8, 3},
                                         VolumeCase{16, 270336, 64, 2}, VolumeCase{32, 70000, 1, 2},
                                         VolumeCase{32, 540000, 8, 1},
                                         VolumeCase{32, 140000, 2, 2}),
                         [](const testing::TestParamInfo<VolumeCase>& info) {
                           return "FAT" + std::to_string(info.param.fatBits) + "_spc" +
                                  std::to_string(info.param.sectorsPerCluster) + "_fats" +
                                  std::to_string(info.param.fatCount);
                         });

// ---- Damaged volumes ----

// A small volume: A.BIN and B.BIN of three clusters, an empty file, a long name, a subdirectory.
struct Damaged {
  vtest::TempDir dir;
  FatImage image;

  explicit Damaged(uint32_t fatBits) {
    FatImageLayout layout;
    layout.fatBits = fatBits;
    layout.sectors = fatBits == 32 ? 70000 : 8192;
    layout.sectorsPerCluster = 1;
    layout.label = "DAMAGED";
    image = fat_test::MakeFatImage(dir, layout);
    fat_test::AddPatternFile(image, "/A.BIN", 1500, 1);
    fat_test::AddPatternFile(image, "/B.BIN", 1500, 2);
    fat_test::AddFile(image, "/EMPTY.TXT", "");
    fat_test::AddPatternFile(image, "/A rather long name.txt", 100, 3);
    fat_test::MakeDirectory(image, "/SUB");
    fat_test::AddPatternFile(image, "/SUB/C.BIN", 100, 4);
  }
  uint32_t FirstCluster(const std::string& path) const {
    return fat_test::ClusterChain(image, path).at(0);
  }
};

struct DamageCase {
  const char* name;
  std::function<void(const Damaged&)> damage;
  ErrorText error;  // the full load's failure, or null
  uint32_t flags;   // the flags of a load that succeeds; counts and bitmap stay unchanged
};

const DamageCase kDamageCases[] = {
    {"SharedCluster",
     [](const Damaged& d) {
       SetEntryCluster(d.image, EntryOffset(d.image, "", "B       BIN"), d.FirstCluster("/A.BIN"));
     },
     resizer::kFatCorrupted, 0},
    {"ShortChain",
     [](const Damaged& d) {
       const auto chain = fat_test::ClusterChain(d.image, "/A.BIN");
       fat_test::SetFatEntry(d.image, chain.at(1), EndOfChain(d.image));
     },
     resizer::kInvalidFileSize, 0},
    {"LinkToFreeCluster",
     [](const Damaged& d) {
       fat_test::SetFatEntry(d.image, d.FirstCluster("/A.BIN"), FreeCluster(d.image));
     },
     resizer::kFatCorrupted, 0},
    {"FirstClusterBeyondVolume",
     [](const Damaged& d) {
       SetEntryCluster(d.image, EntryOffset(d.image, "", "A       BIN"), d.image.clusterCount + 2);
     },
     resizer::kDirectoryCorrupted, 0},
    {"FirstClusterFree",
     [](const Damaged& d) {
       SetEntryCluster(d.image, EntryOffset(d.image, "", "A       BIN"), FreeCluster(d.image));
     },
     resizer::kFatCorrupted, 0},
    {"DirectoryWithSize",
     [](const Damaged& d) {
       fat_test::PatchLe32(d.image, EntryOffset(d.image, "", "SUB") + 28, 512);
     },
     resizer::kDirectoryCorrupted, 0},
    {"DotEntryElsewhere",
     [](const Damaged& d) {
       SetEntryCluster(d.image, EntryOffset(d.image, "/SUB", "."), d.FirstCluster("/A.BIN"));
     },
     resizer::kDirectoryCorrupted, 0},
    {"CopiesDiffer",
     [](const Damaged& d) {
       fat_test::SetFatEntry(d.image, FreeCluster(d.image), EndOfChain(d.image), 1);
     },
     nullptr, resizer::kFATCopiesDiffer},
    {"LostCluster",
     [](const Damaged& d) {
       fat_test::SetFatEntry(d.image, FreeCluster(d.image), EndOfChain(d.image));
     },
     nullptr, resizer::kFATIrregular},
    {"OverlongChain",
     [](const Damaged& d) {
       const uint32_t spare = FreeCluster(d.image);
       const auto chain = fat_test::ClusterChain(d.image, "/A.BIN");
       fat_test::SetFatEntry(d.image, chain.back(), spare);
       fat_test::SetFatEntry(d.image, spare, EndOfChain(d.image));
     },
     nullptr, resizer::kFATIrregular},
    {"EmptyFileWithCluster",
     [](const Damaged& d) {
       SetEntryCluster(d.image, EntryOffset(d.image, "", "EMPTY   TXT"), FreeCluster(d.image));
     },
     nullptr, resizer::kFATIrregular},
    {"LongNameChecksum",
     [](const Damaged& d) {
       // The long-name entry in front of the short one carries the checksum at byte 13.
       const uint64_t shortEntry = EntryOffset(d.image, "", "ARATHE~1TXT");
       const uint8_t sum = fat_test::ReadImageBytes(d.image, shortEntry - 32 + 13, 1).at(0);
       fat_test::PatchImageBytes(d.image, shortEntry - 32 + 13, {uint8_t(sum + 1)});
     },
     nullptr, resizer::kFATLongNameRejected},
};

class FatLoadDamage : public testing::TestWithParam<DamageCase> {};

TEST_P(FatLoadDamage, GivesTheErrorOrFlags) {
  REQUIRE_FAT_TOOLS();
  const DamageCase& param = GetParam();
  for (const uint32_t fatBits : {16u, 32u}) {
    SCOPED_TRACE("FAT" + std::to_string(fatBits));
    Damaged damaged(fatBits);
    ASSERT_FALSE(damaged.image.path.empty());
    Loaded intact = Load(damaged.image);
    ASSERT_EQ(intact.error, nullptr);
    param.damage(damaged);
    Loaded loaded = Load(damaged.image);
    EXPECT_EQ(loaded.error, param.error) << (loaded.error ? loaded.error + 1 : "no error");
    if (param.error) continue;
    EXPECT_EQ(loaded.volume->flags, param.flags);
    EXPECT_EQ(loaded.volume->fileCount, intact.volume->fileCount);
    EXPECT_EQ(loaded.volume->fileBytes, intact.volume->fileBytes);
    EXPECT_EQ(UsedInBitmap(*loaded.volume), UsedInBitmap(*intact.volume));
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, FatLoadDamage, testing::ValuesIn(kDamageCases),
                         [](const testing::TestParamInfo<DamageCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(FatLoad, ComparesNoCopiesWhenMirroringIsOffOrAQuickLoad) {
  REQUIRE_FAT_TOOLS();
  Damaged damaged(32);
  fat_test::SetFatEntry(damaged.image, FreeCluster(damaged.image), 0x0FFFFFFF, 1);
  EXPECT_EQ(Load(damaged.image, kQuick).volume->flags & resizer::kFATCopiesDiffer, 0u);
  EXPECT_EQ(Load(damaged.image, kFull).volume->flags & resizer::kFATCopiesDiffer,
            resizer::kFATCopiesDiffer);
  fat_test::PatchBootLe16(damaged.image, 0x28, 0x80);  // active FAT 0, mirroring off
  EXPECT_EQ(Load(damaged.image, kFull).volume->flags & resizer::kFATCopiesDiffer, 0u);
}

// A lost chain holds nothing for a full load; a quick load, which cannot tell it from the files
// of the directories it does not walk, counts it as a file.
TEST(FatLoad, QuickLoadCountsLostChainsAsFiles) {
  REQUIRE_FAT_TOOLS();
  Damaged damaged(16);
  const Loaded before = Load(damaged.image, kQuick);
  ASSERT_EQ(before.error, nullptr);
  const uint32_t lost = FreeCluster(damaged.image);
  fat_test::SetFatEntry(damaged.image, lost, 0xFFFF);

  Loaded quick = Load(damaged.image, kQuick);
  ASSERT_EQ(quick.error, nullptr);
  EXPECT_EQ(quick.volume->fileCount, before.volume->fileCount + 1);
  EXPECT_EQ(quick.volume->fileBytes, before.volume->fileBytes + 512);
  EXPECT_EQ(quick.volume->flags & resizer::kFATIrregular, 0u);
  resizer::Bitmap used;
  quick.volume->GetBitmap(used);
  EXPECT_TRUE(used.Test(lost - 2));

  Loaded full = Load(damaged.image, kFull);
  ASSERT_EQ(full.error, nullptr);
  full.volume->GetBitmap(used);
  EXPECT_FALSE(used.Test(lost - 2));
}

// The quick load counts the subdirectories' files as chains; the totals of a clean volume agree
// with the full load all the same.
TEST(FatLoad, QuickLoadAccountsForEveryUsedCluster) {
  REQUIRE_FAT_TOOLS();
  Damaged damaged(32);
  Loaded full = Load(damaged.image, kFull);
  Loaded quick = Load(damaged.image, kQuick);
  ASSERT_EQ(quick.error, nullptr);
  EXPECT_EQ(quick.volume->usedClustersBySize, full.volume->usedClustersBySize);
  EXPECT_EQ(quick.volume->fileCount, full.volume->fileCount);
  EXPECT_EQ(quick.volume->directoryCount, full.volume->directoryCount);
  EXPECT_EQ(UsedInBitmap(*quick.volume), UsedInBitmap(*full.volume));
}

TEST(FatLoad, LeavesSwapAndHibernationFilesOutOfTheBitmap) {
  REQUIRE_FAT_TOOLS();
  for (const uint32_t mode : {kQuick | kLeaveOutSwap, kFull | kLeaveOutSwap}) {
    Damaged damaged(16);
    fat_test::AddPatternFile(damaged.image, "/PAGEFILE.SYS", 2000, 5);
    fat_test::AddPatternFile(damaged.image, "/HIBERFIL.SYS", 1000, 6);
    fat_test::MakeDirectory(damaged.image, "/WINDOWS");
    fat_test::AddPatternFile(damaged.image, "/WINDOWS/WIN386.SWP", 1000, 7);
    fat_test::AddPatternFile(damaged.image, "/SUB/PAGEFILE.SYS", 600, 8);  // not the root's
    std::vector<uint32_t> excluded;
    for (const char* path : {"/PAGEFILE.SYS", "/HIBERFIL.SYS", "/WINDOWS/WIN386.SWP"}) {
      const auto chain = fat_test::ClusterChain(damaged.image, path);
      excluded.insert(excluded.end(), chain.begin(), chain.end());
    }
    const uint32_t kept = damaged.FirstCluster("/SUB/PAGEFILE.SYS");

    Loaded keptAll = Load(damaged.image, mode & ~kLeaveOutSwap);
    Loaded loaded = Load(damaged.image, mode);
    ASSERT_EQ(loaded.error, nullptr);
    resizer::Bitmap all;
    resizer::Bitmap used;
    keptAll.volume->GetBitmap(all);
    loaded.volume->GetBitmap(used);
    for (const uint32_t cluster : excluded) {
      EXPECT_TRUE(all.Test(cluster - 2));
      EXPECT_FALSE(used.Test(cluster - 2)) << "mode " << mode << " cluster " << cluster;
    }
    EXPECT_TRUE(used.Test(kept - 2));
  }
}

TEST(FatLoad, FindsTheSavedBootSectorFiles) {
  REQUIRE_FAT_TOOLS();
  Damaged damaged(16);
  const FatImage& image = damaged.image;
  fat_test::AddPatternFile(image, "/BOOTSECT.DOS", 512, 5);
  fat_test::MakeDirectory(image, "/CMDCONS");
  fat_test::AddPatternFile(image, "/CMDCONS/BOOTSECT.DAT", 512, 6);
  fat_test::AddPatternFile(image, "/SUB/BOOTSECT.DAT", 512, 7);  // not in CMDCONS

  Loaded loaded = Load(image);
  ASSERT_EQ(loaded.error, nullptr);
  const FATProcessor& volume = *loaded.volume;
  const auto sectorOf = [&](const std::string& path) {
    return image.offsetSectors + image.ClusterSector(damaged.FirstCluster(path));
  };
  EXPECT_EQ(volume.bootSectDosSector, sectorOf("/BOOTSECT.DOS"));
  EXPECT_EQ(volume.bootSectDatSector, sectorOf("/CMDCONS/BOOTSECT.DAT"));
  EXPECT_EQ(volume.cmdconsCluster, damaged.FirstCluster("/CMDCONS") - 2);
}

TEST(FatLoad, ReadsTheLabelEntryOfTheRoot) {
  REQUIRE_FAT_TOOLS();
  for (const uint32_t fatBits : {16u, 32u}) {
    Damaged damaged(fatBits);
    const FatImage& image = damaged.image;
    const auto labelOf = [&] {
      Loaded loaded = Load(image);
      EXPECT_EQ(loaded.error, nullptr);
      return std::string(loaded.volume->label.begin(), loaded.volume->label.begin() + 11);
    };
    EXPECT_EQ(labelOf(), "DAMAGED    ");
    const uint64_t entry = EntryOffset(image, "", "DAMAGED");
    // A stored 0x05 stands for a first character 0xE5, which a label shows as 'x'.
    fat_test::PatchImageBytes(image, entry, {0x05});
    EXPECT_EQ(labelOf(), "xAMAGED    ");
    fat_test::PatchImageBytes(image, entry + 6, {0x00});
    EXPECT_EQ(labelOf(), "xAMAGE     ");
    // A deleted label entry is no label.
    fat_test::PatchImageBytes(image, entry, {0xE5});
    EXPECT_EQ(labelOf(), "           ");
  }
}

// ---- Usage records ----

TEST(FatLoad, CountsWhatEachClusterSizeWouldNeed) {
  REQUIRE_FAT_TOOLS();
  vtest::TempDir dir;
  FatImageLayout layout;
  layout.fatBits = 16;
  layout.sectors = 8192;
  layout.sectorsPerCluster = 1;
  const FatImage image = fat_test::MakeFatImage(dir, layout);
  fat_test::AddPatternFile(image, "/FILE.BIN", 1000, 1);  // 2 sectors
  fat_test::MakeDirectory(image, "/D");                   // "." and "..": 1 sector
  Loaded loaded = Load(image);
  ASSERT_EQ(loaded.error, nullptr);
  // The file: 2 sectors, 1 cluster of 2 and up; the root (2 entries) and D: 1 at every size.
  const std::array<uint32_t, 8> expected = {4, 3, 3, 3, 3, 3, 3, 3};
  EXPECT_EQ(loaded.volume->usedClustersBySize, expected);
  EXPECT_EQ(loaded.volume->rootEntries, 3u);  // 2 used and the room kept for a label
  EXPECT_EQ(loaded.volume->directoryCount, 2u);
  // The fixed root needs no cluster of its own.
  EXPECT_EQ(loaded.volume->GetRequiredClusters(), 3u);
}

// An empty root still counts the entry kept for a label, so that a target gives it room.
TEST(FatLoad, LoadsAnEmptyVolume) {
  REQUIRE_FAT_TOOLS();
  for (const uint32_t fatBits : {12u, 32u}) {
    vtest::TempDir dir;
    FatImageLayout layout;
    layout.fatBits = fatBits;
    layout.sectors = fatBits == 32 ? 70000 : 4096;
    const FatImage image = fat_test::MakeFatImage(dir, layout);
    Loaded loaded = Load(image);
    ASSERT_EQ(loaded.error, nullptr) << loaded.error + 1;
    EXPECT_EQ(loaded.volume->fileCount, 0u);
    EXPECT_EQ(loaded.volume->directoryCount, 1u);
    EXPECT_EQ(loaded.volume->rootEntries, 1u);
    EXPECT_EQ(loaded.volume->GetRequiredClusters(), fatBits == 32 ? 1u : 0u);
  }
}

// The entry kept for a label does not need a sector of a full fixed root: the record of such a
// volume must be taken back, or its image could not be restored.
TEST(FatLoad, RecordOfAFullFixedRootIsTakenBack) {
  REQUIRE_FAT_TOOLS();
  vtest::TempDir dir;
  FatImageLayout layout;
  layout.fatBits = 16;
  layout.sectors = 8192;
  layout.sectorsPerCluster = 1;
  layout.rootEntries = 16;
  const FatImage image = fat_test::MakeFatImage(dir, layout);
  ASSERT_FALSE(image.path.empty());
  for (uint32_t i = 0; i < 16; ++i) {
    fat_test::AddFile(image, "/F" + std::to_string(10 + i) + ".TXT", "x");
  }
  Loaded loaded = Load(image);
  ASSERT_EQ(loaded.error, nullptr) << loaded.error + 1;
  resizer::PartitionParameters record;
  loaded.volume->GetParameters(record);
  EXPECT_EQ(record.rootDirSectors, 1u);
  resizer::FAT16Processor restored;
  EXPECT_EQ(ThrownMessage([&] { restored.SetParameters(record); }), nullptr);
  EXPECT_EQ(restored.rootEntries, record.fsWordA);
  // One entry more than the root holds is still refused.
  ++record.fsWordA;
  resizer::FAT16Processor damaged;
  EXPECT_STREQ(ThrownMessage([&] { damaged.SetParameters(record); }),
               "\001Internal error: invalid FAT16 partition information");
}

TEST(FatLoad, RecordsTheUsedSectorsOfEachCluster) {
  REQUIRE_FAT_TOOLS();
  for (const uint32_t spc : {1u, 8u}) {
    SCOPED_TRACE("spc " + std::to_string(spc));
    vtest::TempDir dir;
    FatImageLayout layout;
    layout.fatBits = 16;
    layout.sectors = 8192 * spc;
    layout.sectorsPerCluster = spc;
    const FatImage image = fat_test::MakeFatImage(dir, layout);
    fat_test::AddPatternFile(image, "/TAIL.BIN", 4096 + 512 + 1, 1);  // 10 sectors
    fat_test::MakeDirectory(image, "/D");
    // 38 short names and "." and "..": 40 entries in 3 sectors.
    std::vector<std::string> hostFiles;
    for (int i = 0; i < 38; ++i) {
      std::string name = "F";
      name += std::to_string(i);
      name += ".TXT";
      hostFiles.push_back(dir / name);
      vtest::WriteFileBytes(hostFiles.back(), "x");
    }
    hostFiles.push_back("::/D/");
    fat_test::RunMtools(image, "mcopy", hostFiles);

    Loaded loaded = Load(image);
    ASSERT_EQ(loaded.error, nullptr);
    FATProcessor& volume = *loaded.volume;
    const auto file = fat_test::ClusterChain(image, "/TAIL.BIN");
    const auto directory = fat_test::ClusterChain(image, "/D");
    if (spc == 8) {
      EXPECT_EQ(volume.clusterUsage.Get(loaded.Rank(file.at(0))), 7u);
      EXPECT_EQ(volume.clusterUsage.Get(loaded.Rank(file.at(1))), 1u);
      EXPECT_EQ(volume.clusterUsage.Get(loaded.Rank(directory.at(0))), 2u);
    } else {
      ASSERT_GE(directory.size(), 3u);
      for (const uint32_t cluster : file) {
        EXPECT_FALSE(volume.clusterUsageBits.Test(loaded.Rank(cluster)));
      }
      EXPECT_TRUE(volume.clusterUsageBits.Test(loaded.Rank(directory.at(0))));
      EXPECT_TRUE(volume.clusterUsageBits.Test(loaded.Rank(directory.at(1))));
      EXPECT_FALSE(volume.clusterUsageBits.Test(loaded.Rank(directory.at(2))));
    }
    for (const uint32_t cluster : directory) {
      EXPECT_TRUE(volume.directoryClusters.Test(loaded.Rank(cluster)));
    }
    EXPECT_FALSE(volume.directoryClusters.Test(loaded.Rank(file.at(0))));
  }
}

// ---- Snapshot ----

TEST(FatLoad, SnapshotReadsTheSystemAreaAndEveryFileOnce) {
  REQUIRE_FAT_TOOLS();
  Damaged damaged(16);
  const FatImage& image = damaged.image;
  fat_test::AddPatternFile(image, "/SUB/Fragment.bin", 3000, 9);
  fat_test::DeleteFile(image, "/B.BIN");
  fat_test::AddPatternFile(image, "/SUB/Fragmented later.bin", 5000, 10);  // takes B's hole
  // Copies that differ do not matter: a snapshot loads without comparing them.
  fat_test::SetFatEntry(image, FreeCluster(image), 0xFFFF, 1);

  auto disk = fat_test::OpenDisk(image, true);
  vtest::SnapshotDouble snapshot(disk.get(), disk->last_sector + 1);
  snapshot.inPlace = snapshot.hasStamp = false;
  snapshot.capacity = 0;
  auto volume = std::make_unique<resizer::FAT16Processor>();
  volume->SetPlacement(&snapshot, 0, 0, image.regionSectors, nullptr, nullptr, nullptr);
  volume->ReadSuperblock();
  ASSERT_EQ(ThrownMessage([&] { volume->CreateSnapshot(); }), nullptr);
  ASSERT_TRUE(snapshot.started);
  EXPECT_EQ((std::array<uint32_t, 3>{snapshot.started->base, snapshot.started->sectorsPerUnit,
                                     snapshot.started->units}),
            (std::array<uint32_t, 3>{image.firstDataSector, 1, image.clusterCount}));
  EXPECT_EQ(volume->flags, 0u);
  uint32_t repeated = 0;
  const std::set<uint32_t> checked = snapshot.CheckedSectors(&repeated);
  EXPECT_EQ(repeated, 0u);

  std::set<uint32_t> expected;
  for (uint32_t sector = 0; sector < image.reservedSectors; ++sector) expected.insert(sector);
  for (uint32_t sector = image.reservedSectors + image.sectorsPerFAT;
       sector < image.reservedSectors + 2 * image.sectorsPerFAT; ++sector) {
    expected.insert(sector);
  }
  for (const char* path : {"/A.BIN", "/A rather long name.txt", "/SUB/C.BIN", "/SUB/Fragment.bin",
                           "/SUB/Fragmented later.bin"}) {
    for (const uint32_t cluster : fat_test::ClusterChain(image, path)) {
      expected.insert(image.ClusterSector(cluster));
    }
  }
  // The active FAT's tail beyond what the clusters need is read without a buffer as well.
  const uint32_t needed = (image.clusterCount * 2 + 4 + 511) / 512;
  for (uint32_t sector = image.reservedSectors + needed;
       sector < image.reservedSectors + image.sectorsPerFAT; ++sector) {
    expected.insert(sector);
  }
  EXPECT_EQ(checked, expected);
}

TEST(FatLoad, SnapshotNeedsASnapshotDevice) {
  REQUIRE_FAT_TOOLS();
  Damaged damaged(32);
  auto disk = fat_test::OpenDisk(damaged.image, true);
  auto volume = fat_test::OpenFat(*disk, damaged.image);
  EXPECT_EQ(ThrownMessage([&] { volume->CreateSnapshot(); }), resizer::kSnapshotFailed);
}

}  // namespace
