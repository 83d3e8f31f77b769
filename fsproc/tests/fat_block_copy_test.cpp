// The FAT copy through the partition interface, on volumes made by mkfs.fat and filled by
// mtools: in place (grown, shrunk, moved) with the device's call log checked for reads of sectors
// already overwritten, into another image with a change of FAT type, and the refusals.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "core/byte_order.h"
#include "fsproc/fat/fat_boot_templates.h"
#include "fsproc/fat/fat_processor.h"
#include "fsproc/generic/error.h"
#include "fsproc/generic/partition_api.h"
#include "fsproc/tests/fat_fixture.h"
#include "fsproc/tests/pattern.h"
#include "fsproc/tests/recording_disk.h"
#include "fsproc/tests/region_record.h"
#include "testing/checker.h"
#include "testing/temp_dir.h"

namespace VELMORA_TEST_FILE {

namespace {

using fat_test::FatImage;
using fat_test::FatImageLayout;
using resizer::ErrorText;
using resizer::FormatParameters;
using resizer::PartitionParameters;
using Call = vtest::FileDisk::Call;

constexpr uint32_t kSector = 512;

using fsproc_test::Region;
constexpr auto Record = fsproc_test::RegionRecord;

FormatParameters Format(uint32_t type) {
  FormatParameters format;
  resizer::InitFormatParameters(format);
  format.fsType = type;
  return format;
}

struct CopyResult {
  ErrorText error = nullptr;
  uint8_t changed = 0;
  PartitionParameters target{};
};

// The source is first described by a query, as the disk engine knows its partitions; the
// device's call log then starts with the copy.
CopyResult CopyVolume(vtest::FileDisk& sourceDisk, Region source, vtest::FileDisk& targetDisk,
                      Region target, const FormatParameters& format) {
  PartitionParameters sourceRecord = Record(sourceDisk, source);
  sourceRecord.fsType = resizer::kFsFat16;
  sourceRecord.probe = 1;
  EXPECT_EQ(resizer::GetPartitionParameters(sourceRecord), nullptr);
  sourceDisk.ClearCalls();
  targetDisk.ClearCalls();
  CopyResult result;
  result.target = Record(targetDisk, target);
  FormatParameters copyFormat = format;
  result.error = resizer::CopyPartition(result.target, sourceRecord, copyFormat, &result.changed);
  return result;
}

std::string Message(ErrorText error) { return error ? resizer::ErrorDescription(error) : "none"; }

// Some sector was read after the copy had written it: the source data there was lost first.
std::string FirstReadAfterWrite(const std::vector<Call>& calls, uint32_t diskSectors) {
  std::vector<bool> written(diskSectors);
  for (const Call& call : calls) {
    for (uint32_t sector = call.first; sector < call.first + call.count; ++sector) {
      if (call.op == kSectorWrite) written[sector] = true;
      if (call.op == kSectorRead && written[sector]) {
        return "sector " + std::to_string(sector) + " read after it was written";
      }
    }
  }
  return "";
}

bool WritesAny(const std::vector<Call>& calls, uint32_t first, uint32_t count) {
  return std::any_of(calls.begin(), calls.end(), [&](const Call& call) {
    return call.op == kSectorWrite && call.first < first + count && first < call.first + call.count;
  });
}

using fsproc_test::Pattern;

// A tree with long names, a zero-size file, nested directories and deleted entries, and more
// data than one batch of a copy holds; returns what each file holds.
std::map<std::string, std::string> Populate(const FatImage& image, size_t bigBytes) {
  std::map<std::string, std::string> files{
      {"/BIG.BIN", Pattern(bigBytes, 1)},
      {"/A long file name for the copy.txt", Pattern(1500, 2)},
      {"/EMPTY.TXT", ""},
      {"/DIR/ONE.TXT", Pattern(700, 3)},
      {"/DIR/Second file with a long name.dat", Pattern(9000, 4)},
      {"/DIR/SUB/DEEP.BIN", Pattern(70 * 1024, 5)},
  };
  fat_test::MakeDirectory(image, "/DIR");
  fat_test::MakeDirectory(image, "/DIR/SUB");
  for (int i = 0; i < 12; ++i) fat_test::AddFile(image, "/DIR/GONE" + std::to_string(i), "x");
  for (const auto& [path, bytes] : files) fat_test::AddFile(image, path, bytes);
  for (int i = 0; i < 12; ++i) fat_test::DeleteFile(image, "/DIR/GONE" + std::to_string(i));
  return files;
}

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  return text;
}

// Every file of the volume by lower-case path ("/dir/name"), taken out with one mcopy run.
std::map<std::string, std::string> ReadTree(const FatImage& image, const std::string& hostDir) {
  std::filesystem::remove_all(hostDir);
  std::filesystem::create_directories(hostDir);
  fat_test::RunMtools(image, "mcopy", {"-s", "-n", "::/*", hostDir + "/"});
  std::map<std::string, std::string> tree;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(hostDir)) {
    if (!entry.is_regular_file()) continue;
    const std::string relative = entry.path().string().substr(hostDir.size());
    tree[Lower(relative)] = vtest::ReadFileBytes(entry.path().string());
  }
  return tree;
}

