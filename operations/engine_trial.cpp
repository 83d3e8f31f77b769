#include "operations/engine_trial.h"

#include <cstdint>

#include "operations/engine_seam.h"

namespace DaProcessor {
namespace {

// The engine keeps the pointer in the journal entry.
constexpr char kTrialMark[] = "MARK";

}  // namespace

void PutMark() { Engine().Command(da_cmd::kStepMark, reinterpret_cast<intptr_t>(kTrialMark)); }

void RunTrial(const std::function<void()>& edits) {
  PutMark();
  edits();
  Engine().UndoToMark();
}

void WalkEntries(const std::function<bool()>& visit) {
  Engine().Command(da_cmd::kPushValue, kStackMarker);
  Engine().Command(da_cmd::kPushValue, da_cmd::kJournalOff);
  Engine().Command(da_cmd::kJournalOff, 1);
  Engine().Command(da_cmd::kSelectPartitionByNumber, 0);
  for (;;) {
    Engine().Command(da_cmd::kNextViewNode, 0);
    if (Engine().Query(da_qry::kCurrentPartition) == 0 || !visit()) break;
  }
  Engine().Command(da_cmd::kPopValue, kStackMarker);
}

}  // namespace DaProcessor
