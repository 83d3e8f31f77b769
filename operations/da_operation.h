#pragma once
// The base of the subsystem's disk operations. A screen that edits an operation calls Discard
// when it closes, before it deletes the operation, so the engine drops the edit and its holds.
// Engine thread (the GUI thread while the user edits).

#include "core/operation.h"

namespace DaProcessor {

class Operation : public Processor::Operation {
 public:
  // Clears the pending edit (15) and releases the holds on the current partition (117) and the
  // current disk (118).
  virtual void Discard();
};

}  // namespace DaProcessor
