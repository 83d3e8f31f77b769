#include "fsproc/generic/memory_guard.h"

#include <cxxabi.h>

#include <mutex>

namespace resizer {

const char* NotEnoughMemory::what() const noexcept { return ErrorDescription(Message()); }

void ThrowNotEnoughMemory() { throw NotEnoughMemory(); }

void InstallNewHandler(std::new_handler* saved) {
  *saved = std::get_new_handler();
  static std::once_flag once;
  std::call_once(once, [] { std::set_new_handler(&ThrowNotEnoughMemory); });
}

void RestoreNewHandler(std::new_handler* saved) { *saved = nullptr; }

ErrorText CurrentExceptionMessage() {
  try {
    throw;
  } catch (const Error& error) {
    return error.Message();
  } catch (const std::bad_alloc&) {
    return kNotEnoughMemory;
  } catch (abi::__forced_unwind&) {
    throw;  // a cancelled thread must finish unwinding
  } catch (...) {
    return kUnhandledException;
  }
}

}  // namespace resizer
