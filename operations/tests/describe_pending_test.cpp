// The description list built from the engine's pending items: states, titles, patterns, weights,
// the count marker and the cursor, on a scripted item list.

#include "operations/describe_pending.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <vector>

#include "core/message_catalogue.h"
#include "core/size_formats.h"
#include "core/tests/pinned_locale.h"
#include "disk/fs_kind.h"
#include "operations/description_list.h"
#include "operations/tests/scripted_engine.h"
#include "operations/user_operation.h"

namespace DaProcessor {
namespace {

using testing::ScriptedEngine;
using Sent = ScriptedEngine::SentCommand;
using Queries = std::map<int, intptr_t>;

constexpr double kMiB = 1024.0 * 1024.0;

// The ids a pending item answers; the rest answer 0.
constexpr int kItemQueries[] = {6,  14, 43, 49, 52,  54,  65,  67,  74,  76,  78,  81,  82,
                                83, 91, 92, 93, 108, 231, 244, 245, 249, 250, 256, 261, 272};

struct PendingItem {
  PendingItem(int code = 0, intptr_t weight = 0) : code(code), weight(weight) {}

  int code;
  intptr_t weight;
  std::array<Queries, 3> states;  // B, A, S
  Queries item;                   // answered in every state
};

// Plays the engine's pending-item list: 124 walks it, 125 and 122 choose the state.
class PendingItems {
 public:
  PendingItems() {
    engine.command_effects[124] = [this](intptr_t next) { cursor_ = next ? cursor_ + 1 : 0; };
    engine.command_effects[125] = [this](intptr_t after) { after_ = after != 0; };
    engine.command_effects[122] = [this](intptr_t second) { second_ = second != 0; };
    engine.query_functions[124] = [this] { return intptr_t{cursor_ < items.size()}; };
    engine.query_functions[251] = [this] { return intptr_t{Current().code}; };
    engine.query_functions[252] = [this] { return Current().weight; };
    for (int id : kItemQueries) {
      engine.query_functions[id] = [this, id] {
        ++reads[id];
        return Answer(id);
      };
    }
  }

  // A partition of kind and size (MiB) at start, on disk 1, 512-byte sectors, 255 heads.
  static Queries Partition(int kind, uint32_t start, double mebibytes) {
    return {{74, 1},    {82, kind}, {65, 0x83}, {76, start}, {93, intptr_t(mebibytes * 2048)},
            {244, 254}, {245, 63},  {261, 512}, {91, 1},     {231, 1},
            {43, 1},    {250, 1},   {184, 1}};
  }

  ScriptedEngine engine;
  std::vector<PendingItem> items;
  std::map<int, int> reads;

 private:
  const PendingItem& Current() const { return items.at(cursor_); }
  intptr_t Answer(int id) const {
    if (cursor_ >= items.size()) return 0;
    const PendingItem& item = Current();
    const Queries& state = item.states[second_ ? 2 : after_ ? 1 : 0];
    if (auto found = state.find(id); found != state.end()) return found->second;
    if (auto found = item.item.find(id); found != item.item.end()) return found->second;
    return 0;
  }

  size_t cursor_ = 0;
  bool after_ = false;
  bool second_ = false;
};

std::u16string Str(const Processor::String& text) {
  return std::u16string(text.getBuffer(), text.length());
}

std::vector<const DescriptionEntry*> Entries() {
  std::vector<const DescriptionEntry*> entries;
  for (const DescriptionEntry* entry = FirstDescription(); entry; entry = entry->next) {
    entries.push_back(entry);
  }
  return entries;
}

class DescribePendingTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(LoadMessageCatalogFile(VELMORA_MESSAGE_CATALOGUE)); }
  void SetUp() override {
    ASSERT_TRUE(Processor::InitSizeFormats());
    resize_enabled = 1;
    SetDescriptionFlag(1);
  }
  void TearDown() override {
    ClearDescriptions();
    resize_enabled = 0;
    Processor::FreeSizeFormats();
  }

  PendingItem Resize(intptr_t weight, double before_mib, double after_mib) {
    PendingItem item{8, weight};
    item.states[0] = PendingItems::Partition(4, 63, before_mib);
    item.states[1] = PendingItems::Partition(4, 63, after_mib);
    item.states[2] = {{231, 0}};
    return item;
  }

  core_test::PinnedLocale locale_{"en_US"};
  PendingItems pending_;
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

TEST_F(DescribePendingTest, TitlesOfAnEditedPartition) {
  struct Case {
    const char* name;
    Queries before, after;
    int title;
  } cases[] = {
      {"resized, kind and primary kept", PendingItems::Partition(4, 63, 100),
       PendingItems::Partition(4, 63, 300), 1666},
      {"resized, primary changed", PendingItems::Partition(4, 63, 100),
       [] {
         Queries q = PendingItems::Partition(4, 63, 300);
         q[91] = 0;
         return q;
       }(),
       1655},
      {"moved to another disk", PendingItems::Partition(4, 63, 100),
       [] {
         Queries q = PendingItems::Partition(4, 63, 100);
         q[74] = 2;
         return q;
       }(),
       1662},
      {"moved to another disk and resized", PendingItems::Partition(4, 63, 100),
       [] {
         Queries q = PendingItems::Partition(4, 63, 300);
         q[74] = 2;
         return q;
       }(),
       1663},
  };
  for (const Case& c : cases) {
    ClearDescriptions();
    PendingItem item{8, 1};
    item.states = {c.before, c.after, Queries{}};
    pending_.items = {item};
    DescribePendingOperations(0, false);
    ASSERT_EQ(Entries().size(), 1u) << c.name;
    EXPECT_EQ(Str(Entries()[0]->title), CatalogText(c.title)) << c.name;
  }
}

TEST_F(DescribePendingTest, WeightsAreScaledToAThousandOrLess) {
  pending_.items = {{13, 1200}, {13, 800}, {13, 500}};
  DescribePendingOperations(0, false);
  std::vector<uint32_t> weights;
  for (const DescriptionEntry* entry : Entries()) weights.push_back(entry->weight);
  EXPECT_EQ(weights, (std::vector<uint32_t>{400, 266, 166}));
  EXPECT_EQ(DescriptionTotalWeight(), 832u);

  // A user operation's weight stays out of the total that sets the divisor.
  ClearDescriptions();
  pending_.items = {Resize(900, 100, 200), {67, 500}};
  DescribePendingOperations(0, false);
  weights.clear();
  for (const DescriptionEntry* entry : Entries()) weights.push_back(entry->weight);
  EXPECT_EQ(weights, (std::vector<uint32_t>{900, 500}));
  EXPECT_EQ(DescriptionTotalWeight(), 1400u);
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

TEST_F(DescribePendingTest, OnlyTheCountMarkerIsReplacedNotALabelThatLooksLikeIt) {
  static const uint8_t kLabel[64] = {'%', '?', '?'};
  PendingItem item{52, 1};
  item.states[0] = PendingItems::Partition(8, 63, 100);
  item.states[0][52] = reinterpret_cast<intptr_t>(kLabel);
  item.states[1] = item.states[0];
  pending_.items = {item};
  DescribePendingOperations(0, false);
  ASSERT_EQ(Entries().size(), 1u);
  std::u16string text = Str(Entries()[0]->text);
  EXPECT_EQ(text.rfind(u"1/1: ", 0), 0u) << std::string(text.begin(), text.end());
  EXPECT_NE(text.find(u"Label: %??"), std::u16string::npos);
  EXPECT_EQ(text.find(kDescriptionCountMarker), std::u16string::npos);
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

}  // namespace
}  // namespace DaProcessor
