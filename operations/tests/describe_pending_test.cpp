// The description list built from the engine's pending items: states, titles, patterns, weights,
// the count marker and the cursor, on a scripted item list.

#include "operations/describe_pending.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <vector>

#include "core/message_catalogue.h"
#include "operations/description_list.h"
#include "operations/pending_patterns.h"
#include "operations/tests/pending_items.h"
#include "operations/user_operation.h"

namespace DaProcessor {
namespace VELMORA_TEST_FILE {
namespace {

using testing::Entries;
using testing::PendingItem;
using testing::PendingItems;
using testing::Queries;
using testing::ScriptedEngine;
using testing::Str;
using Sent = ScriptedEngine::SentCommand;

class DescribePendingTest : public testing::OperationTextsTest {
 protected:
  static PendingItem Resize(intptr_t weight, double before_mib, double after_mib) {
    return PendingItems::Resize(weight, before_mib, after_mib);
  }
};

TEST_F(DescribePendingTest, NoPendingItemsLeaveTheListEmptyAndTheSwitchesAsTheyWere) {
  DescribePendingOperations(0, false);
  EXPECT_EQ(DescriptionCount(), 0u);
  EXPECT_EQ(DescriptionTotalWeight(), 0u);
  EXPECT_EQ(pending_.engine.Commands(),
            (std::vector<Sent>{{60, 120}, {120, 0}, {123, 1}, {124, 0}, {123, 0}, {59, 120}}));
  pending_.engine.ClearCommands();
  DescribePendingOperations(0, true);
  EXPECT_EQ(pending_.engine.Commands(), (std::vector<Sent>{{102, 1}, {124, 0}, {102, 0}}));
}

TEST_F(DescribePendingTest, TheStatesAreChosenInOrderAndTheSecondCountsOnlyAsAPartition) {
  pending_.items = {Resize(10, 100, 200)};
  DescribePendingOperations(0, false);
  std::vector<Sent> switches;
  for (const Sent& sent : pending_.engine.Commands()) {
    if (sent.first == 125 || sent.first == 122) switches.push_back(sent);
  }
  EXPECT_EQ(switches, (std::vector<Sent>{{125, 0}, {122, 0}, {125, 1}, {122, 0}, {122, 1}}));
  ASSERT_EQ(Entries().size(), 1u);
  EXPECT_EQ(Str(Entries()[0]->title), CatalogText(1666));

  // The same item with a partition in state S is a join of two partitions (pattern 946).
  ClearDescriptions();
  pending_.items[0].states[2] = PendingItems::Partition(4, 409600, 50);
  DescribePendingOperations(0, false);
  ASSERT_EQ(Entries().size(), 1u);
  EXPECT_NE(Str(Entries()[0]->title), std::u16string(CatalogText(1666)));
  EXPECT_NE(Str(Entries()[0]->text).find(u"Disks: "), std::u16string::npos);
}

class NamedOperation : public UserOperation {
 public:
  int32_t EngineValue() override { return 100; }
  void Describe(Processor::String& text) override { text = u"Check the disk"; }
  bool Run() override { return true; }
};

TEST_F(DescribePendingTest, AUserOperationIsDescribedByItsOwnTitleAndReadsOnlyItsId) {
  NamedOperation operation;
  PendingItem item{67, 100};
  item.states = {Queries{{67, 0}}, Queries{{67, operation.id()}}, Queries{{67, 0}}};
  PendingItem unknown{67, 100};
  unknown.states[1] = {{67, 99}};
  pending_.items = {item, unknown};
  DescribePendingOperations(1, false);
  for (const auto& [id, count] : pending_.reads) {
    EXPECT_TRUE(id == 67) << "query " << id << " read " << count << " times";
  }
  EXPECT_EQ(pending_.reads[67], 6);
  auto entries = Entries();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(Str(entries[0]->text), u"1/2: Check the disk");
  EXPECT_EQ(Str(entries[1]->text), u"2/2: ");
  EXPECT_TRUE(entries[0]->title.isEmpty());
  EXPECT_EQ(entries[0]->command_code, 67);
}

// Labels come from the disks: neither the old count placeholder nor a field in braces inside one
// may change the text.
TEST_F(DescribePendingTest, OnlyTheCountMarkerIsReplacedNotALabelThatLooksLikeIt) {
  static const uint8_t kBefore[64] = {'%', '?', '?', '{', '1', '}'};
  static const uint8_t kAfter[64] = {'{', '3', '}', 'x'};
  PendingItem item{52, 1};
  item.states[0] = PendingItems::Partition(8, 63, 100);
  item.states[1] = item.states[0];
  item.states[0][52] = reinterpret_cast<intptr_t>(kBefore);
  item.states[1][52] = reinterpret_cast<intptr_t>(kAfter);
  pending_.items = {item};
  DescribePendingOperations(0, false);
  ASSERT_EQ(Entries().size(), 1u);
  std::u16string text = Str(Entries()[0]->text);
  EXPECT_EQ(text.rfind(u"1/1: ", 0), 0u) << std::string(text.begin(), text.end());
  EXPECT_NE(text.find(u"Label: %??{1} → {3}x"), std::u16string::npos)
      << std::string(text.begin(), text.end());
  EXPECT_EQ(text.find(kDescriptionCountMarker), std::u16string::npos);
}

// Without the clear-first flag a build appends: what an earlier build or AddDescription left keeps
// its weight, and only the new entries are scaled.
TEST_F(DescribePendingTest, KeptEntriesAreNotScaledAgain) {
  SetDescriptionFlag(0);
  AddDescription(u"prepared", 100);
  pending_.items = {{13, 3000}};
  DescribePendingOperations(0, false);
  pending_.items = {{13, 500}};
  DescribePendingOperations(0, false);
  std::vector<uint32_t> weights;
  for (const DescriptionEntry* entry : Entries()) weights.push_back(entry->weight);
  EXPECT_EQ(weights, (std::vector<uint32_t>{100, 750, 500}));
  EXPECT_EQ(DescriptionTotalWeight(), 1350u);
}

TEST_F(DescribePendingTest, TheSizeUnitNeverFallsBelowTheLargerSize) {
  pending_.items = {Resize(1, 3 * 1024, 100)};
  DescribePendingOperations(0, false);
  ASSERT_EQ(Entries().size(), 1u);
  std::u16string text = Str(Entries()[0]->text);
  EXPECT_NE(text.find(u"Size: 3 GB → 0.09"), std::u16string::npos)
      << std::string(text.begin(), text.end());
}

TEST_F(DescribePendingTest, TheCursorWalksTheEntriesAndTheirWeights) {
  pending_.items = {{13, 100}, {13, 200}, {13, 300}};
  DescribePendingOperations(2, false);
  EXPECT_EQ(DescriptionIndex(), 2u);
  EXPECT_EQ(DescriptionWeightBefore(), 100u);
  EXPECT_EQ(CurrentDescriptionWeight(), 200u);
  EXPECT_EQ(NextDescription(), 3u);
  EXPECT_EQ(DescriptionWeightBefore(), 300u);
  EXPECT_EQ(NextDescription(), 4u);  // at the last entry: the count + 1, nothing moves
  EXPECT_EQ(DescriptionIndex(), 3u);
  EXPECT_EQ(CurrentDescriptionCode(), 13);
  PreviousDescription();
  EXPECT_EQ(DescriptionWeightBefore(), 100u);
  SetDescriptionPosition(9);  // beyond the end stops at the last entry
  EXPECT_EQ(DescriptionIndex(), 3u);
  SetDescriptionPosition(0);
  EXPECT_EQ(DescriptionIndex(), 0u);
  EXPECT_EQ(CurrentDescriptionWeight(), 0u);
  Processor::String text(u"kept");
  EXPECT_EQ(CurrentDescriptionText(text), 0);
  EXPECT_EQ(Str(text), u"kept");
}

// The largest argument number a pattern refers to.
int HighestArgument(const std::u16string& pattern) {
  int highest = -1;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != u'{') continue;
    int number = 0;
    size_t j = i + 1;
    while (j < pattern.size() && pattern[j] >= u'0' && pattern[j] <= u'9') {
      number = number * 10 + (pattern[j++] - u'0');
    }
    if (j > i + 1) highest = std::max(highest, number);
  }
  return highest;
}

TEST_F(DescribePendingTest, PatternsReferToNoArgumentBeyondTheirCount) {
  struct Case {
    int slot, count;
  } cases[] = {{943, 50}, {944, 4}, {945, 9}, {946, 52}};
  for (const Case& c : cases) {
    std::u16string pattern = CatalogText(c.slot);
    EXPECT_LT(HighestArgument(pattern), c.count) << c.slot;
    EXPECT_GE(HighestArgument(pattern), 3) << c.slot;
  }
  // Every form fills all its fields.
  PendingItem joined = Resize(1, 100, 200);
  joined.states[2] = PendingItems::Partition(4, 409600, 50);
  pending_.items = {Resize(1, 100, 200), joined, {3, 1}, {35, 1}};
  DescribePendingOperations(0, false);
  for (const DescriptionEntry* entry : Entries()) {
    EXPECT_EQ(Str(entry->text).find(u'{'), std::u16string::npos) << entry->command_code;
  }
}

// One argument as text: a string as it is, a number in plain digits.
std::u16string ArgumentText(const Processor::FormatArgument& argument) {
  if (const Processor::String* text = argument.AsString()) return Str(*text);
  std::string digits = std::to_string(argument.AsInt32());
  return std::u16string(digits.begin(), digits.end());
}

Processor::String Named(const char16_t* prefix, char16_t suffix) {
  Processor::String text(prefix);
  text += suffix;
  return text;
}

struct ExpectedArgument {
  size_t index;
  std::u16string text;
};

void ExpectArguments(int pattern, const PatternArguments& arguments,
                     std::initializer_list<ExpectedArgument> expected) {
  for (const ExpectedArgument& e : expected) {
    EXPECT_EQ(ArgumentText(arguments.at(e.index)), e.text) << pattern << " argument " << e.index;
  }
}

// A FAT state whose texts end in the letter and whose numbers are offset.
PendingState DistinctState(char16_t disk, char16_t letter, uint8_t type, intptr_t offset) {
  PendingState state;
  state.kind = 8;
  state.disk_list = Named(u"", disk);
  state.letter = letter;
  state.letter_text = Named(u"", letter) + u":";
  state.type = type;
  state.type_name = Named(u"type ", letter);
  state.kind_name = u"FAT";
  state.label = Named(u"label ", letter);
  state.size_text = Named(u"size ", letter);
  state.device_text = Named(u"hda", disk);
  state.query81 = 81 + offset;
  state.query92 = 92 + offset;
  return state;
}

TEST_F(DescribePendingTest, EachFormPassesItsArgumentsInOrder) {
  DaProcessor::PendingItem item;  // the builder's item, not the scripted one
  item.number = 2;
  item.count_marker = kDescriptionCountMarker;
  item.query249 = true;
  item.title = u"Title";
  item.query256 = 7;
  item.special = true;
  item.before = DistinctState(u'1', u'C', 7, 0);
  item.after = DistinctState(u'2', u'D', 0x83, 100);
  item.second = DistinctState(u'3', u'E', 0x0C, 200);
  auto sizes = Processor::CreateSizeFormat();
  EXPECT_EQ(CommonArguments(item).size(), 4u);
  EXPECT_EQ(ShortArguments(item).size(), 9u);
  PatternArguments full = FullArguments(item, *sizes);
  PatternArguments joined = JoinedArguments(item, *sizes);
  ASSERT_EQ(full.size(), 50u);
  ASSERT_EQ(joined.size(), 52u);

  const std::u16string marker(1, kDescriptionCountMarker);
  ExpectArguments(
      943, full,
      {
          {0, u"2"},        {1, marker},      {2, u"1"},       {3, u"Title"},   {4, u"1"},
          {5, u"1"},        {6, u"7"},        {7, u"1"},       {8, u"2"},       {9, u"7"},
          {10, u"type C"},  {12, u"131"},     {13, u"type D"}, {15, u"1"},      {18, u"0"},
          {19, u"label C"}, {20, u"label D"}, {21, u"1"},      {25, u"size C"}, {26, u"size D"},
          {32, u"81"},      {33, u"181"},     {34, u"1"},      {38, u"92"},     {39, u"192"},
          {40, u"1"},       {41, u"1"},       {42, u"C:"},     {43, u"D:"},     {44, u"1"},
          {46, u"hda1"},    {47, u"1"},       {48, u"hda2"},   {49, u"0"},
      });
  ExpectArguments(
      946, joined,
      {
          {3, u"Title"},    {4, u"1"},        {5, u"3"},       {6, u"2"},       {7, u"1"},
          {8, u"0"},        {9, u"C:"},       {10, u"E:"},     {11, u"D:"},     {12, u"1"},
          {13, u"7"},       {16, u"12"},      {17, u"type E"}, {19, u"131"},    {27, u"label C"},
          {28, u"label E"}, {29, u"label D"}, {30, u"1"},      {32, u"size C"}, {33, u"size E"},
          {34, u"size D"},  {40, u"81"},      {41, u"281"},    {42, u"181"},    {43, u"1"},
          {48, u"92"},      {49, u"292"},     {50, u"192"},    {51, u"1"},
      });
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
}  // namespace DaProcessor
