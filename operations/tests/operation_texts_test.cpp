// The display texts of kinds, types, partitions, disks, errors and labels, on the scripted engine
// and the real catalogue.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/message_catalogue.h"
#include "core/size_formats.h"
#include "core/tests/pinned_locale.h"
#include "disk/fs_kind.h"
#include "operations/fs_manager.h"
#include "operations/fs_texts.h"
#include "operations/partition_texts.h"
#include "operations/pending_state.h"
#include "operations/tests/scripted_engine.h"
#include "operations/volume_label.h"

namespace DaProcessor {
namespace {

using testing::ScriptedEngine;

std::u16string Catalog(int slot) { return CatalogText(slot); }
std::u16string Str(const Processor::String& text) {
  return std::u16string(text.getBuffer(), text.length());
}

class OperationTextsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(LoadMessageCatalogFile(VELMORA_MESSAGE_CATALOGUE)); }
  // The type-byte rules of the resizable kinds answer only once the processors are registered.
  void SetUp() override { resize_enabled = 1; }
  void TearDown() override { resize_enabled = 0; }

  core_test::PinnedLocale locale_{"en_US"};
  ScriptedEngine engine_;
};

TEST_F(OperationTextsTest, KindNamesAndTheDisplayOrder) {
  struct Case {
    int kind, fat_width, slot;
  } cases[] = {{8, 12, 949}, {8, 16, 950},  {8, 32, 950},   {9, 16, 951},  {0, 16, 955},
               {6, 16, 956}, {10, 16, 954}, {11, 16, 2471}, {-1, 16, 2471}};
  for (const Case& c : cases) {
    EXPECT_EQ(FsKindName(c.kind, c.fat_width), Catalog(c.slot)) << c.kind << "/" << c.fat_width;
  }
  FsManager manager;
  ASSERT_EQ(manager.Count(), 10u);
  EXPECT_EQ(manager.KindAt(0), 6);
  EXPECT_EQ(manager.KindAt(9), 0);
  EXPECT_EQ(manager.IndexOf(4), 3u);
  EXPECT_EQ(manager.IndexOf(7), 0u);  // not listed: NTFS's place, not an error value
  EXPECT_EQ(manager.DefaultKind(), 9);
}

TEST_F(OperationTextsTest, FileSystemAndTypeTexts) {
  Processor::String text;
  FileSystemText(text, 0x0C, 9);
  EXPECT_EQ(Str(text), Catalog(951) + u" (LBA)");
  FileSystemText(text, 0x0B, 9);
  EXPECT_EQ(Str(text), Catalog(951));

  // A type that implies a kind other than the partition's: pattern 869 with the name and type.
  FileSystemText(text, 0x07, 0);
  Processor::String type_text;
  PartitionTypeText(type_text, 0x07);
  EXPECT_EQ(Str(type_text).substr(0, 6), u"0x07 (");
  EXPECT_EQ(Str(text), Catalog(955) + u" (partition type " + Str(type_text) + u")");

  // An unknown type byte is named "Unknown(XX)".
  EXPECT_EQ(Str(PartitionTypeName(0x2A)), Catalog(2471) + u"(2A)");
}

TEST_F(OperationTextsTest, PartitionDeviceNames) {
  struct Case {
    const char* name;
    int style;
    intptr_t bus, controller, channel, unit, number;
    std::u16string expected;
  } cases[] = {
      {"second channel's second unit", 2, 2, 0, 1, 1, 5, u"hdd5"},
      {"first unit", 2, 3, 0, 0, 0, 1, u"hda1"},
      {"another bus", 2, 1, 0, 0, 0, 5, u"sd?5"},
      {"second controller", 2, 2, 1, 0, 0, 1, u"hd?1"},
      {"channel above 1", 2, 2, 0, 2, 0, 3, u"hd?3"},
      {"no number", 2, 2, 0, 0, 0, 0xFFFF, u"kept"},
      {"BIOS name", 1, 2, 0, 0, 0, 2, u"d(0)p(2)"},
      {"BIOS name without number", 1, 2, 0, 0, 0, 0, u"kept"},
  };
  for (const Case& c : cases) {
    engine_.queries = {{184, c.bus},  {185, c.controller}, {186, c.channel},
                       {187, c.unit}, {250, c.number},     {183, 1},
                       {177, 0x80}};
    Processor::String text(u"kept");
    EXPECT_TRUE(PartitionDetailsText(text, c.style, 0)) << c.name;
    EXPECT_EQ(Str(text), c.expected) << c.name;
  }
  Processor::String text;
  EXPECT_FALSE(PartitionDetailsText(text, 3, 0));
}

