// The display texts of the disk-administration screens: type, file-system and interface names,
// serial numbers, labels, positions and patterns, on the scripted engine.

#include "diskadmin/da_display_texts.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "diskadmin/tests/items_fixture.h"

namespace VELMORA_TEST_FILE {
namespace {

using datest::catalogueUnits;
using datest::units;

class DisplayTextsTest : public datest::TextsTest {
 protected:
  datest::ModelEngine engine_;
};

FXUnicodeString text(const char16_t* units) { return FXUnicodeString::fromUtf16(units); }

TEST_F(DisplayTextsTest, TextsOfCodes) {
  const std::u16string unknown = catalogueUnits(2471);
  struct Case {
    const char* name;
    std::function<FXUnicodeString()> produce;
    std::u16string expected;
  } cases[] = {
      {"type 0x07 has no leading zero", [] { return partitionTypeText(0x07); },
       u"0x7 (NTFS, HPFS)"},
      {"type 0x83", [] { return partitionTypeText(0x83); }, u"0x83 (Linux native)"},
      {"unknown type, one digit", [] { return partitionTypeName(0x0D); }, unknown + u"(D)"},
      {"unknown type, two digits", [] { return partitionTypeName(0x2A); }, unknown + u"(2A)"},
      {"unknown type in hexadecimal", [] { return partitionTypeText(0x2A); },
       u"0x2a (" + unknown + u"(2A))"},
      {"FAT32 in an LBA type", [] { return partitionFsTypeText(0x0C, 9); },
       catalogueUnits(951) + u" (LBA)"},
      {"FAT32 in its CHS type", [] { return partitionFsTypeText(0x0B, 9); }, catalogueUnits(951)},
      {"the safehold's type whatever the kind", [] { return partitionFsTypeText(0xBC, 4); },
       u"Velmora Safehold"},
      {"no kind, a type of no kind", [] { return partitionFsTypeText(0x2A, 0); },
       u"0x2a (" + unknown + u"(2A))"},
      {"a kind in a foreign type", [] { return partitionFsTypeText(0x83, 9); },
       catalogueUnits(951) + u" (partition type 0x83 (Linux native))"},
      {"long name", [] { return fileSystemName(4); }, catalogueUnits(947)},
      {"short name of FAT32", [] { return fileSystemShortName(9); }, catalogueUnits(463)},
      {"no short name for HPFS", [] { return fileSystemShortName(7); }, u""},
      {"no short name past the kinds", [] { return fileSystemShortName(11); }, u""},
      {"IDE interface", [] { return diskInterfaceText(3); }, catalogueUnits(1962)},
      {"no interface", [] { return diskInterfaceText(0); }, catalogueUnits(2472)},
      {"an interface past the table", [] { return diskInterfaceText(9); }, catalogueUnits(2472)},
      {"four integers", [] { return formatMessage4(text(u"{0}/{1}/{2}/{3}"), 1, -2, 3, 4000); },
       u"1/-2/3/4,000"},
      {"a string and an integer", [] { return formatMessage2(text(u"{0}: {1}"), text(u"a"), 12); },
       u"a: 12"},
      {"outside text into markup", [] { return literalMarkupText(text(u"<b>x\uF800y</b>")); },
       u"\uF800<b>xy</b>\uF800"},
  };
  for (const Case& c : cases) EXPECT_EQ(units(c.produce()), c.expected) << c.name;
}

TEST_F(DisplayTextsTest, SerialNumbersByKind) {
  const uint8_t ext[16] = {0x12, 0x34, 0x56, 0x78, 0x9a, 0xbc, 0xde, 0xf0,
                           0x01, 0x23, 0x45, 0x67, 0x89, 0xab, 0xcd, 0xef};
  const uint8_t ntfs[8] = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88};
  const uint8_t fat[4] = {0x78, 0x56, 0x34, 0x12};
  struct Case {
    int kind;
    const uint8_t* bytes;
    std::u16string expected;
  } cases[] = {
      {4, ext, u"12345678-9ABC-DEF0-0123-456789ABCDEF"},
      {3, ext, u"12345678-9ABC-DEF0-0123-456789ABCDEF"},
      {6, ntfs, u"8877-6655-4433-2211"},
      {8, fat, u"1234-5678"},
      {9, fat, u"1234-5678"},
      {1, ext, u""},
      {9, nullptr, u""},
  };
  for (const Case& c : cases) {
    engine_.queries[82] = c.kind;
    engine_.queries[262] = reinterpret_cast<intptr_t>(c.bytes);
    EXPECT_EQ(units(volumeSerialText()), c.expected) << c.kind;
  }
}

TEST_F(DisplayTextsTest, LabelsAreCutBeforeTrailingBlanks) {
  uint8_t fat[64] = {};
  std::memcpy(fat, "DATA  X    ", 11);
  uint8_t ntfs[64] = {};
  const char16_t ntfsUnits[] = u"Média\t ";
  for (int i = 0; i < 7; ++i) {
    ntfs[2 * i] = uint8_t(ntfsUnits[i] & 0xFF);
    ntfs[2 * i + 1] = uint8_t(ntfsUnits[i] >> 8);
  }
  EXPECT_EQ(units(volumeLabelText(fat, 9)), u"DATA  X");
  EXPECT_EQ(units(volumeLabelText(ntfs, 6)), u"Média");
  // Without bytes and kind: the pending label and kind of the engine.
  uint8_t pending[64] = {};
  std::memcpy(pending, "BOOT       ", 11);
  engine_.queries[52] = reinterpret_cast<intptr_t>(pending);
  engine_.queries[82] = 8;
  EXPECT_EQ(units(volumeLabelText()), u"BOOT");
  engine_.queries[82] = 10;
  EXPECT_EQ(units(volumeLabelText()), u"") << "swap has no label";
}

// A load reads the pending label through its own engine: the same text as the plain form.
TEST_F(DisplayTextsTest, ThePendingLabelThroughALoadsEngine) {
  uint8_t pending[64] = {};
  std::memcpy(pending, "BOOT       ", 11);
  const struct {
    const uint8_t* label;
    int kind;
    const char16_t* expected;
  } cases[] = {{pending, 8, u"BOOT"}, {pending, 10, u""}, {pending, 0, u""}, {nullptr, 8, u""}};
  for (const auto& c : cases) {
    engine_.queries[52] = reinterpret_cast<intptr_t>(c.label);
    engine_.queries[82] = c.kind;
    EXPECT_EQ(units(volumeLabelText(engine_)), c.expected) << "kind " << c.kind;
    EXPECT_EQ(units(volumeLabelText(engine_)), units(volumeLabelText())) << "kind " << c.kind;
  }
}

TEST_F(DisplayTextsTest, APendingLabelIsSentOnlyForAKindWithLabels) {
  engine_.queries[82] = 10;
  setVolumeLabelText(text(u"SWAP"));
  EXPECT_TRUE(engine_.Commands().empty());
  engine_.queries[82] = 9;
  setVolumeLabelText(text(u"DATA"));
  ASSERT_EQ(engine_.Commands().size(), 1u);
  EXPECT_EQ(engine_.Commands()[0].first, 52);
  // The engine takes the zero-ended copy over; here the test frees it.
  auto* sent = reinterpret_cast<uint8_t*>(engine_.Commands()[0].second);
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(sent)), u"DATA");
  delete[] sent;
}

