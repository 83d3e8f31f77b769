// The stack of running loops: pushing and popping records, the stop operations that mark them,
// and the filter through which a modal loop keeps input to its own window's tree.

#include <cstdint>

#include "toolkit/app/app.h"
#include "toolkit/app/app_core.h"
#include "toolkit/app/pending_entry_points.h"

namespace {

void tellModalChange(FXAppCore& core, FXWindow* window, intptr_t modal) {
  if (FXObject* object = fxwindowobject(window))
    object->handle(nullptr, fxsel(MsgModalChange, 0), reinterpret_cast<void*>(modal));
  (void)core;
}

}  // namespace

void fxpushinvocation(FXAppCore& core, FXInvocation& record, FXWindow* window, uint32_t mode) {
  record.link = &core.invocation;
  record.previous = core.invocation;
  record.window = window;
  record.mode = mode;
  record.code = 0;
  record.finished = false;
  // The record lives on the running loop's stack until fxpopinvocation unlinks it; GCC's
  // optimised builds cannot see the pop and warn.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdangling-pointer"
  core.invocation = &record;
#pragma GCC diagnostic pop
  tellModalChange(core, window, 1);
}

void fxpopinvocation(FXAppCore& core, FXInvocation& record) {
  core.invocation = record.previous;
  tellModalChange(core, record.window, 0);
}

FXWindow* fxmodalwindow(const FXAppCore* core) { return core->getModalWindow(); }

FXInvocation* FXAppCore::findModalRecord(const FXWindow* window) const {
  for (FXInvocation* record = invocation; record != nullptr; record = record->previous) {
    if (record->window == window && record->mode != FXLoopPlain) return record;
  }
  return nullptr;
}

void FXAppCore::beginModal(FXWindow* window) {
  fxpushinvocation(*this, *new FXInvocation, window, FXLoopModal);
}

int32_t FXAppCore::endModal(FXWindow* window) {
  if (invocation == nullptr || invocation->window != window) return 0;
  FXInvocation* record = invocation;
  const int32_t code = record->code;
  fxpopinvocation(*this, *record);
  delete record;
  if (invocation != nullptr && invocation->mode != FXLoopPlain && invocation->window != nullptr)
    fxraiseandfocusshell(invocation->window);
  return code;
}

void FXAppCore::stopModalAll(int32_t code) {
  FXInvocation* record = invocation;
  for (; record != nullptr; record = record->previous) {
    record->finished = true;
    record->code = record->previous == nullptr ? code : 0;
  }
}

int32_t FXAppCore::stopModal(FXWindow* window, int32_t code) {
  if (findModalRecord(window) == nullptr) return 0;
  for (FXInvocation* record = invocation; record != nullptr; record = record->previous) {
    record->finished = true;
    if (record->window == window && record->mode != FXLoopPlain) {
      record->code = code;
      break;
    }
    record->code = 0;
  }
  return code;
}

void FXAppCore::stopModalCode(int32_t code) {
  for (FXInvocation* record = invocation; record != nullptr; record = record->previous) {
    record->finished = true;
    if (record->mode != FXLoopPlain) {
      record->code = code;
      return;
    }
    record->code = 0;
  }
}

bool FXAppCore::isModal(FXWindow* window) const { return findModalRecord(window) != nullptr; }

FXWindow* FXAppCore::getModalWindow() const {
  return invocation != nullptr ? invocation->window : nullptr;
}

uint32_t FXAppCore::getModality() const { return invocation != nullptr ? invocation->mode : 0; }

bool FXAppCore::isModalAllowed(FXWindow* window) const {
  if (invocation == nullptr || invocation->mode == FXLoopPlain || invocation->window == nullptr)
    return true;
  FXWindow* shell = fxwindowshell(window);
  if (invocation->mode == FXLoopModal) {
    FXWindow* modal = invocation->window;
    if (window == modal || fxwindowisbelow(window, modal)) return true;
    if (shell == modal || (shell != nullptr && fxwindowowner(shell) == modal)) return true;
  }
  return shell != nullptr && fxwindowallowsinputwhenmodal(shell);
}
