#pragma once
// The engine's callback object and the process-wide callback stack. While a callback is on the
// stack the thirteen engine hook slots point at trampolines that hand each engine call to the top
// callback; the last pop puts the engine's previous hooks back.
//
// Threads: the engine calls its hooks on the thread that runs the engine operation (a commit's or
// a job's worker). A callback may answer elsewhere: RunCall receives the bound call and may run it
// on the GUI thread, waiting for it. Engine calls are answered one at a time. The stack lock is
// held only to pick the top callback, never while a call runs, so the answering thread may push
// and pop meanwhile; a callback destroyed while a call of it runs waits for that call, unless it
// is destroyed from inside that call.

#include <atomic>
#include <cstdint>
#include <functional>

namespace DaProcessor {

// Cancel-requested bit of Callback::flags (the commit sets and reads it).
inline constexpr uint32_t kCallbackCancelled = 0x1;

// One engine call bound to its callback and arguments; returns the hook's answer, which may be a
// pointer (the disk-open value).
using EngineCall = std::function<intptr_t()>;

class Callback {
 public:
  Callback() = default;
  Callback(const Callback&) = delete;
  Callback& operator=(const Callback&) = delete;
  // Leaves the stack; see LeaveCallbackStack.
  virtual ~Callback();

  // How the screens ask the lock question: the dialog variant and the answer of its third choice.
  virtual int LockQuestionMode();
  virtual int LockSkipAnswer();

  // A sector transfer failed: 1 give up, 5 retry, 3 skip this and later failures of the disk,
  // other values skip this sector. operation 2 is a read, 3 a write.
  virtual int OnSectorError(int disk, int operation, int sector, int extra);
  // A partition could not be locked; detail belongs to the engine.
  virtual int OnLockFailed(int partition, int lock_flags, intptr_t detail);
  // After each locked partition; once more with partition 0 when all are locked.
  virtual void OnLockProgress(int partition, int locked, int total);
  virtual void OnDisksChanged();
  // 1 give up, 2 go on without the disk, 3 and stop asking, other retry.
  virtual int OnDiskOpenFailed(int disk, intptr_t open_value);
  // The value a disk is opened with; *owned set to 1 makes the engine free it.
  virtual intptr_t GetDiskOpenValue(uint8_t* owned);
  virtual void OnStepProgress(int partition, uint8_t flag, int done, int total);
  // The command code of the journal entry starting; 279 the final step.
  virtual void OnJournalStep(int code);
  // text is the engine's error text (a C string), valid during the call.
  virtual void OnOperationError(int disk, int partition, int command, int code, intptr_t text,
                                uint8_t flag);
  virtual void OnProgress(uint32_t done, uint32_t total);
  // id points at the user operation's id (an int). false stops the replay.
  virtual bool RunUserOperation(int context, int entry, intptr_t id);
  // The journal entry of a user operation was freed. The engine always gets this base behaviour.
  virtual void DiscardUserOperation(int entry);
  // entry, value, id and out point at ints; out takes the operation's engine value.
  virtual void ModelUserOperation(int context, intptr_t entry, intptr_t value, intptr_t id,
                                  intptr_t out);
  // Runs the call exactly once and returns its result; the base runs it here and now. An override
  // may run it on another thread but must wait for it.
  virtual intptr_t RunCall(const EngineCall& call);

  uint32_t Flags() const { return flags_; }
  void SetFlags(uint32_t flags) { flags_ = flags; }

 protected:
  // Removes every entry of this callback, restores the engine hooks when the stack empties, and
  // waits for a call of it still running on another thread. A derived callback calls it first in
  // its destructor, so no call reaches a half-destroyed object. One destroyed from inside its own
  // call does not wait for that call, which must touch nothing of it on the way out.
  void LeaveCallbackStack();

 private:
  std::atomic<uint32_t> flags_{0};
};

// Pushes on top (the same callback may stand more than once); the first push saves the engine
// hooks and installs the trampolines.
void PushCallback(Callback* callback);
// Pops the top entry only when it holds this callback; the last pop restores the engine hooks.
void PopCallback(Callback* callback);
// The top callback or null. Only with the stack lock held (the trampolines hold it).
Callback* TopCallback();
// Read and write back the thirteen engine hooks that the trampolines replace.
void SaveEngineHooks();
void RestoreEngineHooks();

// Saves the engine's selection (computer, disk, option value 133, partition, and the disk filter
// when set) on its value stack; PopEngineSelection2 restores it.
void PushEngineSelection2();
void PopEngineSelection2();

// Runs read inside a saved engine selection and returns what it returned.
template <class Read>
auto WithSavedSelection(Read&& read) {
  PushEngineSelection2();
  auto result = read();
  PopEngineSelection2();
  return result;
}

}  // namespace DaProcessor
