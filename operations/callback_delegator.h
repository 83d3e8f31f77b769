#pragma once
// A screen's callback that hands the engine's calls on to a commit. While a screen's callback is
// on the stack, a commit's Begin does not push itself, so the engine keeps talking to the screen,
// which forwards here. A screen derives from it and overrides RunCall to answer on its own thread.
// The disk-open question and value keep the defaults. The commit is not owned and must outlive it.

#include <cstdint>

#include "core/message.h"
#include "operations/callback.h"
#include "operations/da_commit.h"

namespace DaProcessor {

class CallbackDelegator : public Callback {
 public:
  explicit CallbackDelegator(Commit& commit) : commit_(commit) {}
  ~CallbackDelegator() override;

  // A question through the commit's messenger.
  uint32_t Ask(const Processor::Message& message);
  Commit& Delegate() { return commit_; }

  int LockQuestionMode() override;
  int LockSkipAnswer() override;
  int OnSectorError(int disk, int operation, int sector, int extra) override;
  int OnLockFailed(int partition, int lock_flags, intptr_t detail) override;
  void OnLockProgress(int partition, int locked, int total) override;
  void OnDisksChanged() override;
  void OnStepProgress(int partition, uint8_t flag, int done, int total) override;
  void OnJournalStep(int code) override;
  void OnOperationError(int disk, int partition, int command, int code, intptr_t text,
                        uint8_t flag) override;
  void OnProgress(uint32_t done, uint32_t total) override;
  bool RunUserOperation(int context, int entry, intptr_t id) override;
  void DiscardUserOperation(int entry) override;
  void ModelUserOperation(int context, intptr_t entry, intptr_t value, intptr_t id,
                          intptr_t out) override;

 private:
  Commit& commit_;
};

}  // namespace DaProcessor
