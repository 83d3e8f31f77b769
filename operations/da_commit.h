#pragma once
// The commit of the engine's pending operations: a Processor::Commit whose progress record the GUI
// polls, and the engine callback that fills it while the journal is replayed.
//
// Protocol: Begin, then the engine's replay (Engine().CommitJournal(), as a rule on a worker
// thread, while the GUI thread polls and may Cancel), then End. Begin, End, Cancel and IsCancelled
// take the record's lock. The callback operations run wherever RunCall runs them (here: on the
// engine's thread). The callback part stays on the stack after End, until the commit is destroyed
// or its owner pops it.

#include <atomic>
#include <cstdint>

#include "core/commit.h"
#include "core/messenger.h"
#include "operations/callback.h"

namespace DaProcessor {

class Commit : public Processor::Commit, public Callback {
 public:
  Commit();
  ~Commit() override;

  // Posts the end state (EndState), running 0, and frees the descriptions.
  void End() override;
  // Asks the engine to stop before its next entry and posts state 4.
  void Cancel() override;
  // 4 when cancelled, else 6 when an error was reported (whatever its code) and 5 without one.
  uint32_t EndState() override;

  // Clears the record, describes the pending operations (flag: the backup mode), pushes this
  // callback when the stack is empty, and posts the start. Always true.
  virtual bool Begin(bool flag);
  virtual bool IsCancelled();
  // The engine error code of the last OnOperationError, 0 when none.
  virtual int32_t LastError();

  int OnSectorError(int disk, int operation, int sector, int extra) override;
  void OnLockProgress(int partition, int locked, int total) override;
  void OnStepProgress(int partition, uint8_t flag, int done, int total) override;
  void OnJournalStep(int code) override;
  void OnOperationError(int disk, int partition, int command, int code, intptr_t text,
                        uint8_t flag) override;
  void OnProgress(uint32_t done, uint32_t total) override;
  // Runs it as the base does; a refusal ends the run as failed.
  bool RunUserOperation(int context, int entry, intptr_t id) override;

 private:
  void PostEntryStart();
  void PostFinalStep();

  std::atomic<int32_t> last_error_{0};
  // An error was reported this run, even one without a code: the run has failed.
  std::atomic<bool> failed_{false};
};

// Whether the selected computer has a disk that can be worked on. When it has none, tells the user
// why through the messenger (reason 0: the computer's own problem) and, with close set, closes the
// computer first. False without a computer, and then says nothing.
bool DescribeDisk(Processor::Messenger& messenger, int reason, bool close);

}  // namespace DaProcessor
