#include "operations/description_list.h"

namespace DaProcessor {
namespace {

struct DescriptionList {
  DescriptionEntry* first = nullptr;
  DescriptionEntry* last = nullptr;
  // The first entry whose weight is not scaled yet; null when none is.
  DescriptionEntry* first_unscaled = nullptr;
  uint32_t count = 0;
  uint32_t total_weight = 0;
  DescriptionEntry* current = nullptr;
  uint32_t index = 0;  // 1-based index of current, 0 before the first
  uint32_t weight_before = 0;
  uint8_t clear_first = 0;
};

DescriptionList list;

// Empties the list when the program ends.
struct ListCleanup {
  ~ListCleanup() { ClearDescriptions(); }
} list_cleanup;

DescriptionEntry* Append(const Processor::String& text, const Processor::String& title,
                         int32_t command_code, uint32_t weight) {
  auto* entry = new DescriptionEntry{nullptr, list.last, text, title, command_code, weight};
  if (list.last) {
    list.last->next = entry;
  } else {
    list.first = entry;
  }
  list.last = entry;
  ++list.count;
  return entry;
}

void ReplaceMarker(Processor::String& text, char16_t marker, const Processor::String& count_text) {
  Processor::String marker_text(marker);
  text.findAndReplace(marker_text, count_text);
}

int32_t CopyIfCurrent(const Processor::String DescriptionEntry::*field, Processor::String& out) {
  if (!list.current) return 0;
  out = list.current->*field;
  return out.length();
}

}  // namespace

void AddDescription(const Processor::String& text, uint32_t weight) {
  Append(text, Processor::String(), 0, weight);
  list.total_weight += weight;
}

void AppendDescription(const Processor::String& text, const Processor::String& title,
                       int32_t command_code, uint32_t weight) {
  DescriptionEntry* entry = Append(text, title, command_code, weight);
  if (!list.first_unscaled) list.first_unscaled = entry;
}

void ClearDescriptions() {
  while (list.first) {
    DescriptionEntry* next = list.first->next;
    delete list.first;
    list.first = next;
  }
  uint8_t clear_first = list.clear_first;
  list = DescriptionList{};
  list.clear_first = clear_first;
}

void FinishDescriptions(char16_t marker, const Processor::String& count_text, uint32_t divisor) {
  bool scaling = false;
  list.total_weight = 0;
  for (DescriptionEntry* entry = list.first; entry; entry = entry->next) {
    ReplaceMarker(entry->text, marker, count_text);
    if (entry == list.first_unscaled) scaling = true;
    if (scaling && divisor != 0) entry->weight /= divisor;
    list.total_weight += entry->weight;
  }
  list.first_unscaled = nullptr;
}

void SetDescriptionPosition(uint32_t position) {
  if (position <= 1) {
    list.current = position == 1 ? list.first : nullptr;
    list.index = list.current ? position : 0;
    list.weight_before = 0;
    return;
  }
  while (list.index < position && list.index < list.count) NextDescription();
  while (list.index > position) PreviousDescription();
}

uint32_t NextDescription() {
  if (list.index >= list.count) return list.count + 1;
  if (list.current) {
    list.weight_before += list.current->weight;
    list.current = list.current->next;
  } else {
    list.current = list.first;
  }
  return ++list.index;
}

void PreviousDescription() {
  if (list.index <= 1) return;
  list.current = list.current->previous;
  list.weight_before -= list.current->weight;
  --list.index;
}

int32_t CurrentDescriptionText(Processor::String& text) {
  return CopyIfCurrent(&DescriptionEntry::text, text);
}

int32_t CurrentDescriptionTitle(Processor::String& title) {
  return CopyIfCurrent(&DescriptionEntry::title, title);
}

int32_t CurrentDescriptionCode() { return list.current ? list.current->command_code : 0; }
uint32_t CurrentDescriptionWeight() { return list.current ? list.current->weight : 0; }
uint32_t DescriptionIndex() { return list.index; }
uint32_t DescriptionCount() { return list.count; }
uint32_t DescriptionTotalWeight() { return list.total_weight; }
uint32_t DescriptionWeightBefore() { return list.weight_before; }

void SetDescriptionFlag(uint8_t clear_first) { list.clear_first = clear_first; }
uint8_t DescriptionFlag() { return list.clear_first; }

const DescriptionEntry* FirstDescription() { return list.first; }

int32_t DescriptionEntryText(const DescriptionEntry* entry, Processor::String& text, bool title) {
  if (!entry) return 0;
  text = title ? entry->title : entry->text;
  return text.length();
}

}  // namespace DaProcessor
