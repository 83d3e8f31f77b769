#pragma once

#include <semaphore.h>

#include "core/semaphore.h"

namespace Processor {

// The process-private POSIX semaphore behind Semaphore; made by CreateSemaphore.
class SemaphoreUnx final : public Semaphore {
 public:
  explicit SemaphoreUnx(unsigned count);
  ~SemaphoreUnx() override;

  void Post() override;
  void Wait() override;
  bool TryWait() override;

 private:
  sem_t semaphore_;
};

}  // namespace Processor
