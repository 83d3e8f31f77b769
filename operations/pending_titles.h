#pragma once
// The one-line title of a pending operation and the form of its description, chosen from the
// engine command and the states of the partition before, after and beside the operation.

#include <cstdint>

#include "operations/pending_state.h"

namespace DaProcessor {

enum PendingForm { kFormShortest, kFormShort, kFormFull };

struct PendingTitle {
  int slot = 0;  // catalogue slot; 0 for an empty title
  PendingForm form = kFormFull;
};

// query256 is the engine's value of query 256 for the item.
PendingTitle ChoosePendingTitle(int32_t command_code, const PendingState& before,
                                const PendingState& after, const PendingState& second,
                                intptr_t query256);

}  // namespace DaProcessor
