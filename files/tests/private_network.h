// A private network namespace for one test: entered on construction, left for the machine's own
// when the test ends, so tests run after it in the same process see the real network again.
#pragma once

#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "testing/machine_needs.h"

namespace ftest {

class PrivateNetwork {
 public:
  PrivateNetwork() {
    if (own_ < 0 || unshare(CLONE_NEWNET) != 0) {
      failure_ = std::strerror(errno);
      vtest::MachineLacks("a private network namespace: " + failure_);
    }
  }
  ~PrivateNetwork() {
    if (own_ < 0) return;
    if (failure_.empty()) setns(own_, CLONE_NEWNET);
    close(own_);
  }
  PrivateNetwork(const PrivateNetwork&) = delete;
  PrivateNetwork& operator=(const PrivateNetwork&) = delete;

  // Empty when the test runs in its own namespace; otherwise why it could not.
  const std::string& failure() const { return failure_; }

 private:
  int own_ = open("/proc/self/ns/net", O_RDONLY | O_CLOEXEC);
  std::string failure_;
};

}  // namespace ftest
