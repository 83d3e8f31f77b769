// The assembled boot templates keep the byte layout that the processors, recognition and the
// loader installer rely on. What the programs do is checked by booting them in qemu
// (fsproc_tool_fat_boot.sh).

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>

#include "fsproc/fat/fat_boot_templates.h"

namespace VELMORA_TEST_FILE {

namespace {

using resizer::fat::BootSet;
using resizer::fat::BootTemplate;
using resizer::fat::Fat32SecondSector;
using resizer::fat::kBootSectorBytes;

std::string_view Bytes(const uint8_t* sector, uint32_t offset, size_t length) {
  return {reinterpret_cast<const char*>(sector) + offset, length};
}

std::string_view Sector(const uint8_t* sector) { return Bytes(sector, 0, kBootSectorBytes); }

std::string SetName(BootSet set) { return set == BootSet::kFat16 ? "FAT16" : "FAT32"; }

constexpr std::string_view kNonSystem = "\rNon-system disk, press any key...\a";

struct Frame {
  BootSet set;
  uint32_t kind;
  std::string_view jump;
  std::string_view oemName;
  uint32_t programStart;  // where the parameter block ends
  uint32_t entry;         // where the jump lands
};

constexpr Frame kFrames[] = {
    {BootSet::kFat16, 0, "\xE9\xA9\x01", "LOADMGR0", 62, 0x1AC},
    {BootSet::kFat16, 1, "\xEB\x3C\x90", "MSWIN4.1", 62, 62},
    {BootSet::kFat16, 3, "\xEB\x3C\x90", "MSWIN4.1", 62, 62},
    {BootSet::kFat16, 4, "\xEB\x42\x90", "PTSDOS70", 62, 68},
    {BootSet::kFat16, 5, "\xEB\x42\x90", "LOADMGR0", 62, 68},
    {BootSet::kFat16, 6, "\xEB\x42\x90", "LOADMGR0", 62, 68},
    {BootSet::kFat32, 0, "\xE9\xA9\x01", "LOADMGR0", 90, 0x1AC},
    {BootSet::kFat32, 1, "\xEB\x58\x90", "MSWIN4.1", 90, 90},
    {BootSet::kFat32, 3, "\xEB\x58\x90", "MSWIN4.1", 90, 90},
    {BootSet::kFat32, 4, "\xEB\x5E\x90", "PTSDOS70", 90, 96},
    {BootSet::kFat32, 5, "\xEB\x5E\x90", "LOADMGR0", 90, 96},
    {BootSet::kFat32, 6, "\xEB\x5E\x90", "LOADMGR0", 90, 96},
};

TEST(FatBootTemplates, EveryTemplateHasTheFixedFrame) {
  for (const Frame& frame : kFrames) {
    SCOPED_TRACE(SetName(frame.set) + " kind " + std::to_string(frame.kind));
    const uint8_t* sector = BootTemplate(frame.set, frame.kind);
    ASSERT_NE(sector, nullptr);
    EXPECT_EQ(Bytes(sector, 0, 3), frame.jump);
    EXPECT_EQ(Bytes(sector, 3, 8), frame.oemName);
    EXPECT_EQ(Bytes(sector, 11, frame.programStart - 11),
              std::string(frame.programStart - 11, '\0'))
        << "the parameter block must stay zero";
    const uint32_t target = sector[0] == 0xE9 ? 3 + (sector[1] | sector[2] << 8) : 2 + sector[1];
    EXPECT_EQ(target, frame.entry);
    EXPECT_EQ(Bytes(sector, 510, 2), "\x55\xAA");
  }
}

TEST(FatBootTemplates, NoTemplateForOtherKinds) {
  for (const BootSet set : {BootSet::kFat16, BootSet::kFat32}) {
    EXPECT_EQ(BootTemplate(set, 2), nullptr);  // made from kind 3 by the processor
    EXPECT_EQ(BootTemplate(set, 7), nullptr);
  }
  for (const uint32_t kind : {0u, 2u, 4u, 5u, 6u}) EXPECT_EQ(Fat32SecondSector(kind), nullptr);
  EXPECT_EQ(Sector(BootTemplate(BootSet::kFat16, 0)), Sector(BootTemplate(BootSet::kFat32, 0)));
}

// Texts and names at fixed places: the loader name of kinds 5 and 6 is per volume and must lie
// past the bytes recognition compares (up to 439 and 476).
struct PlacedText {
  BootSet set;
  uint32_t kind;
  uint32_t offset;
  std::string_view text;
};

constexpr std::string_view kPacketHead{"\x10\x00\x01\x00\x00\x7E", 6};

constexpr PlacedText kPlacedTexts[] = {
    {BootSet::kFat16, 0, 0x1B9, kNonSystem},  {BootSet::kFat16, 0, 0x1DD, "LOADMGR SYS"},
    {BootSet::kFat16, 6, 441, kNonSystem},    {BootSet::kFat16, 6, 477, "LOADMGR SYS"},
    {BootSet::kFat32, 6, 441, kNonSystem},    {BootSet::kFat32, 6, 477, "LOADMGR SYS"},
    {BootSet::kFat16, 5, 440, "LOADMGR SYS"}, {BootSet::kFat16, 5, 451, kNonSystem},
    {BootSet::kFat32, 5, 440, "LOADMGR SYS"}, {BootSet::kFat32, 5, 451, kNonSystem},
    {BootSet::kFat16, 6, 62, kPacketHead},    {BootSet::kFat32, 6, 90, kPacketHead},
};

TEST(FatBootTemplates, TextsAndNamesSitAtTheirOffsets) {
  for (const PlacedText& placed : kPlacedTexts) {
    SCOPED_TRACE(SetName(placed.set) + " kind " + std::to_string(placed.kind) + " at " +
                 std::to_string(placed.offset));
    const uint8_t* sector = BootTemplate(placed.set, placed.kind);
    EXPECT_EQ(Bytes(sector, placed.offset, placed.text.size()), placed.text);
  }
}

// The texts each program shows, with their leading CR (LF) and closing CR LF or bell, and the
// file names recognition looks for.
struct ProgramTexts {
  uint32_t kind;
  std::string_view texts[4];
};

constexpr ProgramTexts kProgramTexts[] = {
    {1,
     {"\r\nInvalid system disk", "\r\nDisk I/O error",
      "\r\nReplace the disk, and then press any key\r\n", "IO      SYSMSDOS   SYS"}},
    {3,
     {"\r\nNTLDR is missing", "\r\nDisk error", "\r\nPress any key to restart\r\n", "NTLDR      "}},
    {4, {kNonSystem, "PTSDOS  SYS"}},
};

TEST(FatBootTemplates, ProgramsCarryTheirTextsAndFileNames) {
  for (const BootSet set : {BootSet::kFat16, BootSet::kFat32}) {
    for (const ProgramTexts& program : kProgramTexts) {
      SCOPED_TRACE(SetName(set) + " kind " + std::to_string(program.kind));
      const std::string_view sector = Sector(BootTemplate(set, program.kind));
      for (const std::string_view text : program.texts) {
        if (text.empty()) continue;
        EXPECT_NE(sector.find(text), std::string_view::npos) << text;
      }
    }
  }
  const std::string_view fat32Kind1 = Sector(BootTemplate(BootSet::kFat32, 1));
  EXPECT_NE(fat32Kind1.find("WINBOOT SYS"), std::string_view::npos);
}

// Kind 2 turns every "NTLDR" of the kind-3 sector into "CMLDR": the name the program searches
// for must be one of them, and the FAT32 second sector must not hold a copy of its own.
TEST(FatBootTemplates, KindThreeNamesItsLoaderOnlyInTheBootSector) {
  for (const BootSet set : {BootSet::kFat16, BootSet::kFat32}) {
    const std::string_view sector = Sector(BootTemplate(set, 3));
    size_t count = 0;
    for (size_t at = sector.find("NTLDR"); at != std::string_view::npos;
         at = sector.find("NTLDR", at + 1)) {
      ++count;
    }
    EXPECT_EQ(count, 2u) << SetName(set);
    EXPECT_EQ(sector.find("CMLDR"), std::string_view::npos);
  }
  for (const uint32_t kind : {1u, 3u}) {
    const std::string_view second = Sector(Fat32SecondSector(kind));
    EXPECT_EQ(second.find("NTLDR"), std::string_view::npos);
    EXPECT_EQ(second.substr(510), "\x55\xAA") << "the boot sector checks it before jumping";
  }
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
