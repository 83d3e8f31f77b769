#include "operations/tests/pending_items.h"

#include "core/message_catalogue.h"
#include "core/size_formats.h"
#include "disk/fs_kind.h"

namespace DaProcessor::testing {
namespace {

// The ids a pending item answers; the rest answer 0.
constexpr int kItemQueries[] = {6,  14, 43, 49, 52,  54,  65,  67,  74,  76,  78,  81,  82,
                                83, 91, 92, 93, 108, 231, 244, 245, 249, 250, 256, 261, 272};

}  // namespace

PendingItems::PendingItems() {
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

Queries PendingItems::Partition(int kind, uint32_t start, double mebibytes) {
  return {{74, 1},    {82, kind}, {65, 0x83}, {76, start}, {93, intptr_t(mebibytes * 2048)},
          {244, 254}, {245, 63},  {261, 512}, {91, 1},     {231, 1},
          {43, 1},    {250, 1}};
}

PendingItem PendingItems::Resize(intptr_t weight, double before_mib, double after_mib) {
  PendingItem item{8, weight};
  item.states[0] = Partition(4, 63, before_mib);
  item.states[1] = Partition(4, 63, after_mib);
  item.states[2] = {{231, 0}};
  return item;
}

intptr_t PendingItems::Answer(int id) const {
  if (cursor_ >= items.size()) return 0;
  const PendingItem& item = Current();
  const Queries& state = item.states[second_ ? 2 : after_ ? 1 : 0];
  if (auto found = state.find(id); found != state.end()) return found->second;
  if (auto found = item.item.find(id); found != item.item.end()) return found->second;
  return 0;
}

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

void OperationTextsTest::SetUpTestSuite() {
  ASSERT_TRUE(LoadMessageCatalogFile(VELMORA_MESSAGE_CATALOGUE));
}

void OperationTextsTest::SetUp() {
  ASSERT_TRUE(Processor::InitSizeFormats());
  // The type-byte rules of the resizable kinds answer only once the processors are registered.
  resize_enabled = 1;
  SetDescriptionFlag(1);
}

void OperationTextsTest::TearDown() {
  ClearDescriptions();
  resize_enabled = 0;
  Processor::FreeSizeFormats();
}

}  // namespace DaProcessor::testing