// fsck.fat takes whole files only: the volume is copied out of its image first.
std::string FsckComplaint(const FatImage& image, uint32_t sectors, const vtest::TempDir& dir) {
  const std::vector<uint8_t> bytes =
      fat_test::ReadImageBytes(image, image.SectorOffset(0), size_t{sectors} * kSector);
  const std::string path = dir / "fsck.img";
  vtest::WriteFileVector(path, bytes);
  const vtest::CheckerResult result = vtest::RunChecker({"fsck.fat", "-n", path});
  return result.exit_code == 0 ? "" : result.out + result.err;
}

class FatCopy : public testing::Test {
 protected:
  void SetUp() override {
    if (!fat_test::HaveFatTools() || !vtest::HaveTool("fsck.fat")) {
      GTEST_SKIP() << "dosfstools or mtools missing";
    }
    resizer::RegisterFATProcessors();
  }

  void ExpectSameFiles(const FatImage& target, const std::map<std::string, std::string>& files) {
    std::map<std::string, std::string> expected;
    for (const auto& [path, bytes] : files) expected[Lower(path)] = bytes;
    const std::map<std::string, std::string> copied = ReadTree(target, dir / "tree");
    EXPECT_EQ(copied.size(), expected.size());
    for (const auto& [path, bytes] : expected) {
      const auto found = copied.find(path);
      EXPECT_TRUE(found != copied.end() && found->second == bytes) << path << " differs";
    }
  }

  // Short-named files F0.TXT ... into the root of image in one mtools run: sizes from firstSize
  // up, pattern seeds from seed up. Returns their contents by volume path.
  std::map<std::string, std::string> AddRootFiles(const FatImage& image, int count,
                                                  size_t firstSize, uint32_t seed) {
    std::map<std::string, std::string> files;
    std::vector<std::string> hostFiles;
    for (int i = 0; i < count; ++i) {
      std::string name = "F";
      name += std::to_string(i);
      name += ".TXT";
      files["/" + name] = Pattern(firstSize + i, seed + i);
      vtest::WriteFileBytes(dir / name, files["/" + name]);
      hostFiles.push_back(dir / name);
    }
    hostFiles.push_back("::/");
    fat_test::RunMtools(image, "mcopy", hostFiles);
    return files;
  }

  // A zero-filled image file of sectors sectors under dir.
  std::string EmptyImage(const std::string& name, uint64_t sectors) {
    const std::string path = dir / name;
    vtest::WriteFileBytes(path, "");
    std::filesystem::resize_file(path, sectors * kSector);
    return path;
  }

  vtest::TempDir dir;
};

struct InPlaceCase {
  const char* name;
  int32_t shift;           // target start less source start
  uint32_t sectors;        // target size
  bool keepGrid;           // fsByte: no alignment of the target's data area
  uint8_t clusterSectors;  // 0: the layout chooses
};

class FatCopyInPlace : public FatCopy, public testing::WithParamInterface<InPlaceCase> {};

