// The engine's callback slots of the application: each slot reaches its entry, each entry its
// handler, so a subclass changes an answer by replacing either.

#include "diskadmin/da_codes.h"
#include "diskadmin/da_app.h"
#include "diskadmin/gui_call.h"
#include "diskadmin/user_da_operation.h"
#include "operations/engine_seam.h"

intptr_t FXVDaApp::runEngineCall(const DaProcessor::EngineCall& call) {
  return diskadmin::callOnGuiThread(*this, call);
}

int32_t FXVDaApp::engineLockMode() { return lockDialogMode(); }
int32_t FXVDaApp::engineLockOtherAnswer() { return lockDialogOtherAnswer(); }

int32_t FXVDaApp::engineDiskError(int32_t disk, int32_t ioKind, int32_t sector, int32_t extra) {
  return onDiskError(disk, ioKind, sector, extra);
}

int32_t FXVDaApp::enginePartitionLocked(int32_t partition, int32_t flags, intptr_t extra) {
  return onPartitionLocked(partition, flags, extra);
}

void FXVDaApp::enginePartitionProgress(int32_t partition, int32_t done, int32_t total) {
  onPartitionProgress(partition, done, total);
}

void FXVDaApp::engineModelChanged() {
  addChore(this, ChoreRefreshDevices, nullptr, nullptr, true);
}

void FXVDaApp::engineStepProgress(int32_t partition, uint8_t flag, int32_t done, int32_t total) {
  onStepProgress(partition, flag, done, total);
}

void FXVDaApp::engineOperationStep(int32_t code) {
  // An engine command of the replay may have cleared the user's cancel: ask again before the
  // next step, or the replay would run on.
  auto& engine = DaProcessor::Engine();
  if (cancelWanted.load(std::memory_order_acquire) && engine.Query(diskadmin::kCancelRequest) == 0)
    engine.Command(diskadmin::kCancelRequest, 1);
  onOperationStep(code);
}

void FXVDaApp::engineError(int32_t value, int32_t partition, int32_t kind, int32_t code,
                           intptr_t detail, uint8_t flag) {
  recordError(value, partition, kind, code, reinterpret_cast<const char*>(detail), flag);
  DaProcessor::Commit::OnOperationError(value, partition, kind, code, detail, flag);
}

void FXVDaApp::engineOperationProgress(uint32_t done, uint32_t total) {
  onOperationProgress(done, total);
}

bool FXVDaApp::engineUserOperationQuery(int32_t word1, int32_t word2, intptr_t id) {
  return userOperationQuery(word1, word2, reinterpret_cast<const int32_t*>(id)) == 1;
}

void FXVDaApp::engineUserOperationRelease(int32_t key) { userOperationRelease(key); }

void FXVDaApp::engineUserOperationCall(int32_t word1, intptr_t word2, intptr_t word3, intptr_t id,
                                       intptr_t out) {
  userOperationCall(word1, word2, word3, reinterpret_cast<const int32_t*>(id),
                    reinterpret_cast<int32_t*>(out));
}

int32_t FXVDaApp::userOperationQuery(int32_t word1, int32_t word2, const int32_t* id) {
  if (FXVUserDAOperation* operation = findUserOperation(*id)) return operation->query();
  return DaProcessor::Commit::RunUserOperation(word1, word2, reinterpret_cast<intptr_t>(id)) ? 1
                                                                                             : 0;
}

void FXVDaApp::userOperationRelease(intptr_t key) {
  if (FXVUserDAOperation* operation = findUserOperationByCallback(key)) {
    delete operation;
    return;
  }
  DaProcessor::Commit::DiscardUserOperation(int(key));
}

void FXVDaApp::userOperationCall(int32_t word1, intptr_t word2, intptr_t word3, const int32_t* id,
                                 int32_t* out) {
  if (FXVUserDAOperation* operation = findUserOperation(*id)) {
    *out = operation->value();
    return;
  }
  DaProcessor::Commit::ModelUserOperation(word1, word2, word3, reinterpret_cast<intptr_t>(id),
                                          reinterpret_cast<intptr_t>(out));
}

// The slots.
int FXVDaApp::LockQuestionMode() { return engineLockMode(); }
int FXVDaApp::LockSkipAnswer() { return engineLockOtherAnswer(); }
int FXVDaApp::OnSectorError(int disk, int operation, int sector, int extra) {
  return engineDiskError(disk, operation, sector, extra);
}
int FXVDaApp::OnLockFailed(int partition, int lock_flags, intptr_t detail) {
  return enginePartitionLocked(partition, lock_flags, detail);
}
void FXVDaApp::OnLockProgress(int partition, int locked, int total) {
  enginePartitionProgress(partition, locked, total);
}
void FXVDaApp::OnDisksChanged() { engineModelChanged(); }
int FXVDaApp::OnDiskOpenFailed(int disk, intptr_t open_value) {
  return onDiskBusy(disk, reinterpret_cast<const char16_t*>(open_value));
}
intptr_t FXVDaApp::GetDiskOpenValue(uint8_t* owned) {
  return reinterpret_cast<intptr_t>(diskOwnerText(owned));
}
void FXVDaApp::OnStepProgress(int partition, uint8_t flag, int done, int total) {
  engineStepProgress(partition, flag, done, total);
}
void FXVDaApp::OnJournalStep(int code) { engineOperationStep(code); }
void FXVDaApp::OnOperationError(int disk, int partition, int command, int code, intptr_t text,
                                uint8_t flag) {
  engineError(disk, partition, command, code, text, flag);
}
void FXVDaApp::OnProgress(uint32_t done, uint32_t total) { engineOperationProgress(done, total); }
bool FXVDaApp::RunUserOperation(int context, int entry, intptr_t id) {
  return engineUserOperationQuery(context, entry, id);
}
void FXVDaApp::DiscardUserOperation(int entry) { engineUserOperationRelease(entry); }
void FXVDaApp::ModelUserOperation(int context, intptr_t entry, intptr_t value, intptr_t id,
                                  intptr_t out) {
  engineUserOperationCall(context, entry, value, id, out);
}
intptr_t FXVDaApp::RunCall(const DaProcessor::EngineCall& call) { return runEngineCall(call); }
