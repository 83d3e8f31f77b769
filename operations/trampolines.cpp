// The functions installed in the engine's hook slots while a callback is on the stack. Each hands
// its call to the top callback, or answers as the hook would with no callback. A slot that wants
// an int from an operation that returns nothing gets the slot's own default.
#include "operations/callback_stack.h"

namespace DaProcessor {
namespace {

using Route = CallbackStack::Route;

intptr_t Answer(intptr_t fallback, const std::function<intptr_t(Callback&)>& call,
                Route route = Route::kRunCall) {
  return CallbackStack::Instance().Answer(fallback, route, call);
}

int SectorError(int device, int operation, int sector, int owner) {
  return int(Answer(1, [=](Callback& c) -> intptr_t {
    return c.OnSectorError(device, operation, sector, owner);
  }));
}

int LockFailed(int volume, int state, intptr_t text) {
  return int(
      Answer(1, [=](Callback& c) -> intptr_t { return c.OnLockFailed(volume, state, text); }));
}

int LockProgress(int handle, int done, int total) {
  return int(Answer(0, [=](Callback& c) -> intptr_t {
    c.OnLockProgress(handle, done, total);
    return 0;
  }));
}

void DisksChanged() {
  Answer(0, [](Callback& c) -> intptr_t {
    c.OnDisksChanged();
    return 0;
  });
}

int DiskOpenFailed(int disk, intptr_t value) {
  return int(Answer(1, [=](Callback& c) -> intptr_t { return c.OnDiskOpenFailed(disk, value); }));
}

intptr_t DiskOpenValue(uint8_t* owned) {
  if (owned != nullptr) *owned = 0;
  return Answer(0, [=](Callback& c) { return c.GetDiskOpenValue(owned); });
}

int StepProgress(int handle, uint8_t flag, int done, int total) {
  return int(Answer(flag, [=](Callback& c) -> intptr_t {
    c.OnStepProgress(handle, flag, done, total);
    return flag;
  }));
}

void JournalStep(int code) {
  Answer(0, [=](Callback& c) -> intptr_t {
    c.OnJournalStep(code);
    return 0;
  });
}

int OperationError(int disk, int partition, int command, int code, intptr_t text, uint8_t flag) {
  return int(Answer(flag, [=](Callback& c) -> intptr_t {
    c.OnOperationError(disk, partition, command, code, text, flag);
    return flag;
  }));
}

int Progress(uint32_t done, uint32_t total) {
  return int(Answer(0, [=](Callback& c) -> intptr_t {
    c.OnProgress(done, total);
    return 0;
  }));
}

// The entry handle is the journal node's sequence number; the context is the old word.
bool RunUserOperation(int sequence, int old_word, intptr_t value) {
  return Answer(
             false,
             [=](Callback& c) -> intptr_t { return c.RunUserOperation(old_word, sequence, value); },
             Route::kDirect) != 0;
}

// Always the base behaviour: the registry must let go of the operation whatever the callback.
int DiscardUserOperation(int sequence) {
  return int(Answer(
      0,
      [=](Callback& c) -> intptr_t {
        c.Callback::DiscardUserOperation(sequence);
        return 0;
      },
      Route::kDirect));
}

void ModelUserOperation(int sequence, intptr_t old_word, intptr_t new_word, intptr_t value,
                        intptr_t out_value) {
  Answer(0, [=](Callback& c) -> intptr_t {
    int context = old_word == 0 ? 0 : *reinterpret_cast<const int*>(old_word);
    int entry = sequence;
    c.ModelUserOperation(context, reinterpret_cast<intptr_t>(&entry), new_word, value, out_value);
    return 0;
  });
}

}  // namespace

EngineHooks Trampolines() {
  return {SectorError,      LockFailed,           LockProgress,      DisksChanged,   DiskOpenFailed,
          DiskOpenValue,    StepProgress,         JournalStep,       OperationError, Progress,
          RunUserOperation, DiscardUserOperation, ModelUserOperation};
}

}  // namespace DaProcessor
