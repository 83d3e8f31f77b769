#include "operations/callback.h"

#include "operations/callback_stack.h"
#include "operations/engine_seam.h"
#include "operations/user_operation.h"

namespace DaProcessor {

Callback::~Callback() { LeaveCallbackStack(); }

int Callback::LockQuestionMode() { return 0; }
int Callback::LockSkipAnswer() { return 4; }
int Callback::OnSectorError(int, int, int, int) { return 1; }
int Callback::OnLockFailed(int, int, intptr_t) { return 1; }
void Callback::OnLockProgress(int, int, int) {}
void Callback::OnDisksChanged() {}
int Callback::OnDiskOpenFailed(int, intptr_t) { return 1; }

intptr_t Callback::GetDiskOpenValue(uint8_t* owned) {
  if (owned != nullptr) *owned = 0;
  return 0;
}

void Callback::OnStepProgress(int, uint8_t, int, int) {}
void Callback::OnJournalStep(int) {}
void Callback::OnOperationError(int, int, int, int, intptr_t, uint8_t) {}
void Callback::OnProgress(uint32_t, uint32_t) {}

namespace {
int32_t IdAt(intptr_t id) { return id == 0 ? 0 : *reinterpret_cast<const int32_t*>(id); }
}  // namespace

bool Callback::RunUserOperation(int, int, intptr_t id) { return RunUserOperationById(IdAt(id)); }

void Callback::DiscardUserOperation(int entry) { DiscardUserOperationByEntry(entry); }

void Callback::ModelUserOperation(int, intptr_t, intptr_t, intptr_t id, intptr_t out) {
  if (out != 0) ModelUserOperationById(IdAt(id), reinterpret_cast<int32_t*>(out));
}

intptr_t Callback::RunCall(const EngineCall& call) { return call(); }

void Callback::LeaveCallbackStack() { CallbackStack::Instance().RemoveAll(this); }

void PushCallback(Callback* callback) { CallbackStack::Instance().Push(callback); }
void PopCallback(Callback* callback) { CallbackStack::Instance().Pop(callback); }
Callback* TopCallback() { return CallbackStack::Instance().Top(); }
void SaveEngineHooks() { CallbackStack::Instance().SaveHooks(); }
void RestoreEngineHooks() { CallbackStack::Instance().RestoreHooks(); }

void PushEngineSelection2() {
  EngineSeam& engine = Engine();
  engine.Command(da_cmd::kPushValue, kStackMarker);
  if (engine.Query(da_qry::kIsArchiveComputer) != 0)
    engine.Command(da_cmd::kPushValue, da_cmd::kSetBackupSetFilter);
  for (int id : {da_cmd::kSelectComputer, da_cmd::kSelectDisk, da_cmd::kListDiskFilter,
                 da_cmd::kSelectPartition})
    engine.Command(da_cmd::kPushValue, id);
}

void PopEngineSelection2() { Engine().Command(da_cmd::kPopValue, kStackMarker); }

}  // namespace DaProcessor