TEST_F(OperationTextsTest, AGivenPartitionIsNamedInsideASavedSelection) {
  engine_.queries = {{250, 2}, {183, 0}};
  Processor::String text;
  ASSERT_TRUE(PartitionDetailsText(text, kDetailsBiosName, 77));
  EXPECT_EQ(Str(text), u"d(?)p(2)");
  auto commands = engine_.Commands();
  ASSERT_FALSE(commands.empty());
  EXPECT_EQ(commands.front(), ScriptedEngine::SentCommand(60, 139));
  EXPECT_EQ(commands[commands.size() - 2], ScriptedEngine::SentCommand(51, 77));
  EXPECT_EQ(commands.back(), ScriptedEngine::SentCommand(59, 139));
}

TEST_F(OperationTextsTest, PartitionAndDiskTexts) {
  Processor::String text;
  engine_.queries = {{54, 'D'}, {42, 1}, {250, 2}};
  PartitionText(text, 0);
  EXPECT_EQ(Str(text), u"D:");
  engine_.queries[54] = 0;
  PartitionText(text, 0);
  EXPECT_EQ(Str(text), u"1-2");
  // A and B count as drive letters here, though the descriptions show "-" for them.
  engine_.queries[54] = 'A';
  EXPECT_EQ(DriveLetterOf(0), u'A');
  engine_.queries[54] = 'a';
  EXPECT_EQ(DriveLetterOf(0), 0);

  engine_.queries = {{43, 3}};
  DiskCaption(text, 0);
  EXPECT_EQ(Str(text), u"Disk 3");
  static const char16_t kStoredName[] = u"Backup disk";
  engine_.queries = {{108, 3}, {199, reinterpret_cast<intptr_t>(kStoredName)}};
  DiskCaption(text, 2);
  EXPECT_EQ(Str(text), u"Backup disk");
  NoDiskText(text);
  EXPECT_EQ(Str(text), Catalog(654));
}

TEST_F(OperationTextsTest, DiskListTexts) {
  // Records as the engine lays them out: handle, number, then four words of its own.
  uint32_t records[3][6] = {{11, 0}, {0, 4}, {0, 0}};
  engine_.disk_numbers = {};
  engine_.queries = {{272, 3}, {273, reinterpret_cast<intptr_t>(records)}, {43, 2}};
  EXPECT_EQ(Str(DiskListText()), u"2, 4, ?");
  engine_.queries[272] = 0;
  EXPECT_EQ(Str(DiskListText()), u"*");
}

TEST_F(OperationTextsTest, ErrorTexts) {
  struct Case {
    int code;
    const char* engine_text;
    std::u16string expected;
  } cases[] = {
      {0, "ignored", u""},
      {34, nullptr, Catalog(2046)},
      {3, nullptr, Catalog(2069)},
      {1, nullptr, Catalog(2077)},
      {1, "Internal error: odd", u"Internal error: odd"},
      {12, "", Catalog(2077)},
      {40, "Beyond the table", u"Beyond the table"},
  };
  for (const Case& c : cases) {
    Processor::String text(u"old");
    EXPECT_EQ(ErrorText(text, c.code, c.engine_text), static_cast<int32_t>(c.expected.size()));
    EXPECT_EQ(Str(text), c.expected) << c.code;
  }
}

TEST_F(OperationTextsTest, VolumeLabelsRoundTrip) {
  ASSERT_TRUE(Processor::InitSizeFormats());  // names the code pages
  struct Case {
    int kind;
    std::u16string label;
  } cases[] = {{9, u"DATA"}, {6, u"Windows Daten"}, {4, u"root"}, {0, u""}};
  for (const Case& c : cases) {
    uint8_t sent[kRawLabelBytes] = {};
    engine_.queries = {{82, c.kind}};
    engine_.command_effects[52] = [&sent](intptr_t value) {
      std::memcpy(sent, reinterpret_cast<const void*>(value), kRawLabelBytes);
    };
    SetVolumeLabel(Processor::String(c.label.data(), static_cast<int32_t>(c.label.size())));
    engine_.queries[52] = reinterpret_cast<intptr_t>(sent);
    Processor::String text;
    GetVolumeLabel(text);
    EXPECT_EQ(Str(text), c.label) << c.kind;
  }
  // FAT pads with blanks to 11 bytes; the blanks are not part of the label.
  const uint8_t padded[kRawLabelBytes] = {'N', 'O', ' ', 'N', 'A', 'M', 'E', ' ', ' ', ' ', ' '};
  char16_t buffer[16];
  EXPECT_EQ(GetVolumeLabel(buffer, 16, padded, 8), 7);
  EXPECT_EQ(std::u16string(buffer), u"NO NAME");
  // Too small a buffer gets nothing, but the length tells what is needed.
  buffer[0] = u'x';
  EXPECT_EQ(GetVolumeLabel(buffer, 7, padded, 8), 7);
  EXPECT_EQ(buffer[0], u'x');
  Processor::FreeSizeFormats();
}

}  // namespace
}  // namespace DaProcessor
