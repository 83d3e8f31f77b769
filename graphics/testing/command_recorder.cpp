#include "graphics/testing/command_recorder.h"

#include "graphics/console_io.h"

namespace grtest {

namespace {

std::vector<std::string>& commands() {
  static std::vector<std::string> recorded;
  return recorded;
}

bool answer = true;

bool record(const char* program) {
  commands().push_back(program);
  return answer;
}

// Before any test runs: tests run as root, where the real halt would power the machine off.
[[maybe_unused]] const bool installed = (GrSetCommandRunner(record), true);

}  // namespace

const std::vector<std::string>& RecordedCommands() { return commands(); }

void ClearRecordedCommands() {
  commands().clear();
  answer = true;
}

void SetRecordedCommandResult(bool result) { answer = result; }

void InstallCommandRecorder() { GrSetCommandRunner(record); }

}  // namespace grtest
