#include "testing/checker.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <string_view>

#include "testing/machine_needs.h"

extern char** environ;

namespace vtest {
namespace {

struct Pipe {
  int read_end = -1;
  int write_end = -1;
  bool Open() {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return false;
    read_end = fds[0];
    write_end = fds[1];
    return true;
  }
  void CloseRead() { Close(read_end); }
  void CloseWrite() { Close(write_end); }
  ~Pipe() {
    CloseRead();
    CloseWrite();
  }

 private:
  static void Close(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
};

// Moves the child's output into the result and feeds its input, until both outputs end or the
// deadline passes. Returns false on time-out.
bool Pump(Pipe& in, Pipe& out, Pipe& err, const std::string& input, CheckerResult& result,
          std::chrono::steady_clock::time_point deadline) {
  size_t fed = 0;
  if (input.empty()) in.CloseWrite();
  char buffer[65536];
  while (out.read_end >= 0 || err.read_end >= 0) {
    pollfd fds[3] = {
        {out.read_end, POLLIN, 0}, {err.read_end, POLLIN, 0}, {in.write_end, POLLOUT, 0}};
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    if (::poll(fds, 3, int(left.count())) < 0 && errno != EINTR) return false;
    if (fds[2].revents) {
      ssize_t n = ::write(in.write_end, input.data() + fed, input.size() - fed);
      if (n > 0) fed += size_t(n);
      if (n < 0 || fed == input.size()) in.CloseWrite();
    }
    Pipe* sources[2] = {&out, &err};
    std::string* sinks[2] = {&result.out, &result.err};
    for (int i = 0; i < 2; ++i) {
      if (!fds[i].revents) continue;
      ssize_t n = ::read(sources[i]->read_end, buffer, sizeof buffer);
      if (n > 0) sinks[i]->append(buffer, size_t(n));
      if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) sources[i]->CloseRead();
    }
  }
  return true;
}

char kToolLocale[] = "LC_ALL=C.UTF-8";

// The process's environment with the locale the tools run in.
std::vector<char*> ToolEnvironment() {
  std::vector<char*> environment;
  for (char** entry = environ; *entry; ++entry)
    if (!std::string_view(*entry).starts_with("LC_ALL=")) environment.push_back(*entry);
  environment.push_back(kToolLocale);
  environment.push_back(nullptr);
  return environment;
}

}  // namespace

CheckerResult RunChecker(const std::vector<std::string>& argv, const std::string& input,
                         int timeout_seconds) {
  CheckerResult result;
  Pipe in, out, err;
  if (argv.empty() || !in.Open() || !out.Open() || !err.Open()) return result;
  ::signal(SIGPIPE, SIG_IGN);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in.read_end, 0);
  posix_spawn_file_actions_adddup2(&actions, out.write_end, 1);
  posix_spawn_file_actions_adddup2(&actions, err.write_end, 2);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = -1;
  std::vector<char*> environment = ToolEnvironment();
  int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environment.data());
  posix_spawn_file_actions_destroy(&actions);
  in.CloseRead();
  out.CloseWrite();
  err.CloseWrite();
  if (spawned != 0) {
    result.err = "cannot start " + argv[0];
    return result;
  }

  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeout_seconds);
  bool finished = Pump(in, out, err, input, result, deadline);
  if (!finished) ::kill(pid, SIGKILL);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (finished && WIFEXITED(status)) result.exit_code = WEXITSTATUS(status);
  if (!finished) result.err += "\n(killed after " + std::to_string(timeout_seconds) + " s)";
  return result;
}

bool HaveTool(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/sbin:/usr/bin:/sbin:/bin";
  size_t start = 0;
  while (start <= dirs.size()) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    std::string candidate = dirs.substr(start, end - start) + "/" + name;
    if (::access(candidate.c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  MachineLacks("the tool " + name);
  return false;
}

}  // namespace vtest
