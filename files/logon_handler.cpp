#include "files/logon_handler.h"

#include <atomic>
#include <cstdint>

namespace {

std::atomic<LogonHandler> processHandler{nullptr};

// The thread's handler stored complemented, so that the zero every thread starts with means
// "nothing set" and the complement of null (all bits set) means "prompting off".
thread_local uintptr_t threadValue = 0;

uintptr_t Complement(LogonHandler handler) { return ~reinterpret_cast<uintptr_t>(handler); }
LogonHandler Complement(uintptr_t value) { return reinterpret_cast<LogonHandler>(~value); }

}  // namespace

LogonHandler SetLogonHandler(LogonHandler handler, bool processWide) {
  if (processWide) return processHandler.exchange(handler);
  const uintptr_t previous = threadValue;
  threadValue = Complement(handler);
  return Complement(previous);
}

LogonHandler GetLogonHandler() {
  if (threadValue != 0) return Complement(threadValue);
  return processHandler.load();
}
