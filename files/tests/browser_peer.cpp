#include "files/tests/browser_peer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

namespace vtest {

BrowserPeer::BrowserPeer(const std::vector<std::string>& arguments) {
  std::vector<std::string> argv = {"python3", VELMORA_BROWSER_PEERS};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  std::vector<char*> pointers;
  for (std::string& argument : argv) pointers.push_back(argument.data());
  pointers.push_back(nullptr);
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) return;
  child_ = fork();
  if (child_ == 0) {
    dup2(ends[1], 1);
    execvp("python3", pointers.data());
    _exit(127);
  }
  close(ends[1]);
  output_ = ends[0];
  const std::string ready = ReadLine(10000);
  if (ready.rfind("ready ", 0) == 0) port_ = uint16_t(std::atoi(ready.c_str() + 6));
}

BrowserPeer::~BrowserPeer() {
  if (child_ > 0) {
    kill(child_, SIGKILL);
    waitpid(child_, nullptr, 0);
  }
  if (output_ != -1) close(output_);
}

std::string BrowserPeer::ReadLine(int timeoutMs) {
  for (;;) {
    const size_t end = buffered_.find('\n');
    if (end != std::string::npos) {
      std::string line = buffered_.substr(0, end);
      buffered_.erase(0, end + 1);
      return line;
    }
    pollfd waiting{output_, POLLIN, 0};
    if (output_ == -1 || poll(&waiting, 1, timeoutMs) != 1) return {};
    char chunk[512];
    const ssize_t got = read(output_, chunk, sizeof chunk);
    if (got <= 0) return {};
    buffered_.append(chunk, size_t(got));
  }
}

}  // namespace vtest
