// Formatting FAT volumes and writing their system area: the boot sector fields, FSInfo, the
// backup and boot-code sectors, the label in boot sector and root, the boot-code kinds, the boot
// data a new placement needs, and label changes of loaded volumes. fsck.fat, where installed,
// checks every volume made here.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "core/byte_order.h"
#include "fsproc/fat/fat_boot_templates.h"
#include "fsproc/fat/fat_directory_entry.h"
#include "fsproc/fat/fat_processor.h"
#include "fsproc/tests/fat_fixture.h"
#include "fsproc/tests/thrown_message.h"
#include "testing/checker.h"
#include "testing/file_disk.h"
#include "testing/temp_dir.h"

namespace VELMORA_TEST_FILE {

namespace {

using fat_test::NewProcessor;
using fsproc_test::ThrownMessageText;
using resizer::FAT16Processor;
using resizer::FAT32Processor;
using resizer::FATProcessor;
using resizer::FormatParameters;
using resizer::kFsFat16;
using resizer::kFsFat32;
using Bytes = std::vector<uint8_t>;

constexpr uint32_t kSector = 512;

uint16_t Le16(const Bytes& bytes, uint32_t offset) {
  return Processor::LoadLe<uint16_t>(bytes.data() + offset);
}
uint32_t Le32(const Bytes& bytes, uint32_t offset) {
  return Processor::LoadLe<uint32_t>(bytes.data() + offset);
}
std::string Text(const Bytes& bytes, uint32_t offset, uint32_t count) {
  return std::string(bytes.begin() + offset, bytes.begin() + offset + count);
}

FormatParameters NewFormat(uint32_t type, const std::string& label = {}) {
  FormatParameters format{};
  format.fsType = type;
  if (!label.empty()) {
    format.labelGiven = 1;
    std::memcpy(format.label.data(), label.data(), label.size());
  }
  return format;
}

// A sparse image file in a temporary directory, seen as a disk.
struct Image {
  explicit Image(uint32_t sectors) : path(dir / "vol.img") {
    {
      std::FILE* file = std::fopen(path.c_str(), "wb");
      std::fclose(file);
    }
    std::filesystem::resize_file(path, uint64_t{sectors} * kSector);
    disk = vtest::FileDisk::OpenImage(path);
  }
  Bytes Sector(uint32_t sector) { return disk->Peek(sector); }