// The volume lies 64 sectors into an image with room behind it; the copy goes onto the same
// image, so every source sector it reads must not have been written before.
TEST_P(FatCopyInPlace, MovesNoSourceDataBeforeReadingIt) {
  const InPlaceCase& c = GetParam();
  FatImageLayout layout;
  layout.sectors = 32768;
  layout.sectorsPerCluster = 4;
  layout.offsetSectors = 64;
  layout.trailingSectors = 40000;
  const FatImage source = fat_test::MakeFatImage(dir, layout);
  ASSERT_FALSE(source.path.empty());
  const std::map<std::string, std::string> files = Populate(source, 11 << 20);
  const std::vector<uint32_t> deep = fat_test::ClusterChain(source, "/DIR/SUB/DEEP.BIN");
  ASSERT_FALSE(deep.empty());
  auto disk = fat_test::OpenDisk(source);
  FormatParameters format = Format(resizer::kFsFat16);
  format.fsByte = c.keepGrid;
  format.blockSectorsWanted = c.clusterSectors;
  const Region from{64, source.totalSectors};
  const Region to{uint32_t(64 + c.shift), c.sectors};

  const CopyResult result = CopyVolume(*disk, from, *disk, to, format);
  ASSERT_EQ(result.error, nullptr) << Message(result.error);

  EXPECT_EQ(FirstReadAfterWrite(disk->calls(), disk->last_sector + 1), "");
  const FatImage target = fat_test::DescribeFatImage(source.path, to.start, 16);
  EXPECT_EQ(FsckComplaint(target, result.target.fsSectors, dir), "");
  ExpectSameFiles(target, files);
  if (c.shift == 0 && c.sectors > from.count) {
    // Grown in place: a file behind the larger FATs already lies where the target wants it.
    const uint32_t first = source.ClusterSector(deep.front());
    ASSERT_GT(first, target.firstDataSector);
    EXPECT_FALSE(
        WritesAny(disk->calls(), 64 + first, uint32_t(deep.size()) * layout.sectorsPerCluster));
  }
}

// The source has 4-sector clusters and is two thirds full, so a copy over itself needs overlap
// protection. Moved copies keep no cluster in place: moving up by more than the space the copy
// frees at the front, the data travels over data still to be read. A grown or shrunk copy gets
// 1-sector clusters.
INSTANTIATE_TEST_SUITE_P(
    Regions, FatCopyInPlace,
    testing::Values(InPlaceCase{"Grow", 0, 65536, false, 0},
                    InPlaceCase{"Shrink", 0, 27000, false, 0},
                    InPlaceCase{"MoveDown", -7, 32768, true, 4},
                    InPlaceCase{"MoveUp", 101, 32768, true, 4},
                    InPlaceCase{"MoveUpLargerClusters", 101, 32768, true, 8},
                    InPlaceCase{"MoveUpSmallerClusters", 101, 32768, true, 2},
                    InPlaceCase{"MoveDownSmallerClusters", -5, 32768, true, 2}),
    [](const testing::TestParamInfo<InPlaceCase>& info) { return info.param.name; });

// On-disk cluster numbers of a FAT32 chain, read straight from FAT copy 0.
std::vector<uint32_t> Fat32Chain(const FatImage& image, uint32_t first) {
  std::vector<uint32_t> chain;
  for (uint32_t cluster = first; cluster >= 2 && cluster < 0x0FFFFFF7 && chain.size() < 100000;
       cluster = fat_test::FatEntry(image, cluster)) {
    chain.push_back(cluster);
  }
  return chain;
}

