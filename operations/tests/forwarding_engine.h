#pragma once
// An engine seam that passes every call on to another engine (as a rule the real one): a test's
// seam derives from it and overrides only the calls it watches.

#include "operations/engine_seam.h"

namespace DaProcessor::testing {

class ForwardingEngine : public EngineSeam {
 public:
  explicit ForwardingEngine(EngineSeam& real) : real(real) {}
  int Command(int code, intptr_t value) override { return real.Command(code, value); }
  intptr_t Query(int id) override { return real.Query(id); }
  void CommitJournal() override { real.CommitJournal(); }
  EngineHooks GetHooks() override { return real.GetHooks(); }
  void SetHooks(const EngineHooks& hooks) override { real.SetHooks(hooks); }
  int DiskNumber(int disk) override { return real.DiskNumber(disk); }
  int InitFlags() override { return real.InitFlags(); }
  void UndoToMark() override { real.UndoToMark(); }
  uint32_t DiskSectorSize(int disk) override { return real.DiskSectorSize(disk); }

  EngineSeam& real;
};

}  // namespace DaProcessor::testing
