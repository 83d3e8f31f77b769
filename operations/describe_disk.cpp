// Whether the selected computer has a disk to work on, and if not, why.
#include "operations/da_commit.h"
#include "operations/engine_question.h"
#include "operations/engine_seam.h"

namespace DaProcessor {
namespace {

// A disk in this state is usable when the engine was started with kInitBusyDisksUsable.
constexpr intptr_t kDiskBusy = 66;
constexpr int kInitBusyDisksUsable = 0x10;

// Error kind, logged first; one OK button.
constexpr uint32_t kNoDiskFlags = 0x31;

struct NoDiskTexts {
  int caption = 0;
  int text = 0;
};

NoDiskTexts TextsOfReason(intptr_t reason) {
  switch (reason) {
    case 1:
      return {775, 0};
    case 2:
      return {774, 0};
    case 3:
      return {731, 730};
    case 4:
      return {833, 832};
    default:
      return {415, 0};
  }
}

bool DiskUsable(EngineSeam& engine) {
  const intptr_t state = engine.Query(da_qry::kProbeType);
  return state == 0 || (state == kDiskBusy && (engine.InitFlags() & kInitBusyDisksUsable) != 0);
}

// Visits every disk of the computer, which leaves none selected. Selecting disk 0 selects none;
// the next-disk step from none gives the first disk.
bool AnyDiskUsable(EngineSeam& engine) {
  bool usable = false;
  engine.Command(da_cmd::kSelectDisk, 0);
  for (engine.Command(da_cmd::kNextDisk, 0); engine.Query(da_qry::kCurrentDisk) != 0;
       engine.Command(da_cmd::kNextDisk, 0)) {
    usable = DiskUsable(engine) || usable;
  }
  return usable;
}

}  // namespace

bool DescribeDisk(Processor::Messenger& messenger, int reason, bool close) {
  EngineSeam& engine = Engine();
  if (engine.Query(da_qry::kCurrentComputer) == 0) return false;
  intptr_t problem = reason != 0 ? reason : engine.Query(da_qry::kComputerDeviceError);
  NoDiskTexts texts;
  if (problem != 0) {
    texts = TextsOfReason(problem);
  } else if (engine.Query(da_qry::kDiskCount) == 0) {
    texts = {821, 0};
  } else {
    if (AnyDiskUsable(engine)) return true;
    texts = {825, 0};
  }
  if (close) engine.Command(da_cmd::kCloseComputer, 0);
  messenger.Ask(EngineQuestion(texts.caption, OptionalCatalogText(texts.text), kNoDiskFlags));
  return false;
}

}  // namespace DaProcessor
