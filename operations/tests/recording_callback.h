#pragma once
// A callback that records each operation the engine reaches, with its arguments, and answers
// with a set value; shared by the stack tests and the threaded ones.

#include <mutex>
#include <string>
#include <vector>

#include "operations/callback.h"

namespace DaProcessor::testing {

class RecordingCallback : public Callback {
 public:
  ~RecordingCallback() override { LeaveCallbackStack(); }

  int OnSectorError(int disk, int operation, int sector, int extra) override {
    return Record("OnSectorError", {disk, operation, sector, extra});
  }
  int OnLockFailed(int partition, int lock_flags, intptr_t detail) override {
    return Record("OnLockFailed", {partition, lock_flags, detail});
  }
  void OnLockProgress(int partition, int locked, int total) override {
    Record("OnLockProgress", {partition, locked, total});
  }
  void OnDisksChanged() override { Record("OnDisksChanged", {}); }
  int OnDiskOpenFailed(int disk, intptr_t open_value) override {
    return Record("OnDiskOpenFailed", {disk, open_value});
  }
  intptr_t GetDiskOpenValue(uint8_t* owned) override {
    *owned = 1;
    Record("GetDiskOpenValue", {});
    return open_value;
  }
  void OnStepProgress(int partition, uint8_t flag, int done, int total) override {
    Record("OnStepProgress", {partition, flag, done, total});
  }
  void OnJournalStep(int code) override { Record("OnJournalStep", {code}); }
  void OnOperationError(int disk, int partition, int command, int code, intptr_t text,
                        uint8_t flag) override {
    Record("OnOperationError", {disk, partition, command, code, text, flag});
  }
  void OnProgress(uint32_t done, uint32_t total) override {
    Record("OnProgress", {intptr_t(done), intptr_t(total)});
  }
  bool RunUserOperation(int context, int entry, intptr_t id) override {
    return Record("RunUserOperation", {context, entry, *reinterpret_cast<int*>(id)}) != 0;
  }
  void DiscardUserOperation(int entry) override { Record("DiscardUserOperation", {entry}); }
  void ModelUserOperation(int context, intptr_t entry, intptr_t value, intptr_t id,
                          intptr_t out) override {
    Record("ModelUserOperation", {context, *reinterpret_cast<int*>(entry),
                                  *reinterpret_cast<int*>(value), *reinterpret_cast<int*>(id)});
    *reinterpret_cast<int*>(out) = answer;
  }
  intptr_t RunCall(const EngineCall& call) override {
    ++run_calls;
    return Callback::RunCall(call);
  }

  struct Call {
    std::string operation;
    std::vector<intptr_t> arguments;
    bool operator==(const Call&) const = default;
  };

  std::vector<Call> Calls() {
    std::lock_guard hold(lock_);
    return calls_;
  }

  int answer = 7;
  intptr_t open_value = 0;
  int run_calls = 0;

 private:
  int Record(const char* operation, std::vector<intptr_t> arguments) {
    std::lock_guard hold(lock_);
    calls_.push_back({operation, std::move(arguments)});
    return answer;
  }

  std::mutex lock_;
  std::vector<Call> calls_;
};

}  // namespace DaProcessor::testing
