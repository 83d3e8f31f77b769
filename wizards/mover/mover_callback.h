#pragma once
// FXVMoverCallback: the engine callback of the mover wizards (clone, add disk), on the engine's
// callback stack from the moment the user leaves the welcome page until the wizard's window goes.
// While the wizard commits (active), a read error on the source disk or a write error on the
// target disk asks the user here, and an error report records a power-off: the commit is asked to
// stop at once (command 107 with 1) and the wizard switches the machine off only after `commit`
// has returned, so no journal step runs or is cut short by the halt. A lock question first lets go
// of the program's own volume handlers; only a partition nobody else holds is then used without
// its lock, any other reaches the application's lock dialog.
//
// Threads: the engine calls arrive on the commit's worker and run on the GUI thread through
// FXVDaCallback (on the worker itself without an application). lastErrorCode and the recorded
// power-off may be read from any thread.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

#include "diskadmin/da_callback.h"

class FXWindow;

class FXVMoverCallback : public FXVDaCallback {
 public:
  // Answers of the disk-error question.
  enum : int {
    AnswerAbort = 1,
    AnswerSkipSector = 2,
    AnswerSkipAll = 3,
    AnswerRetry = 5,
  };
  // The engine's I/O kinds that the wizard's disks ask about.
  enum : int { IoRead = 2, IoWrite = 3 };
  // The error kind that neither stops the commit nor powers off.
  static constexpr int QuietErrorKind = 24;
  // The lock answer: go on without the lock and do not ask again.
  static constexpr int GoOnUnlocked = 4;
  // Catalogue texts: read error on the source, write error on the target, the power-off notice.
  static constexpr int SourceReadErrorText = 787;
  static constexpr int TargetWriteErrorText = 778;
  static constexpr int PowerOffText = 358;

  // application may be null (tests): the questions then go to a commit of the callback's own.
  explicit FXVMoverCallback(FXVDaApp* application);
  ~FXVMoverCallback() override;

  // The disk-error question (1 abort, 2 skip the sector, 3 skip every failing sector, 5 retry).
  int OnSectorError(int disk, int operation, int sector, int extra) override;
  // The partition-lock question.
  int OnLockFailed(int partition, int lockFlags, intptr_t detail) override;
  // The error report: records the code, and during the commit the power-off.
  void OnOperationError(int disk, int partition, int command, int code, intptr_t text,
                        uint8_t flag) override;

  // Makes the callback answer for the wizard's commit.
  void activate(intptr_t source, intptr_t target);
  // Whether an error report during the commit asked for the power-off.
  bool powerOffPending() const;
  // After `commit` returned: when a power-off was recorded, shows text 358 with its error code
  // and detail, flushes the file systems and halts the machine; answers whether it did.
  bool powerOffAfterCommit();

  // Error code of the last error report; 0 until one arrives.
  std::atomic<int32_t> lastErrorCode{0};
  // The wizard is committing.
  std::atomic<uint8_t> active{0};
  // The clone's source disk (0 for the add-disk wizard) and the disk that gets the partitions.
  std::atomic<intptr_t> sourceDisk{0};
  std::atomic<intptr_t> targetDisk{0};

 private:
  struct PowerOff {
    bool pending = false;
    int32_t code = 0;
    std::string detail;
  };
  mutable std::mutex powerOffLock;
  PowerOff powerOff;
};

namespace wizards {

// The sector question's message box button to the engine's answer.
int diskErrorAnswer(uint32_t button);

}  // namespace wizards
