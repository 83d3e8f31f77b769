#pragma once
// Stand-ins for the GUI's side of a commit: a messenger that answers questions with scripted
// buttons and keeps what it was asked, and a log output that keeps what was logged. Any thread.

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "core/log.h"
#include "core/messenger.h"

namespace DaProcessor::testing {

class ScriptedMessenger : public Processor::Messenger {
 public:
  // Answers in order; 0 (no button) once they run out.
  std::deque<uint32_t> answers;

  uint32_t Ask(const Processor::Message& message) override;
  void Post(std::unique_ptr<Processor::PostedCall>) override {}
  void CancelPosts() override {}
  std::vector<Processor::Message> Asked();

 private:
  std::mutex lock_;
  std::vector<Processor::Message> asked_;
};

struct LoggedLine {
  int32_t level = 0;
  uint16_t module = 0;
  uint16_t number = 0;
  Processor::String text;
};

// Keeps the UTF-16 channel's lines while it lives; one at a time.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<LoggedLine> Lines();
  // The message numbers logged, in order.
  std::vector<uint16_t> Numbers();
};

}  // namespace DaProcessor::testing
