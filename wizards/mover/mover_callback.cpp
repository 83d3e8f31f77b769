#include "wizards/mover/mover_callback.h"

FXVMoverCallback::FXVMoverCallback(FXVDaApp* application) : FXVDaCallback(application) {}

FXVMoverCallback::~FXVMoverCallback() { LeaveCallbackStack(); }

int FXVMoverCallback::OnSectorError(int disk, int operation, int sector, int extra) {
  return FXVDaCallback::OnSectorError(disk, operation, sector, extra);
}

int FXVMoverCallback::OnLockFailed(int partition, int lockFlags, intptr_t detail) {
  return FXVDaCallback::OnLockFailed(partition, lockFlags, detail);
}

void FXVMoverCallback::OnOperationError(int disk, int partition, int command, int code,
                                        intptr_t text, uint8_t flag) {
  lastErrorCode = code;
  FXVDaCallback::OnOperationError(disk, partition, command, code, text, flag);
}

void FXVMoverCallback::activate(intptr_t source, intptr_t target) {
  sourceDisk = source;
  targetDisk = target;
  active = 1;
}

bool FXVMoverCallback::powerOffPending() const {
  std::lock_guard<std::mutex> guard(powerOffLock);
  return powerOff.pending;
}

bool FXVMoverCallback::powerOffAfterCommit() { return false; }

namespace wizards {

int diskErrorAnswer(uint32_t) { return FXVMoverCallback::AnswerAbort; }

}  // namespace wizards
