#pragma once
// The command-runner stand-in. A test program that uses it or the headless screen runs no system
// program: from start-up the graphics layer's command runner only records the names it is given
// ("halt") and answers the set result. GUI thread.

#include <string>
#include <vector>

namespace grtest {

// The names given to the runner since the last clear, in order.
const std::vector<std::string>& RecordedCommands();
// Forgets the names and answers true again.
void ClearRecordedCommands();
// What the runner answers: whether the program ran and succeeded.
void SetRecordedCommandResult(bool result);
// Puts the recorder back in place, after a test that set another runner.
void InstallCommandRecorder();

}  // namespace grtest
