#pragma once
// The base of the disk-administration screens' processor operations: an operation that edits the
// engine's pending operation and, when done, hands it back through its processor. GUI thread.

#include <cstdint>

#include "appframe/processor.h"

class FXVDaProcessor;

class FXVDaOperation : public FXVProcessorOperation {
 public:
  // Registered in the processor under id.
  FXVDaOperation(uint32_t id, FXVDaProcessor* processor);

  // Drops the pending operation, unlocks the partition, frees the snapshot, refreshes the browser.
  virtual void finish();

  FXVDaProcessor* getDaProcessor() const;
};
