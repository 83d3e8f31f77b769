#include "operations/callback_delegator.h"

namespace DaProcessor {

CallbackDelegator::~CallbackDelegator() { LeaveCallbackStack(); }

uint32_t CallbackDelegator::Ask(const Processor::Message& message) { return commit_.Ask(message); }

int CallbackDelegator::LockQuestionMode() { return commit_.LockQuestionMode(); }

int CallbackDelegator::LockSkipAnswer() { return commit_.LockSkipAnswer(); }

int CallbackDelegator::OnSectorError(int disk, int operation, int sector, int extra) {
  return commit_.OnSectorError(disk, operation, sector, extra);
}

int CallbackDelegator::OnLockFailed(int partition, int lock_flags, intptr_t detail) {
  return commit_.OnLockFailed(partition, lock_flags, detail);
}

void CallbackDelegator::OnLockProgress(int partition, int locked, int total) {
  commit_.OnLockProgress(partition, locked, total);
}

void CallbackDelegator::OnDisksChanged() { commit_.OnDisksChanged(); }

void CallbackDelegator::OnStepProgress(int partition, uint8_t flag, int done, int total) {
  commit_.OnStepProgress(partition, flag, done, total);
}

void CallbackDelegator::OnJournalStep(int code) { commit_.OnJournalStep(code); }

void CallbackDelegator::OnOperationError(int disk, int partition, int command, int code,
                                         intptr_t text, uint8_t flag) {
  commit_.OnOperationError(disk, partition, command, code, text, flag);
}

void CallbackDelegator::OnProgress(uint32_t done, uint32_t total) {
  commit_.OnProgress(done, total);
}

bool CallbackDelegator::RunUserOperation(int context, int entry, intptr_t id) {
  return commit_.RunUserOperation(context, entry, id);
}

void CallbackDelegator::DiscardUserOperation(int entry) { commit_.DiscardUserOperation(entry); }

void CallbackDelegator::ModelUserOperation(int context, intptr_t entry, intptr_t value, intptr_t id,
                                           intptr_t out) {
  commit_.ModelUserOperation(context, entry, value, id, out);
}

}  // namespace DaProcessor
