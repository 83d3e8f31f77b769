// The examples that the Parts give for the operation texts, in one table: each case sets up the
// scripted engine, produces a text and compares it with the catalogue's or a literal text.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/message_catalogue.h"
#include "operations/describe_pending.h"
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

std::u16string Number(int64_t value) {
  std::string digits = std::to_string(value);
  return std::u16string(digits.begin(), digits.end());
}

// Describes the items and lists each entry's weight, then the total weight: "400 266 166 / 832".
std::u16string DescribedWeights(PendingItems& pending, std::vector<PendingItem> items) {
  pending.items = std::move(items);
  DescribePendingOperations(0, false);
  std::u16string text;
  for (const DescriptionEntry* entry : Entries()) text += Number(entry->weight) + u" ";
  return text + u"/ " + Number(DescriptionTotalWeight());
}

std::u16string DescribedTitle(PendingItems& pending, const Queries& before, const Queries& after) {
  PendingItem item{8, 1};
  item.states = {before, after, Queries{}};
  pending.items = {item};
  DescribePendingOperations(0, false);
  return Entries().empty() ? u"no entry" : Str(Entries().front()->title);
}

Queries With(Queries queries, int id, intptr_t value) {
  queries[id] = value;
  return queries;
}

// Answers from the table alone, in place of the pending items.
void AnswerPlainly(PendingItems& pending, Queries queries) {
  pending.engine.query_functions.clear();
  pending.engine.queries = std::move(queries);
}

std::u16string DetailsText(PendingItems& pending, int style, Queries queries) {
  AnswerPlainly(pending, std::move(queries));
  Processor::String text(u"unchanged");
  bool produced = PartitionDetailsText(text, style, 0);
  return (produced ? u"" : u"false: ") + Str(text);
}

std::u16string Text(const std::function<void(Processor::String&)>& produce) {
  Processor::String text;
  produce(text);
  return Str(text);
}

TEST_F(OperationTextsTest, TheExamplesOfTheParts) {
  const Queries partition = PendingItems::Partition(4, 63, 100);
  static const uint32_t kNoHandleNorNumber[6] = {};
  static const uint8_t kPaddedFatLabel[kRawLabelBytes] = {'D', 'A', 'T', 'A', ' ', ' ',
                                                          ' ', ' ', ' ', ' ', ' '};
  struct Case {
    const char* name;
    std::function<std::u16string(PendingItems&)> produce;
    std::u16string expected;
  } cases[] = {
      {"FAT32 in an LBA type",
       [](PendingItems&) { return Text([](auto& t) { FileSystemText(t, 0x0C, 9); }); },
       Catalog(951) + u" (LBA)"},
      {"no file system in type 0x07",
       [](PendingItems&) { return Text([](auto& t) { FileSystemText(t, 0x07, 0); }); },
       Catalog(955) + u" (partition type 0x07 (NTFS, HPFS))"},
      {"FAT12/16 named by its width",
       [](PendingItems&) { return std::u16string(FsKindName(8, 12)) + u"/" + FsKindName(8, 16); },
       Catalog(949) + u"/" + Catalog(950)},
      {"a kind not in the display order",
       [](PendingItems&) { return Number(FsManager().IndexOf(7)); }, u"0"},
      {"second channel, second unit",
       [](PendingItems& p) {
         return DetailsText(p, 2, {{184, 2}, {186, 1}, {187, 1}, {250, 5}});
       },
       u"hdd5"},
      {"another bus",
       [](PendingItems& p) {
         return DetailsText(p, 2, {{184, 1}, {250, 5}});
       },
       u"sd?5"},
      {"no partition number",
       [](PendingItems& p) {
         return DetailsText(p, 2, {{184, 2}, {250, 0xFFFF}});
       },
       u"unchanged"},
      {"first BIOS disk",
       [](PendingItems& p) {
         return DetailsText(p, 1, {{183, 1}, {177, 0x80}, {250, 2}});
       },
       u"d(0)p(2)"},
      {"weights scaled by 3",
       [](PendingItems& p) {
         return DescribedWeights(p, {{13, 1200}, {13, 800}, {13, 500}});
       },
       u"400 266 166 / 832"},
      {"a user operation's weight left out of the divisor",
       [](PendingItems& p) {
         return DescribedWeights(p, {PendingItems::Resize(900, 100, 200), {67, 500}});
       },
       u"900 500 / 1400"},
      {"resized, primary kept",
       [&](PendingItems& p) {
         return DescribedTitle(p, partition, PendingItems::Partition(4, 63, 300));
       },
       Catalog(1666)},
      {"resized, primary changed",
       [&](PendingItems& p) {
         return DescribedTitle(p, partition, With(PendingItems::Partition(4, 63, 300), 91, 0));
       },
       Catalog(1655)},
      {"moved to another disk",
       [&](PendingItems& p) { return DescribedTitle(p, partition, With(partition, 74, 2)); },
       Catalog(1662)},
      {"moved to another disk and resized",
       [&](PendingItems& p) {
         return DescribedTitle(p, partition, With(PendingItems::Partition(4, 63, 300), 74, 2));
       },
       Catalog(1663)},
      {"error 34", [](PendingItems&) { return Text([](auto& t) { ErrorText(t, 34, nullptr); }); },
       Catalog(2046)},
      {"error 1 without a text",
       [](PendingItems&) { return Text([](auto& t) { ErrorText(t, 1, nullptr); }); },
       Catalog(2077)},
      {"a partition on no disk", [](PendingItems&) { return Str(DiskListText()); }, u"*"},
      {"a disk record with neither handle nor number",
       [](PendingItems& p) {
         AnswerPlainly(p, {{272, 1}, {273, reinterpret_cast<intptr_t>(kNoHandleNorNumber)}});
         return Str(DiskListText());
       },
       u"?"},
      {"no drive letter on a local disk",
       [](PendingItems& p) {
         AnswerPlainly(p, {{42, 1}, {250, 2}});
         return Text([](auto& t) { PartitionText(t, 0); });
       },
       u"1-2"},
      {"drive letter D",
       [](PendingItems& p) {
         AnswerPlainly(p, {{54, 'D'}});
         return Text([](auto& t) { PartitionText(t, 0); });
       },
       u"D:"},
      {"drive letter A: reported, but shown as none in the descriptions",
       [&](PendingItems& p) {
         PendingItem item{13, 1};
         item.states[0] = With(partition, 54, 'A');
         p.items = {item};
         SelectPendingState(kStateBefore);
         return std::u16string(1, DriveLetterOf(0)) + u" " +
                Str(ReadPendingState(false).letter_text);
       },
       u"A -"},
      {"a FAT label padded with blanks",
       [](PendingItems&) { return Text([](auto& t) { GetVolumeLabel(t, kPaddedFatLabel, 9); }); },
       u"DATA"},
  };
  for (const Case& c : cases) {
    ClearDescriptions();
    PendingItems pending;
    EXPECT_EQ(c.produce(pending), c.expected) << c.name;
  }
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
}  // namespace DaProcessor::testing
