#pragma once
// Runs an external tool (a real checker such as fsck or blkid, or a fixture maker such as mkfs)
// without a shell and captures what it prints.

#include <string>
#include <vector>

namespace vtest {

struct CheckerResult {
  int exit_code = -1;  // -1 when the tool could not be started or was killed
  std::string out;
  std::string err;
};

// Looks the program up in PATH; input, when given, is fed to its standard input. A tool that
// runs longer than timeout_seconds is killed. The tool runs in the C.UTF-8 locale whatever the
// machine's, so that names outside ASCII come out the same everywhere.
CheckerResult RunChecker(const std::vector<std::string>& argv, const std::string& input = {},
                         int timeout_seconds = 120);

// Whether a program is on PATH; a missing one is reported as the machine's lack (machine_needs.h).
bool HaveTool(const std::string& name);

}  // namespace vtest