TEST_F(DisplayTextsTest, PositionsOnTheDiskOfThePendingOperation) {
  datest::ModelDisk disk;
  disk.handle = 7;
  disk.answers = {{245, 63}, {244, 15}};
  datest::ModelDisk flat;
  flat.handle = 8;
  flat.answers = {{245, 0}, {244, 15}};
  engine_.disks = {disk, flat};
  struct Case {
    intptr_t disk;
    uint32_t sector;
    std::u16string text;
    uint32_t cylinder;
    uint8_t head, inTrack;
  } cases[] = {
      {7, 0, u"0/0/1", 0, 0, 1},    {7, 62, u"0/0/63", 0, 0, 63},
      {7, 63, u"0/1/1", 0, 1, 1},   {7, 1007, u"0/15/63", 0, 15, 63},
      {7, 1008, u"1/0/1", 1, 0, 1}, {7, 0xFFFFFFFF, u"4260880/4/4", 4260880, 4, 4},
      {8, 5000, u"-", 0, 0, 0},  // no geometry: nothing to divide by
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sector);
    engine_.select(99, 0);
    engine_.computer[74] = c.disk;
    DaChsTriple chs{9, 9, 9};
    // The disk of the pending operation is selected inside a bracket: the caller's disk stays.
    const datest::Answers before = engine_.selection();
    EXPECT_EQ(units(sectorToChsText(chs, c.sector)), c.text);
    EXPECT_EQ(engine_.selection(), before);
    EXPECT_EQ(chs.cylinder, c.cylinder);
    EXPECT_EQ(chs.head, c.head);
    EXPECT_EQ(chs.sector, c.inTrack);
  }
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