  vtest::TempDir dir;
  std::string path;
  std::unique_ptr<vtest::FileDisk> disk;
};

// A processor placed on the whole image (or from start on), its layout calculated, not written.
std::unique_ptr<FATProcessor> Calculated(Image& image, const FormatParameters& format,
                                         uint32_t start = 0) {
  auto volume = NewProcessor(format.fsType);
  volume->SetPlacement(image.disk.get(), kSector, start, image.disk->last_sector + 1 - start,
                       nullptr, nullptr, nullptr);
  volume->CalculateParameters(format, nullptr);
  return volume;
}

std::unique_ptr<FATProcessor> Formatted(Image& image, const FormatParameters& format,
                                        uint32_t start = 0) {
  auto volume = Calculated(image, format, start);
  volume->Format();
  return volume;
}

// fsck.fat's verdict on a volume at the start of an image; "" when it is clean or missing.
std::string FsckComplaint(const std::string& path) {
  if (!vtest::HaveTool("fsck.fat")) return {};
  const vtest::CheckerResult result = vtest::RunChecker({"fsck.fat", "-n", "-v", path});
  if (result.exit_code == 0) return {};
  return "fsck.fat exit " + std::to_string(result.exit_code) + ": " + result.out + result.err;
}

// A loaded volume (quick mode, as a label change loads it) on the image.
std::unique_ptr<FATProcessor> Opened(Image& image, uint32_t type) {
  auto volume = NewProcessor(type);
  volume->SetPlacement(image.disk.get(), kSector, 0, image.disk->last_sector + 1, nullptr, nullptr,
                       nullptr);
  volume->ReadSuperblock();
  return volume;
}

void SetLabel(FATProcessor& volume, const std::string& label) {
  volume.SetVolumeLabel(NewFormat(volume.GetType(), label));
}

// A used directory entry for a file of size 0, which owns no cluster.
void PutEmptyFileEntry(uint8_t* entry, uint32_t index) {
  std::memset(entry, 0, resizer::fat::kEntryBytes);
  const std::string name = "FILE" + std::to_string(1000 + index) + "TXT";
  std::memcpy(entry, name.data(), 11);
  entry[resizer::fat::kAttributeOffset] = 0x20;
}

struct TotalsCase {
  uint32_t type;
  uint32_t sectors;
  uint16_t small;
  uint32_t big;
  const char* typeName;
};

std::ostream& operator<<(std::ostream& out, const TotalsCase& c) {
  return out << "type " << c.type << ", " << c.sectors << " sectors";
}

class FatTotalSectors : public testing::TestWithParam<TotalsCase> {};

TEST_P(FatTotalSectors, FollowTheVolumeSize) {
  const TotalsCase& c = GetParam();
  Image image(c.sectors);
  Formatted(image, NewFormat(c.type));
  const Bytes boot = image.Sector(0);
  EXPECT_EQ(Le16(boot, 0x13), c.small);
  EXPECT_EQ(Le32(boot, 0x20), c.big);
  const uint32_t typeOffset = c.type == kFsFat32 ? 0x52 : 0x36;
  EXPECT_EQ(Text(boot, typeOffset, 8), c.typeName);
  EXPECT_EQ(Le16(boot, 0x1FE), 0xAA55);
  EXPECT_EQ(FsckComplaint(image.path), "");
}

// 100,000 sectors with 2-sector clusters leave one sector outside the file system.
INSTANTIATE_TEST_SUITE_P(Sizes, FatTotalSectors,
                         testing::Values(TotalsCase{kFsFat16, 100000, 0, 99999, "FAT16   "},
                                         TotalsCase{kFsFat16, 60000, 60000, 60000, "FAT16   "},
                                         TotalsCase{kFsFat16, 2880, 2880, 2880, "FAT12   "},
                                         TotalsCase{kFsFat32, 140000, 0, 140000, "FAT32   "}));

TEST(FatSystemArea, NewFat32VolumeHasFsInfoAndAnEmptyRootCluster) {
  Image image(140000);
  const auto volume = Formatted(image, NewFormat(kFsFat32, "NEW VOLUME"));
  const uint32_t clusters = volume->blockCount;
  EXPECT_EQ(volume->freeBlocks, clusters - 1);

  const Bytes boot = image.Sector(0);
  EXPECT_EQ(Le32(boot, 0x2C), 2u);
  EXPECT_EQ(Le16(boot, 0x30), 1u);
  EXPECT_EQ(Le32(boot, 0x24), volume->sectorsPerFAT);
  EXPECT_EQ(boot[0x42], 0x29);
  EXPECT_EQ(Text(boot, 0x47, 11), "NEW VOLUME ");

  const Bytes info = image.Sector(1);
  EXPECT_EQ(Le32(info, 0), 0x41615252u);
  EXPECT_EQ(Le32(info, 484), 0x61417272u);
  EXPECT_EQ(Le32(info, 488), clusters - 1);
  EXPECT_EQ(Le32(info, 492), 0u);
  EXPECT_EQ(Le16(info, 510), 0xAA55);

  const Bytes fat = image.Sector(volume->reservedSectors);
  EXPECT_EQ(Le32(fat, 0) & 0x0FFFFFFF, 0x0FFFFFF8u);
  EXPECT_EQ(Le32(fat, 4) & 0x0FFFFFFF, 0x0FFFFFFFu);
  EXPECT_GE(Le32(fat, 8) & 0x0FFFFFFF, 0x0FFFFFF8u);
  EXPECT_EQ(Le32(fat, 12), 0u);

  const Bytes root = image.Sector(volume->dataStart);
  EXPECT_EQ(Text(root, 0, 11), "NEW VOLUME ");
  EXPECT_EQ(root[11], 0x08);
  EXPECT_EQ(root[32], 0);
  EXPECT_EQ(volume->sectorsWritten, volume->sectorsToCopy);
  EXPECT_EQ(FsckComplaint(image.path), "");
}

struct ReservedCase {
  uint16_t reserved;
  uint16_t backupField;
  bool sector6IsBoot;
  bool sector7IsFsInfo;
  bool sector12HasKind3Code;
};

std::ostream& operator<<(std::ostream& out, const ReservedCase& c) {
  return out << c.reserved << " reserved sectors";
}

class FatReservedSectors : public testing::TestWithParam<ReservedCase> {};

// The backup field names sector 6 only from 9 reserved sectors on, but the copies are made as
// soon as their sectors are reserved.
TEST_P(FatReservedSectors, DecideTheBackupAndBootCodeSectors) {
  const ReservedCase& c = GetParam();
  Image image(140000);
  FormatParameters format = NewFormat(kFsFat32);
  format.metaStartWanted = c.reserved;
  const auto volume = Formatted(image, format);
  ASSERT_EQ(volume->reservedSectors, c.reserved);
  const Bytes boot = image.Sector(0);
  EXPECT_EQ(Le16(boot, 0x32), c.backupField);
  EXPECT_EQ(image.Sector(6) == boot, c.sector6IsBoot);
  EXPECT_EQ(image.Sector(7) == image.Sector(1), c.sector7IsFsInfo);
  const uint8_t* kind1 = resizer::fat::Fat32SecondSector(1);
  const uint8_t* kind3 = resizer::fat::Fat32SecondSector(3);
  ASSERT_TRUE(kind1 && kind3);
  EXPECT_EQ(image.Sector(2), Bytes(kind1, kind1 + kSector));
  EXPECT_EQ(image.Sector(12) == Bytes(kind3, kind3 + kSector), c.sector12HasKind3Code);
  // fsck.fat takes a volume without the backup field for one that lost its backup.
  if (c.backupField != 0) {
    EXPECT_EQ(FsckComplaint(image.path), "");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Counts, FatReservedSectors,
    testing::Values(ReservedCase{6, 0, false, false, false}, ReservedCase{7, 0, true, false, false},
                    ReservedCase{8, 0, true, true, false}, ReservedCase{9, 6, true, true, false},
                    ReservedCase{13, 6, true, true, true}, ReservedCase{32, 6, true, true, true}));

// Sector 1 is the FAT then: a FSInfo number there would have it overwritten by the next update.
TEST(FatSystemArea, Fat32WithOneReservedSectorNamesNoFsInfo) {
  Image image(140000);
  FormatParameters format = NewFormat(kFsFat32);
  format.metaStartWanted = 1;
  Formatted(image, format);
  EXPECT_EQ(Le16(image.Sector(0), 0x30), 0u);
  EXPECT_EQ(Le32(image.Sector(1), 0) & 0x0FFFFFFF, 0x0FFFFFF8u);
}

TEST(FatSystemArea, LabelGoesIntoBootSectorAndFixedRoot) {
  Image image(60000);
  const auto volume = Formatted(image, NewFormat(kFsFat16, "DATA"));
  const Bytes boot = image.Sector(0);
  EXPECT_EQ(Text(boot, 0x2B, 11), "DATA       ");
  const Bytes root = image.Sector(volume->dataStart - volume->rootSectors);
  EXPECT_EQ(Text(root, 0, 11), "DATA       ");
  EXPECT_EQ(root[resizer::fat::kAttributeOffset], 0x08);
  const uint32_t stamp = volume->DosTimestamp();
  EXPECT_EQ(Le16(root, 22), stamp & 0xFFFF);
  EXPECT_EQ(Le16(root, 24), stamp >> 16);
  EXPECT_EQ(Le16(root, 18), stamp >> 16);
  EXPECT_EQ(root[32], 0);
  EXPECT_EQ(FsckComplaint(image.path), "");
}

TEST(FatSystemArea, NoLabelMeansNoNameAndAnEmptyRoot) {
  Image image(60000);
  const auto volume = Formatted(image, NewFormat(kFsFat16));
  EXPECT_EQ(Text(image.Sector(0), 0x2B, 11), "NO NAME    ");
  EXPECT_EQ(image.Sector(volume->dataStart - volume->rootSectors), Bytes(kSector, 0));
}

// A copy into another FAT type leaves the label alone, but its boot sector comes from a template
// whose label field is empty.
TEST(FatSystemArea, TemplateBootSectorTakesTheVolumeLabel) {
  for (const uint32_t type : {kFsFat16, kFsFat32}) {
    Image image(140000);
    auto volume = Calculated(image, NewFormat(type));
    volume->writeLabel = false;
    std::memcpy(volume->label.data(), "KEPT       ", 11);
    volume->Format();
    EXPECT_EQ(Text(image.Sector(0), type == kFsFat32 ? 0x47 : 0x2B, 11), "KEPT       ");
  }
}

TEST(FatSystemArea, LabelBytesAreNormalised) {
  Image image(60000);
  FormatParameters format = NewFormat(kFsFat16);
  format.labelGiven = 1;
  const uint8_t given[] = {0xE5, 'B', 0, 'C'};
  std::memcpy(format.label.data(), given, sizeof given);
  Formatted(image, format);
  EXPECT_EQ(Text(image.Sector(0), 0x2B, 11), "xB C       ");
}

TEST(FatSystemArea, NewBootSectorCarriesTheKindAndLoaderName) {
  for (const uint32_t type : {kFsFat16, kFsFat32}) {
    for (const uint32_t kind : {0u, 2u, 5u, 6u}) {
      SCOPED_TRACE("type " + std::to_string(type) + " kind " + std::to_string(kind));
      Image image(140000);
      auto volume = Calculated(image, NewFormat(type));
      volume->bootCodeKind = kind;
      std::memcpy(volume->loaderName.data(), "MYLOADERBIN", 11);
      volume->Format();
      const Bytes boot = image.Sector(0);
      EXPECT_EQ(volume->DetectBootCode(boot.data()), kind);
      if (kind == 5) {
        EXPECT_EQ(Text(boot, 440, 11), "MYLOADERBIN");
      }
      if (kind == 6) {
        EXPECT_EQ(Text(boot, 477, 11), "MYLOADERBIN");
      }
      EXPECT_EQ(FsckComplaint(image.path), "");
    }
  }
}

TEST(FatBootCode, RecognisesTheKindOfEveryTemplate) {
  const FAT16Processor fat16;
  const FAT32Processor fat32;
  for (const FATProcessor* volume :
       {static_cast<const FATProcessor*>(&fat16), static_cast<const FATProcessor*>(&fat32)}) {
    for (uint32_t kind = 0; kind <= 6; ++kind) {
      SCOPED_TRACE("type " + std::to_string(volume->GetType()) + " kind " + std::to_string(kind));
      Bytes sector(kSector, 0);
      volume->WriteBootCode(sector.data(), kind);
      EXPECT_EQ(volume->DetectBootCode(sector.data()), kind);
      EXPECT_EQ(Le16(sector, 510), 0xAA55);
      // The loader name and the parameter block are not part of the comparison.
      std::memcpy(&sector[kind == 5 ? 440 : 477], "OTHER   BIN", 11);
      std::memset(&sector[3], 0x5A, 59);
      if (kind >= 5) {
        EXPECT_EQ(volume->DetectBootCode(sector.data()), kind);
      }
    }
    EXPECT_EQ(volume->DetectBootCode(Bytes(kSector, 0).data()), 0u);
  }
}

TEST(FatBootCode, KindTwoIsKindThreeWithTheOtherLoader) {
  const FAT32Processor volume;
  Bytes kind2(kSector), kind3(kSector);
  volume.WriteBootCode(kind2.data(), 2);
  volume.WriteBootCode(kind3.data(), 3);
  const std::string text2(kind2.begin(), kind2.end());
  std::string text3(kind3.begin(), kind3.end());
  EXPECT_EQ(text2.find("NTLDR"), std::string::npos);
  for (size_t at = text3.find("NTLDR"); at != std::string::npos; at = text3.find("NTLDR", at)) {
    text3.replace(at, 2, "CM");
  }
  EXPECT_EQ(text2, text3);
}

TEST(FatBootCode, UnknownKindIsAnInternalError) {
  Bytes sector(kSector);
  EXPECT_EQ(ThrownMessageText([&] { FAT16Processor().WriteBootCode(sector.data(), 7); }),
            "\001Internal error: unknown OS for FAT16");
  EXPECT_EQ(ThrownMessageText([&] { FAT32Processor().WriteBootCode(sector.data(), 7); }),
            "\001Internal error: unknown OS for FAT32");
}

struct UpdateCase {
  uint32_t type;
  uint8_t noBootFix;
};

std::ostream& operator<<(std::ostream& out, const UpdateCase& c) {
  return out << "type " << c.type << (c.noBootFix ? ", boot sector kept" : "");
}

class FatUpdateBootData : public testing::TestWithParam<UpdateCase> {};

// A processor made from the stored record, as the API binds it after a restore, with FAT copy 1
// active: the other two copies become copies of it.
TEST_P(FatUpdateBootData, PlacesTheBootSectorAndCopiesTheActiveFat) {
  const UpdateCase& c = GetParam();
  constexpr uint32_t kStart = 63;
  Image image(140000 + kStart);
  FormatParameters format = NewFormat(c.type);
  format.fatCountWanted = 3;
  format.hiddenBase = kStart;
  const auto formatted = Formatted(image, format, kStart);
  resizer::PartitionParameters record{};
  formatted->GetParameters(record);
  record.fsData[8] = 1;

  const uint32_t spf = formatted->sectorsPerFAT;
  const uint32_t fat0 = kStart + formatted->reservedSectors;
  image.disk->Poke(fat0, Bytes(kSector, 0x11));
  image.disk->Poke(fat0 + 1 * spf + spf - 1, Bytes(kSector, 0x22));
  image.disk->Poke(fat0 + 2 * spf, Bytes(kSector, 0x33));
  const Bytes active = image.disk->Peek(fat0 + spf, spf);
  Bytes boot = image.Sector(kStart);
  std::memset(&boot[0x18], 0, 8);
  image.disk->Poke(kStart, boot);

  auto bound = NewProcessor(c.type);
  bound->SetPlacement(image.disk.get(), kSector, kStart, 140000, nullptr, nullptr, nullptr);
  bound->SetParameters(record);
  FormatParameters update = NewFormat(c.type);
  update.noBootFix = c.noBootFix;
  bound->UpdateBootData(update);

  EXPECT_EQ(image.disk->Peek(fat0, spf), active);
  EXPECT_EQ(image.disk->Peek(fat0 + 2 * spf, spf), active);
  EXPECT_EQ(image.disk->Peek(fat0 + spf, spf), active);
  const Bytes updated = image.Sector(kStart);
  if (c.noBootFix) {
    EXPECT_EQ(updated, boot);
    return;
  }
  EXPECT_EQ(Le16(updated, 0x18), image.disk->sectors_per_track);
  EXPECT_EQ(Le16(updated, 0x1A), image.disk->highest_head + 1u);
  EXPECT_EQ(Le32(updated, 0x1C), kStart);
  if (c.type == kFsFat32) {
    EXPECT_EQ(image.Sector(kStart + 6), updated);
  }
}

INSTANTIATE_TEST_SUITE_P(Types, FatUpdateBootData,
                         testing::Values(UpdateCase{kFsFat16, 0}, UpdateCase{kFsFat16, 1},
                                         UpdateCase{kFsFat32, 0}));

struct LabelCase {
  uint32_t type;
  uint32_t files;
  bool oldLabel;
  bool resizeRequired;
};

std::ostream& operator<<(std::ostream& out, const LabelCase& c) {
  return out << "type " << c.type << ", " << c.files << " files"
             << (c.oldLabel ? " and a label" : "");
}

class FatLabelChange : public testing::TestWithParam<LabelCase> {};

// A root of one sector (FAT16) or one 2-sector cluster (FAT32) holds 16 or 32 entries; the new
// label entry must find room after the files, an old label entry giving up its own.
TEST_P(FatLabelChange, RewritesRootAndBootSectorOrAsksForAResize) {
  const LabelCase& c = GetParam();
  Image image(140000);
  FormatParameters format = NewFormat(c.type, c.oldLabel ? "OLD" : "");
  format.rootDirWanted = 1;
  format.blockSectorsWanted = 2;
  const auto formatted = Formatted(image, format);
  const uint32_t rootSector =
      c.type == kFsFat32 ? formatted->dataStart : formatted->dataStart - formatted->rootSectors;
  const uint32_t slots = c.type == kFsFat32 ? 32 : 16;
  Bytes root = image.disk->Peek(rootSector, slots / 16);
  for (uint32_t i = 0; i < c.files; ++i) PutEmptyFileEntry(&root[(i + c.oldLabel) * 32], i);
  image.disk->Poke(rootSector, root);

  auto volume = Opened(image, c.type);
  if (c.resizeRequired) {
    EXPECT_THROW(SetLabel(*volume, "NEWLABEL"), resizer::ResizeRequired);
    EXPECT_EQ(image.disk->Peek(rootSector, slots / 16), root);
    return;
  }
  SetLabel(*volume, "NEWLABEL");
  const Bytes written = image.disk->Peek(rootSector, slots / 16);
  for (uint32_t i = 0; i < c.files; ++i) {
    EXPECT_EQ(Text(written, i * 32, 11), Text(root, (i + c.oldLabel) * 32, 11));
  }
  EXPECT_EQ(Text(written, c.files * 32, 11), "NEWLABEL   ");
  EXPECT_EQ(written[c.files * 32 + 11], 0x08);
  const uint32_t labelOffset = c.type == kFsFat32 ? 0x47 : 0x2B;
  EXPECT_EQ(Text(image.Sector(0), labelOffset, 11), "NEWLABEL   ");
  EXPECT_EQ(FsckComplaint(image.path), "");
}

INSTANTIATE_TEST_SUITE_P(
    Roots, FatLabelChange,
    testing::Values(LabelCase{kFsFat16, 15, false, false}, LabelCase{kFsFat16, 14, true, false},
                    LabelCase{kFsFat16, 15, true, false}, LabelCase{kFsFat16, 16, false, true},
                    LabelCase{kFsFat32, 31, true, false}, LabelCase{kFsFat32, 32, false, true}));

// fsck.fat compares the backup boot sector with sector 0, so a stale label there shows.
TEST(FatLabelChange, Fat32AlsoRewritesTheBackupBootSector) {
  for (const uint16_t reserved : {7, 32}) {
    SCOPED_TRACE("reserved " + std::to_string(reserved));
    Image image(140000);
    FormatParameters format = NewFormat(kFsFat32, "OLD");
    format.metaStartWanted = reserved;
    Formatted(image, format);
    auto volume = Opened(image, kFsFat32);
    SetLabel(*volume, "RENAMED");
    const Bytes boot = image.Sector(0);
    EXPECT_EQ(Text(boot, 0x47, 11), "RENAMED    ");
    EXPECT_EQ(image.Sector(6), boot);
    if (reserved >= 9) {
      EXPECT_EQ(FsckComplaint(image.path), "");
    }
  }
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