TEST_F(FatCopy, Fat16ToFat32GivesTheRootAChainAndCompactsDirectories) {
  FatImageLayout layout;
  layout.sectors = 16384;
  layout.sectorsPerCluster = 1;
  const FatImage source = fat_test::MakeFatImage(dir, layout);
  ASSERT_FALSE(source.path.empty());
  // Many files per mtools run: one host file each, copied and deleted in two calls.
  std::map<std::string, std::string> files;
  std::vector<std::string> rootFiles;
  for (int i = 0; i < 45; ++i) {
    const std::string name = "Root file with a long name " + std::to_string(100 + i) + ".txt";
    files["/" + name] = Pattern(100 + i, 10 + i);
    vtest::WriteFileBytes(dir / name, files["/" + name]);
    rootFiles.push_back(dir / name);
  }
  rootFiles.push_back("::/");
  fat_test::RunMtools(source, "mcopy", rootFiles);
  fat_test::MakeDirectory(source, "/MANY");
  std::vector<std::string> many;
  std::vector<std::string> gone;
  for (int i = 0; i < 120; ++i) {
    std::string name = "F";
    name += std::to_string(i);
    name += ".TXT";
    vtest::WriteFileBytes(dir / name, "y");
    many.push_back(dir / name);
    if (i < 10) files["/MANY/" + name] = "y";
    if (i >= 10) gone.push_back("::/MANY/" + name);
  }
  many.push_back("::/MANY/");
  fat_test::RunMtools(source, "mcopy", many);
  fat_test::RunMtools(source, "mdel", gone);
  const size_t sourceDirectoryClusters = fat_test::ClusterChain(source, "/MANY").size();

  const std::string targetPath = EmptyImage("fat32.img", 70000);
  auto sourceDisk = fat_test::OpenDisk(source, true);
  auto targetDisk = vtest::FileDisk::OpenImage(targetPath);
  ASSERT_TRUE(sourceDisk && targetDisk);
  PartitionParameters loaded = Record(*sourceDisk, {0, source.totalSectors});
  loaded.fsType = resizer::kFsFat16;
  ASSERT_EQ(resizer::LoadPartitionParameters(loaded), nullptr);

  const CopyResult result = CopyVolume(*sourceDisk, {0, source.totalSectors}, *targetDisk,
                                       {0, 70000}, Format(resizer::kFsFat32));
  ASSERT_EQ(result.error, nullptr) << Message(result.error);

  const FatImage target = fat_test::DescribeFatImage(targetPath, 0, 32);
  ASSERT_EQ(target.sectorsPerCluster, 1u);
  EXPECT_EQ(Fat32Chain(target, target.rootCluster).size(), (loaded.fsWordA + 15) / 16);
  // 2 dot entries and 10 files of the 122 entries left: one cluster instead of eight.
  EXPECT_GE(sourceDirectoryClusters, 8u);
  EXPECT_EQ(fat_test::ClusterChain(target, "/MANY").size(), 1u);
  EXPECT_EQ(FsckComplaint(target, result.target.fsSectors, dir), "");
  ExpectSameFiles(target, files);
}

// The root keeps room for the label entry a copy appends: a labelled root of exactly one
// cluster's worth of entries still fits, and a label change on a full root grows it.
TEST_F(FatCopy, LabelEntryFitsBesideAFullRoot) {
  FatImageLayout layout;
  layout.sectors = 16384;
  layout.sectorsPerCluster = 1;
  layout.label = "MYLABEL";
  const FatImage source = fat_test::MakeFatImage(dir, layout);
  ASSERT_FALSE(source.path.empty());
  const std::map<std::string, std::string> files = AddRootFiles(source, 16, 10, 0);

  const std::string targetPath = EmptyImage("fat32.img", 70000);
  auto sourceDisk = fat_test::OpenDisk(source, true);
  auto targetDisk = vtest::FileDisk::OpenImage(targetPath);
  ASSERT_TRUE(sourceDisk && targetDisk);
  const CopyResult result = CopyVolume(*sourceDisk, {0, source.totalSectors}, *targetDisk,
                                       {0, 70000}, Format(resizer::kFsFat32));
  ASSERT_EQ(result.error, nullptr) << Message(result.error);
  const FatImage target = fat_test::DescribeFatImage(targetPath, 0, 32);
  EXPECT_EQ(Fat32Chain(target, target.rootCluster).size(), 2u);
  EXPECT_EQ(FsckComplaint(target, result.target.fsSectors, dir), "");
  ExpectSameFiles(target, files);

  // A FAT16 root of 16 entries, all used: the new label needs a larger root.
  layout.rootEntries = 16;
  layout.label = "";
  const FatImage full = fat_test::MakeFatImage(dir, layout, "full.img");
  AddRootFiles(full, 16, 10, 0);
  auto fullDisk = fat_test::OpenDisk(full);
  ASSERT_TRUE(fullDisk);
  PartitionParameters record = Record(*fullDisk, {0, full.totalSectors});
  record.fsType = resizer::kFsFat16;
  ASSERT_EQ(resizer::GetPartitionParameters(record), nullptr);
  FormatParameters label = Format(resizer::kFsFat16);
  label.labelGiven = 1;
  std::memcpy(label.label.data(), "NEWLABEL   ", 11);
  uint8_t changed = 0;
  const ErrorText error = resizer::SetPartitionVolumeLabel(record, label, &changed);
  ASSERT_EQ(error, nullptr) << Message(error);
  PartitionParameters relabelled = Record(*fullDisk, {0, full.totalSectors});
  relabelled.fsType = resizer::kFsFat16;
  ASSERT_EQ(resizer::LoadPartitionParameters(relabelled), nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(relabelled.label.data()), 11), "NEWLABEL   ");
  EXPECT_EQ(FsckComplaint(full, full.totalSectors, dir), "");
  ExpectSameFiles(full, files);
}

