#pragma once
// The engine callback of a backup run: everything goes on to the commit as the delegator passes
// it, but an engine error is told to the user first, and a skippable one the user refuses
// cancels the commit. It lives on the run's stack while it is on the engine's callback stack.

#include <cstdint>

#include "operations/callback_delegator.h"

namespace Sealbrook {

class BackupCallback : public DaProcessor::CallbackDelegator {
 public:
  using CallbackDelegator::CallbackDelegator;

  // The engine's error call; always forwarded to the commit after the question.
  void OnOperationError(int disk, int partition, int command, int code, intptr_t text,
                        uint8_t flag) override;
  // flag: the backup may go on past the error.
  void onError(int disk, int partition, int command, int code, intptr_t text, uint8_t flag);
};

}  // namespace Sealbrook
