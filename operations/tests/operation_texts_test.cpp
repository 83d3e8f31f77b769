// The display texts of kinds, types, partitions, disks, errors and labels beyond the Parts'
// examples (text_examples_test.cpp), on the scripted engine and the real catalogue.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/message_catalogue.h"
#include "operations/fs_manager.h"
#include "operations/fs_texts.h"
#include "operations/partition_texts.h"
#include "operations/pending_state.h"
#include "operations/tests/pending_items.h"
#include "operations/volume_label.h"

namespace DaProcessor::testing {
namespace VELMORA_TEST_FILE {
namespace {

std::u16string Catalog(int slot) { return CatalogText(slot); }

class TextsTest : public OperationTextsTest {
 protected:
  ScriptedEngine engine_;  // plain query answers, in place of the pending items
};

TEST_F(TextsTest, KindNamesAndTheDisplayOrder) {
  EXPECT_EQ(FsKindName(8, 32), Catalog(950));
  EXPECT_EQ(FsKindName(11, 16), Catalog(2471));
  EXPECT_EQ(FsKindName(-1, 16), Catalog(2471));
  FsManager manager;
  ASSERT_EQ(manager.Count(), 10u);
  const int order[] = {6, 9, 8, 4, 3, 1, 5, 2, 10, 0};
  for (uint32_t i = 0; i < manager.Count(); ++i) {
    EXPECT_EQ(manager.KindAt(i), order[i]);
    EXPECT_EQ(manager.IndexOf(order[i]), i);
  }
  EXPECT_EQ(manager.DefaultKind(), 9);
}

TEST_F(TextsTest, TypeTexts) {
  Processor::String text;
  FileSystemText(text, 0x0B, 9);
  EXPECT_EQ(Str(text), Catalog(951));
  FileSystemText(text, 0x2A, 0);  // neither kind nor a type that implies one
  EXPECT_EQ(Str(text), Catalog(2471).insert(0, u"0x2A (") + u"(2A))");
  EXPECT_EQ(Str(PartitionTypeName(0x2A)), Catalog(2471) + u"(2A)");
}

TEST_F(TextsTest, PartitionDeviceNames) {
  struct Case {
    const char* name;
    int style;
    intptr_t bus, controller, channel, unit, number;
    std::u16string expected;
  } cases[] = {
      {"first unit", 2, 3, 0, 0, 0, 1, u"hda1"},
      {"second controller", 2, 2, 1, 0, 0, 1, u"hd?1"},
      {"channel above 1", 2, 2, 0, 2, 0, 3, u"hd?3"},
      {"unit above 1", 2, 2, 0, 0, 2, 3, u"hd?3"},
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
  Processor::String text(u"kept");
  EXPECT_FALSE(PartitionDetailsText(text, 3, 0));
  EXPECT_EQ(Str(text), u"kept");

  // On an archive computer the name the engine keeps for the partition wins.
  static const char16_t kStoredName[] = u"C: System";
  engine_.queries = {{108, 3}, {274, reinterpret_cast<intptr_t>(kStoredName)}, {250, 1}};
  PartitionDetailsText(text, kDetailsShortName, 0);
  EXPECT_EQ(Str(text), u"C: System");
}

// The reading for many partitions answers as the details text: the same text where there is one,
// nothing written where a style or a missing number gives none.
TEST_F(TextsTest, TheCurrentNumberTextAnswersAsTheDetailsText) {
  static const char16_t kStoredName[] = u"C: System";
  struct Case {
    intptr_t archive, name, bus, channel, number;
  };
  const Case cases[] = {
      {0, 0, 3, 0, 1},      {0, 0, 3, 1, 4},      {0, 0, 5, 0, 2},
      {0, 0, 3, 0, 0},      {0, 0, 3, 0, 0xFFFF}, {0, 0, 2, 2, 12},
      {3, 1, 3, 0, 5},      {3, 0, 3, 0, 5},      {3, 1, 3, 0, 0},
  };
  for (const Case& c : cases) {
    for (int style = 0; style <= 3; ++style) {
      engine_.queries = {{108, c.archive}, {184, c.bus},     {185, 0},   {186, c.channel},
                         {187, 0},         {250, c.number},  {183, 1},   {177, 0x81}};
      if (c.name != 0) engine_.queries[274] = reinterpret_cast<intptr_t>(kStoredName);
      Processor::String details;
      PartitionDetailsText(details, style, 0);
      Processor::String text(u"kept");
      const int32_t length = CurrentPartitionNumberText(text, style);
      const std::string what = "style " + std::to_string(style) + ", number " +
                               std::to_string(c.number) + ", archive " + std::to_string(c.archive);
      const bool numbered = style == kDetailsBiosName || style == kDetailsDeviceName;
      EXPECT_EQ(length, numbered ? details.length() : 0) << what;
      EXPECT_EQ(Str(text), length == 0 ? u"kept" : Str(details)) << what;
    }
  }
}

TEST_F(TextsTest, AGivenPartitionIsNamedInsideASavedSelection) {
  engine_.queries = {{250, 2}, {183, 0}};
  Processor::String text;
  ASSERT_TRUE(PartitionDetailsText(text, kDetailsBiosName, 77));
  EXPECT_EQ(Str(text), u"d(?)p(2)");
  auto commands = engine_.Commands();
  ASSERT_GE(commands.size(), 3u);
  EXPECT_EQ(commands.front(), ScriptedEngine::SentCommand(60, 139));
  EXPECT_EQ(commands[commands.size() - 2], ScriptedEngine::SentCommand(51, 77));
  EXPECT_EQ(commands.back(), ScriptedEngine::SentCommand(59, 139));
}

TEST_F(TextsTest, DiskTexts) {
  Processor::String text;
  engine_.queries = {{43, 3}};
  DiskCaption(text, 0);
  EXPECT_EQ(Str(text), u"Disk 3");
  static const char16_t kStoredName[] = u"Backup disk";
  engine_.queries = {{108, 3}, {199, reinterpret_cast<intptr_t>(kStoredName)}};
  DiskCaption(text, 2);
  EXPECT_EQ(Str(text), u"Backup disk");
  NoDiskText(text);
  EXPECT_EQ(Str(text), Catalog(654));

  // Records as the engine lays them out: handle, number, then four words of its own.
  uint32_t records[3][6] = {{11, 0}, {0, 4}, {0, 0}};
  engine_.queries = {{272, 3}, {273, reinterpret_cast<intptr_t>(records)}, {43, 2}};
  EXPECT_EQ(Str(DiskListText()), u"2, 4, ?");
}

TEST_F(TextsTest, PartitionCaptions) {
  static const uint8_t kPendingLabel[kRawLabelBytes] = {'N', 'E', 'W'};
  static const char16_t kStoredName[] = u"hda1 copy";
  const Queries local = {{54, 'D'}, {82, 9}};
  struct Case {
    const char* name;
    Queries queries;
    std::u16string label, detail, fallback, expected;
  } cases[] = {
      {"label and letter", local, u"DATA", u"", u"", u"DATA (D:)"},
      {"detail given", local, u"DATA", u"first", u"", u"DATA (first)"},
      {"the pending edit's label",
       {{54, 'D'}, {82, 9}, {52, intptr_t(kPendingLabel)}},
       u"",
       u"",
       u"spare",
       u"NEW (D:)"},
      {"the fallback", local, u"", u"", u"spare", u"spare (D:)"},
      {"the kind's name", local, u"", u"", u"", Catalog(951) + u" (D:)"},
      {"archive",
       {{108, 3}, {250, 1}, {274, intptr_t(kStoredName)}},
       u"DATA",
       u"",
       u"",
       u"hda1 copy (DATA)"},
      {"archive without label",
       {{108, 3}, {250, 1}, {274, intptr_t(kStoredName)}},
       u"",
       u"",
       u"",
       u"hda1 copy"},
  };
  for (const Case& c : cases) {
    engine_.queries = c.queries;
    Processor::String text;
    auto wide = [](const std::u16string& s) {
      return Processor::String(s.data(), static_cast<int32_t>(s.size()));
    };
    PartitionCaption(text, wide(c.label), wide(c.detail), wide(c.fallback));
    EXPECT_EQ(Str(text), c.expected) << c.name;
  }
}

TEST_F(TextsTest, ErrorTexts) {
  struct Case {
    int code;
    const char* engine_text;
    std::u16string expected;
  } cases[] = {
      {0, "ignored", u""},          {3, nullptr, Catalog(2069)},
      {37, nullptr, Catalog(2053)}, {1, "Internal error: odd", u"Internal error: odd"},
      {12, "", Catalog(2077)},      {40, "Beyond the table", u"Beyond the table"},
  };
  for (const Case& c : cases) {
    Processor::String text(u"old");
    EXPECT_EQ(ErrorText(text, c.code, c.engine_text), static_cast<int32_t>(c.expected.size()));
    EXPECT_EQ(Str(text), c.expected) << c.code;
  }
}

// The engine takes the label as a UTF-16 text of its own, cut at the kind's length, and keeps it
// in the file system's form, which GetVolumeLabel reads back.
TEST_F(TextsTest, VolumeLabelsGoToTheEngineAsOwnedTextAndComeBackDecoded) {
  struct Case {
    int kind;
    std::u16string label;
    std::u16string sent;
    std::vector<uint8_t> kept;
  } cases[] = {
      {9, u"DATA", u"DATA", {'D', 'A', 'T', 'A'}},
      {8, u"A LONG LABEL", u"A LONG LABE", {'A', ' ', 'L', 'O', 'N', 'G', ' ', 'L', 'A', 'B', 'E'}},
      {6, u"Wi", u"Wi", {'W', 0, 'i', 0}},
  };
  for (const Case& c : cases) {
    std::u16string sent;
    int sends = 0;
    engine_.queries = {{82, c.kind}};
    engine_.command_effects[52] = [&](intptr_t value) {
      ++sends;
      sent = reinterpret_cast<const char16_t*>(value);
      delete[] reinterpret_cast<uint8_t*>(value);
    };
    SetVolumeLabel(Processor::String(c.label.data(), static_cast<int32_t>(c.label.size())));
    EXPECT_EQ(sent, c.sent) << c.kind;
    uint8_t kept[kRawLabelBytes] = {};
    std::copy(c.kept.begin(), c.kept.end(), kept);
    engine_.queries[52] = reinterpret_cast<intptr_t>(kept);
    Processor::String text;
    GetVolumeLabel(text);
    EXPECT_EQ(Str(text), c.sent) << c.kind;
    engine_.queries = {{82, 0}};
    SetVolumeLabel(u"NONE", 4);
    EXPECT_EQ(sends, 1) << "a kind without a label gets none";
  }
  // Too small a buffer gets nothing, but the length tells what is needed.
  const uint8_t padded[kRawLabelBytes] = {'N', 'O', ' ', 'N', 'A', 'M', 'E', ' ', ' ', ' ', ' '};
  char16_t buffer[16] = {u'x'};
  EXPECT_EQ(GetVolumeLabel(buffer, 7, padded, 8), 7);
  EXPECT_EQ(buffer[0], u'x');
  EXPECT_EQ(GetVolumeLabel(buffer, 8, padded, 8), 7);
  EXPECT_EQ(std::u16string(buffer), u"NO NAME");
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
}  // namespace DaProcessor::testing