// A FAT32 root cluster filled to the last entry, with no label: the room kept for a label makes
// the target's root one cluster longer than the source's chain, and that cluster must be the
// root's own, not a file's.
TEST_F(FatCopy, FullFat32RootChainGetsItsLabelRoom) {
  FatImageLayout layout;
  layout.fatBits = 32;
  layout.sectors = 70000;
  layout.sectorsPerCluster = 1;
  const FatImage source = fat_test::MakeFatImage(dir, layout);
  ASSERT_FALSE(source.path.empty());
  const std::map<std::string, std::string> files = AddRootFiles(source, 16, 600, 40);
  ASSERT_EQ(Fat32Chain(source, source.rootCluster).size(), 1u);

  const std::string targetPath = EmptyImage("fat32.img", 70000);
  auto sourceDisk = fat_test::OpenDisk(source, true);
  auto targetDisk = vtest::FileDisk::OpenImage(targetPath);
  ASSERT_TRUE(sourceDisk && targetDisk);
  FormatParameters format = Format(resizer::kFsFat32);
  format.blockSectorsWanted = 1;
  const CopyResult result =
      CopyVolume(*sourceDisk, {0, source.totalSectors}, *targetDisk, {0, 70000}, format);
  ASSERT_EQ(result.error, nullptr) << Message(result.error);
  const FatImage target = fat_test::DescribeFatImage(targetPath, 0, 32);
  EXPECT_EQ(Fat32Chain(target, target.rootCluster).size(), 2u);
  EXPECT_EQ(FsckComplaint(target, result.target.fsSectors, dir), "");
  ExpectSameFiles(target, files);
}

TEST_F(FatCopy, BadClusterUnderTheNewSystemAreaIsRefusedBeforeWriting) {
  FatImageLayout layout;
  layout.sectors = 32768;
  layout.sectorsPerCluster = 4;
  const FatImage source = fat_test::MakeFatImage(dir, layout);
  ASSERT_FALSE(source.path.empty());
  fat_test::SetFatEntry(source, 2, 0xFFF7);
  auto disk = fat_test::OpenDisk(source);
  // Reserved sectors enough to cover the source's first data cluster.
  FormatParameters format = Format(resizer::kFsFat16);
  format.metaStartWanted = uint16_t(source.firstDataSector + 8);

  const CopyResult result =
      CopyVolume(*disk, {0, source.totalSectors}, *disk, {0, source.totalSectors}, format);

  EXPECT_EQ(Message(result.error), "Unable to resize partition with bad blocks");
  EXPECT_EQ(result.changed, 0);
  EXPECT_FALSE(WritesAny(disk->calls(), 0, source.totalSectors));
}

