#pragma once
// The 8-bit log texts written while a capture exists.

#include <string>
#include <vector>

#include "core/log.h"

namespace ftest {

class LogCapture {
 public:
  LogCapture() {
    Texts().clear();
    Processor::AddLogCallback(Capture);
  }
  ~LogCapture() { Processor::RemoveLogCallback(Capture); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<std::string>& texts() const { return Texts(); }

 private:
  static std::vector<std::string>& Texts() {
    static std::vector<std::string> texts;
    return texts;
  }
  static void Capture(int32_t, uint16_t, uint16_t, const char* text, intptr_t, intptr_t) {
    Texts().emplace_back(text);
  }
};

}  // namespace ftest
