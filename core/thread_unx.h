#pragma once

#include <pthread.h>

#include "core/thread.h"

namespace Processor {

// The POSIX thread behind Thread; made by CreateThread. Used by its one owner.
class ThreadUnx final : public Thread {
 public:
  ThreadUnx() = default;
  ~ThreadUnx() override;

  int Start(ThreadFunction fn, void* arg) override;
  void Join() override;
  void Detach(bool wait) override;

 private:
  bool IsCallingThread() const;

  pthread_t id_ = 0;  // 0 while no thread is attached to this object
};

}  // namespace Processor
