#pragma once

#include <memory>

namespace Processor {

// A counting semaphore. Any thread may call any operation.
class Semaphore {
 public:
  Semaphore(const Semaphore&) = delete;
  Semaphore& operator=(const Semaphore&) = delete;

  // Adds one to the count.
  virtual void Post() = 0;
  // Blocks until the count is positive, then takes one.
  virtual void Wait() = 0;
  // Takes one if the count is positive; never blocks.
  virtual bool TryWait() = 0;
  virtual ~Semaphore() = default;

 protected:
  Semaphore() = default;
};

// A new semaphore holding count.
std::unique_ptr<Semaphore> CreateSemaphore(unsigned count);

}  // namespace Processor
