#pragma once
// Builds the description list (operations/description_list.h) from the engine's list of pending
// operations: one text, title, command code and weight per pending item. GUI thread, before a
// commit starts (or the commit's Begin).

#include <cstdint>

namespace DaProcessor {

// Stands in the texts for the number of descriptions until the list is complete. A private-use
// character, so that a label or name that happens to contain the same letters is left alone.
inline constexpr char16_t kDescriptionCountMarker = u'\uE000';

// Appends the descriptions (after clearing the list when its clear-first flag is set) and puts the
// cursor at position. flag: the backup's item list (engine switch 102) instead of the journal's
// (123), with engine setting 120 left as it is.
void DescribePendingOperations(uint32_t position, bool flag);

}  // namespace DaProcessor
