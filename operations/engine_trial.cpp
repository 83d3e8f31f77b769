#include "operations/engine_trial.h"

#include <cstdint>

#include "operations/engine_seam.h"

namespace DaProcessor {
namespace {

// The engine keeps the pointer in the journal entry.
constexpr char kTrialMark[] = "MARK";

}  // namespace

void PutMark() { Engine().Command(55, reinterpret_cast<intptr_t>(kTrialMark)); }

void RunTrial(const std::function<void()>& edits) {
  PutMark();
  edits();
  Engine().UndoToMark();
}

void WalkEntries(const std::function<bool()>& visit) {
  Engine().Command(60, 139);
  Engine().Command(60, 142);
  Engine().Command(142, 1);
  Engine().Command(41, 0);
  for (;;) {
    Engine().Command(29, 0);
    if (Engine().Query(50) == 0 || !visit()) break;
  }
  Engine().Command(59, 139);
}

}  // namespace DaProcessor
