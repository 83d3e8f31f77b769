#pragma once
// Small steps the operations send the engine in the same order everywhere: the trial (a journal
// mark, edits, the computed values read, back to the mark) and the walk over the current disk's
// entries. Engine thread.

#include <functional>

namespace DaProcessor {

// Puts a trial's journal mark; its text lives as long as the process.
void PutMark();
// Mark, the edits (which read what they need), back to the mark.
void RunTrial(const std::function<void()>& edits);
// Visits the current disk's entries, partitions and free blocks, in disk order until visit
// answers false, with recomputing switched off and its setting restored afterwards. The walk
// leaves no entry current.
void WalkEntries(const std::function<bool()>& visit);

}  // namespace DaProcessor
