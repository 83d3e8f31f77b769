#pragma once
// Runs checks in a forked child, so that a test can change the environment, the current
// directory or the mount namespace without touching the test process. The child reports each
// failed check as one line through a pipe; the parent turns them into GoogleTest failures.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "testing/machine_needs.h"

namespace fxtest {

class ChildChecks {
 public:
  explicit ChildChecks(int pipe) : pipe_(pipe) {}
  // Records a failure unless `ok`.
  bool expect(bool ok, const std::string& what) {
    if (!ok) send("F" + what);
    return ok;
  }
  bool expectEqual(const std::string& actual, const std::string& expected, const std::string& what) {
    return expect(actual == expected, what + ": got \"" + actual + "\", want \"" + expected + "\"");
  }
  // The machine cannot run the check; the child should return after this.
  void lacks(const std::string& what) { send("S" + what); }

 private:
  void send(std::string line) {
    line.push_back('\n');
    for (size_t done = 0; done < line.size();) {
      const ssize_t written = ::write(pipe_, line.data() + done, line.size() - done);
      if (written <= 0) return;
      done += size_t(written);
    }
  }
  int pipe_;
};

// Sets (a value) or unsets (none) environment variables; for forked children only.
inline void SetVariables(const std::vector<std::pair<const char*, std::optional<std::string>>>& vars) {
  for (const auto& [name, value] : vars) {
    if (value)
      ::setenv(name, value->c_str(), 1);
    else
      ::unsetenv(name);
  }
}

// Runs `body` in a child and reports its failures, its crash or its lack of a facility
// (vtest::MachineLacks, then a skip) in the calling test. Gives false when the test should stop.
inline bool RunInChild(const std::function<void(ChildChecks&)>& body) {
  int pipes[2];
  // Close-on-exec: programs the child runs do not hold the report pipe open.
  if (::pipe2(pipes, O_CLOEXEC) != 0) {
    ADD_FAILURE() << "pipe failed";
    return false;
  }
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipes[0]);
    ::alarm(120);  // a hung child ends by SIGALRM and fails the test instead of blocking it
    ChildChecks checks(pipes[1]);
    body(checks);
    ::_exit(0);  // no exit handlers or leak checks of the parent's state
  }
  ::close(pipes[1]);
  std::string output;
  char buffer[4096];
  for (ssize_t count; (count = ::read(pipes[0], buffer, sizeof buffer)) != 0;) {
    if (count < 0) {
      if (errno == EINTR) continue;
      break;
    }
    output.append(buffer, size_t(count));
  }
  ::close(pipes[0]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  std::string lacked;
  for (size_t start = 0; start < output.size();) {
    size_t end = output.find('\n', start);
    if (end == std::string::npos) end = output.size();
    const std::string line = output.substr(start, end - start);
    if (!line.empty() && line[0] == 'F') ADD_FAILURE() << line.substr(1);
    if (!line.empty() && line[0] == 'S') lacked = line.substr(1);
    start = end + 1;
  }
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child ended with " << status;
  if (!lacked.empty()) {
    vtest::MachineLacks(lacked);
    return false;
  }
  return true;
}

// The text of a command's standard output, without its last newline.
inline std::string CommandOutput(const std::string& command) {
  std::string output;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[512];
    for (size_t count; (count = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
      output.append(buffer, count);
    ::pclose(pipe);
  }
  if (!output.empty() && output.back() == '\n') output.pop_back();
  return output;
}

// A user's home directory by the system's own tool.
inline std::string GetentHome(const std::string& user) {
  return CommandOutput("getent passwd '" + user + "' | cut -d: -f6");
}

}  // namespace fxtest
