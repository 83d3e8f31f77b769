#pragma once
// One channel of the log: a primary output fixed at construction and a set of registered outputs,
// called in the order of their addresses, each at most once. The set takes no lock: it is filled
// before other threads start, or left empty, and only read while messages are logged.

#include <cstdint>
#include <set>

namespace Processor {

template <class Char>
class LogChannel {
 public:
  using Output = void (*)(int32_t level, uint16_t module, uint16_t number, const Char* text,
                          intptr_t reserved1, intptr_t reserved2);

  explicit LogChannel(Output primary) : primary_(primary) {}

  // Passes the message to the primary output and then to each registered one, unless its level
  // is below minimum_level.
  void Dispatch(int32_t minimum_level, int32_t level, uint16_t module, uint16_t number,
                const Char* text, intptr_t reserved1, intptr_t reserved2) const {
    if (level < minimum_level) return;
    primary_(level, module, number, text, reserved1, reserved2);
    for (Output output : registered_) output(level, module, number, text, reserved1, reserved2);
  }

  void Add(Output output) { registered_.insert(output); }
  void Remove(Output output) { registered_.erase(output); }

 private:
  Output primary_;
  std::set<Output> registered_;  // ordered by address
};

}  // namespace Processor
