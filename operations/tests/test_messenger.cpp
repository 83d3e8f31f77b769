#include "operations/tests/test_messenger.h"

namespace DaProcessor::testing {

uint32_t ScriptedMessenger::Ask(const Processor::Message& message) {
  std::lock_guard hold(lock_);
  asked_.push_back(message);
  if (answers.empty()) return 0;
  const uint32_t answer = answers.front();
  answers.pop_front();
  return answer;
}

std::vector<Processor::Message> ScriptedMessenger::Asked() {
  std::lock_guard hold(lock_);
  return asked_;
}

namespace {

std::mutex captured_lock;
std::vector<LoggedLine> captured;

void Capture(int32_t level, uint16_t module, uint16_t number, const char16_t* text, intptr_t,
             intptr_t) {
  std::lock_guard hold(captured_lock);
  captured.push_back({level, module, number, Processor::String(text == nullptr ? u"" : text)});
}

}  // namespace

LogCapture::LogCapture() {
  {
    std::lock_guard hold(captured_lock);
    captured.clear();
  }
  Processor::AddLogCallback16(Capture);
}

LogCapture::~LogCapture() { Processor::RemoveLogCallback16(Capture); }

std::vector<LoggedLine> LogCapture::Lines() {
  std::lock_guard hold(captured_lock);
  return captured;
}

std::vector<uint16_t> LogCapture::Numbers() {
  std::vector<uint16_t> numbers;
  for (const LoggedLine& line : Lines()) numbers.push_back(line.number);
  return numbers;
}

}  // namespace DaProcessor::testing