TEST_F(FatCopy, BadClusterInTheNewDataAreaStaysOutOfUse) {
  FatImageLayout layout;
  layout.sectors = 32768;
  layout.sectorsPerCluster = 4;
  layout.trailingSectors = 8192;
  const FatImage source = fat_test::MakeFatImage(dir, layout);
  ASSERT_FALSE(source.path.empty());
  const std::map<std::string, std::string> files = Populate(source, 300 << 10);
  const uint32_t badCluster = source.clusterCount - 10;
  fat_test::SetFatEntry(source, badCluster, 0xFFF7);
  const uint32_t badSector = source.ClusterSector(badCluster);
  auto disk = fat_test::OpenDisk(source);
  FormatParameters format = Format(resizer::kFsFat16);
  format.blockSectorsWanted = 1;

  const CopyResult result =
      CopyVolume(*disk, {0, source.totalSectors}, *disk, {0, source.totalSectors + 8192}, format);
  ASSERT_EQ(result.error, nullptr) << Message(result.error);

  const FatImage target = fat_test::DescribeFatImage(source.path, 0, 16);
  EXPECT_EQ(result.target.badBlocks, 4u);  // the four sectors of the bad cluster, one by one
  const uint32_t targetCluster = (badSector - target.firstDataSector) + 2;
  for (uint32_t i = 0; i < 4; ++i) {
    EXPECT_EQ(fat_test::FatEntry(target, targetCluster + i), 0xFFF7u);
  }
  EXPECT_FALSE(WritesAny(disk->calls(), badSector, 4));
  ExpectSameFiles(target, files);
}

// A 512-byte file named BOOTSECT.DOS in the root is a saved boot sector of a dual-boot setup.
// Copied from FAT16 to FAT32 it gets the FAT32 program of its kind, keeps its loader name and
// takes the target's parameter block and place; the tracked sectors follow their data.
TEST_F(FatCopy, SavedBootSectorFollowsTheCopyIntoItsNewPlace) {
  FatImageLayout layout;
  layout.sectors = 32768;
  layout.sectorsPerCluster = 4;
  const FatImage source = fat_test::MakeFatImage(dir, layout);
  ASSERT_FALSE(source.path.empty());
  std::string saved(
      reinterpret_cast<const char*>(resizer::fat::BootTemplate(resizer::fat::BootSet::kFat16, 6)),
      kSector);
  saved.replace(477, 11, "MYLOADERSYS");
  fat_test::AddFile(source, "/A.TXT", Pattern(5000, 1));
  fat_test::AddFile(source, "/BOOTSECT.DOS", saved);
  const uint32_t savedSector =
      source.ClusterSector(fat_test::ClusterChain(source, "/BOOTSECT.DOS")[0]);

  const std::string targetPath = EmptyImage("fat32.img", 70100);
  auto sourceDisk = fat_test::OpenDisk(source, true);
  auto targetDisk = vtest::FileDisk::OpenImage(targetPath);
  ASSERT_TRUE(sourceDisk && targetDisk);
  PartitionParameters sourceRecord = Record(*sourceDisk, {0, source.totalSectors});
  sourceRecord.fsType = resizer::kFsFat16;
  sourceRecord.trackedSectors = {savedSector, 0, savedSector + 1, 0};
  ASSERT_EQ(resizer::GetPartitionParameters(sourceRecord), nullptr);
  PartitionParameters target = Record(*targetDisk, {100, 70000});
  FormatParameters format = Format(resizer::kFsFat32);
  ASSERT_EQ(resizer::CopyPartition(target, sourceRecord, format, nullptr), nullptr);

  const FatImage copy = fat_test::DescribeFatImage(targetPath, 100, 32);
  const uint32_t moved = 100 + copy.ClusterSector(fat_test::ClusterChain(copy, "/BOOTSECT.DOS")[0]);
  // Inside a cluster a sector maps to nothing.
  EXPECT_EQ(target.trackedSectors, (std::array<uint32_t, 4>{moved, 0, 0, 0}));
  const std::vector<uint8_t> sector = targetDisk->Peek(moved);
  const std::vector<uint8_t> boot = targetDisk->Peek(100);
  const uint8_t* fat32Kind6 = resizer::fat::BootTemplate(resizer::fat::BootSet::kFat32, 6);
  EXPECT_TRUE(std::equal(sector.begin() + 90, sector.begin() + 477, fat32Kind6 + 90));
  EXPECT_EQ(std::string(sector.begin() + 477, sector.begin() + 488), "MYLOADERSYS");
  EXPECT_TRUE(std::equal(sector.begin() + 11, sector.begin() + 90, boot.begin() + 11));
  EXPECT_EQ(Processor::LoadLe<uint32_t>(&sector[0x1C]), 100u);
}

