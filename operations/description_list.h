#pragma once
// The process-wide list of pending-operation descriptions, in the order of the engine's pending
// operations, with a cursor that the commit advances at each journal step and the weights that
// turn steps into overall progress. DescribePendingOperations (operations/describe_pending.h)
// fills it; the commit's End clears it.
//
// No lock of its own: it is built on the GUI thread before a commit starts and read by the
// commit's callbacks, which run under the commit's lock and the callback-stack lock.

#include <cstdint>

#include "core/string.h"

namespace DaProcessor {

struct DescriptionEntry {
  DescriptionEntry* next = nullptr;
  DescriptionEntry* previous = nullptr;
  Processor::String text;
  Processor::String title;
  int32_t command_code = 0;  // 0 for AddDescription
  uint32_t weight = 0;       // after scaling
};

// Appends an entry with an empty title and command code 0; its weight counts as it is.
void AddDescription(const Processor::String& text, uint32_t weight);
// Appends a described pending operation; its weight is scaled by the next FinishDescriptions.
void AppendDescription(const Processor::String& text, const Processor::String& title,
                       int32_t command_code, uint32_t weight);
void ClearDescriptions();

// Replaces each marker character in the texts with the count text, divides the weights appended
// since the last finish by the divisor, and sums the total weight anew.
void FinishDescriptions(char16_t marker, const Processor::String& count_text, uint32_t divisor);

// 0 before the first entry, 1 on it, n: steps one entry at a time until the index is n.
void SetDescriptionPosition(uint32_t position);
// Adds the current weight to the weight before and moves to the next entry; at the last entry
// moves nothing and returns the count + 1. Returns the new index.
uint32_t NextDescription();
// At index 0 or 1 nothing; otherwise moves back one entry and takes its weight off.
void PreviousDescription();

// Copy the current entry's text or title; 0 and nothing copied when there is none.
int32_t CurrentDescriptionText(Processor::String& text);
int32_t CurrentDescriptionTitle(Processor::String& title);
int32_t CurrentDescriptionCode();
// 0 when there is no current entry.
uint32_t CurrentDescriptionWeight();
uint32_t DescriptionIndex();
uint32_t DescriptionCount();
uint32_t DescriptionTotalWeight();
// The weight of the entries before the current one.
uint32_t DescriptionWeightBefore();

// 1: the next DescribePendingOperations clears the list first.
void SetDescriptionFlag(uint8_t clear_first);
uint8_t DescriptionFlag();

// The first entry, for walking the list through next; null when empty.
const DescriptionEntry* FirstDescription();
// Copies the entry's title (title true) or text; returns the length.
int32_t DescriptionEntryText(const DescriptionEntry* entry, Processor::String& text, bool title);

}  // namespace DaProcessor
