#pragma once
// An operation with its progress record: posts the start, end and cancellation of its run into
// the record, and can send all record traffic to another handler instead (the GUI's, say).
// PostStarted, End and Cancel write through Write, and Reset goes the same way, so they reach that
// handler too. The Commit's
// lock is taken before the other handler's.

#include <cstdint>

#include "core/commit_handler.h"
#include "core/operation.h"

namespace Processor {

class Commit : public Operation, public CommitHandler {
 public:
  Commit();
  ~Commit() override;

  // Both bases post: calls to the delegate thread, progress records to the handler.
  using CommitHandler::Post;
  using Operation::Post;

  // State 2, running 1, the start time now.
  virtual void PostStarted();
  // State EndState(), running 0.
  virtual void End();
  // State 4, running 0.
  virtual void Cancel();

  bool Read(ProgressRecord& record) override;
  void Write(const ProgressRecord& record) override;
  uint32_t GetRevision() override;
  void Reset() override;
  // The state End posts.
  virtual uint32_t EndState();

  // handler is not owned; null keeps the traffic here.
  void SetRedirect(CommitHandler* handler);
  CommitHandler* GetRedirect();

 protected:
  void Changed(const ProgressRecord& record) override;

 private:
  CommitHandler* redirect_ = nullptr;
};

}  // namespace Processor