struct WriteFatCase {
  uint32_t type;
  uint32_t clusters;
  uint32_t bits;
  uint32_t firstPiece;  // sectors of the first write
};

class FatWriteFat : public testing::TestWithParam<WriteFatCase> {};

// Used clusters 0 -> 5 -> last form a chain; 7 is bad and 9 has no usable link.
TEST_P(FatWriteFat, WritesLinksEndsAndBadClustersInPieces) {
  const WriteFatCase& c = GetParam();
  std::unique_ptr<resizer::FATProcessor> volume;
  if (c.type == resizer::kFsFat32) {
    volume = std::make_unique<resizer::FAT32Processor>();
  } else {
    volume = std::make_unique<resizer::FAT16Processor>();
  }
  const uint32_t fatSectors = volume->GetFATSectors(c.clusters);
  auto disk = vtest::FileDisk::InMemory(1 + fatSectors);
  fsproc_test::ProgressLog::Clear();
  volume->SetPlacement(disk.get(), kSector, 0, 1 + fatSectors, nullptr,
                       fsproc_test::ProgressLog::Record, nullptr);
  volume->reservedSectors = 1;
  volume->sectorsPerFAT = fatSectors;
  volume->blockCount = c.clusters;
  const uint32_t last = c.clusters - 1;
  volume->usedClusters.Allocate(c.clusters);
  for (const uint32_t cluster : {0u, 5u, 7u, 9u, last}) volume->usedClusters.Set(cluster);
  volume->RebuildRankIndex();
  // By rank: the next rank + 3, 1 bad, 0 nothing usable, 2 end of chain.
  const uint32_t links[] = {1 + 3, 4 + 3, 1, 0, 2};
  volume->internalFAT.Resize(5, 7);
  for (uint32_t rank = 0; rank < 5; ++rank) volume->internalFAT.Set(rank, links[rank]);

  volume->WriteFAT(0);

  const std::vector<uint8_t> fat = disk->Peek(1, fatSectors);
  const auto entry = [&](uint32_t n) -> uint32_t {
    if (c.bits == 32) return Processor::LoadLe<uint32_t>(&fat[n * 4]);
    if (c.bits == 16) return Processor::LoadLe<uint16_t>(&fat[n * 2]);
    const uint32_t word = Processor::LoadLe<uint16_t>(&fat[n * 3 / 2]);
    return n % 2 == 0 ? word & 0xFFF : word >> 4;
  };
  const uint32_t ones = c.bits == 32 ? 0xFFFFFFFF : (1u << c.bits) - 1;
  const uint32_t top = c.bits == 32 ? 0x0FFFFFFF : ones;
  EXPECT_EQ(entry(0), ones - 7);  // the media byte 0xF8 widened
  EXPECT_EQ(entry(1), ones);
  EXPECT_EQ(entry(2), 7u);
  EXPECT_EQ(entry(7), last + 2);
  EXPECT_EQ(entry(last + 2), top);
  EXPECT_EQ(entry(9), top - 8);
  EXPECT_EQ(entry(11), top - 8);
  uint32_t nonZero = 0;
  for (uint32_t n = 2; n < fat.size() * 8 / c.bits; ++n) nonZero += entry(n) != 0;
  EXPECT_EQ(nonZero, 5u);
  ASSERT_FALSE(disk->calls().empty());
  EXPECT_EQ(disk->calls().front(), (Call{kSectorWrite, 1, c.firstPiece}));
  // FAT32 reports progress after every piece, the others once per copy.
  const size_t pieces = disk->calls().size();
  EXPECT_EQ(fsproc_test::ProgressLog::Calls().size(), c.bits == 32 ? pieces : 1u);
}

INSTANTIATE_TEST_SUITE_P(Types, FatWriteFat,
                         testing::Values(WriteFatCase{resizer::kFsFat16, 3000, 12, 9},
                                         WriteFatCase{resizer::kFsFat16, 40000, 16, 126},
                                         WriteFatCase{resizer::kFsFat32, 70000, 32, 127}));

}  // namespace

}  // namespace VELMORA_TEST_FILE
