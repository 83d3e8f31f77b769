#pragma once
// A python3 peer of the LAN browser's tests (browser_peers.py), run as a child process whose
// standard output the test reads line by line. Killed and reaped with the object.

#include <sys/types.h>

#include <string>
#include <vector>

namespace vtest {

class BrowserPeer {
 public:
  // Starts "browser_peers.py <arguments>" and waits for its "ready PORT" line; port() is 0 when
  // the peer did not come up.
  explicit BrowserPeer(const std::vector<std::string>& arguments);
  ~BrowserPeer();
  BrowserPeer(const BrowserPeer&) = delete;
  BrowserPeer& operator=(const BrowserPeer&) = delete;

  uint16_t port() const { return port_; }
  // The next line the peer printed, without its newline; empty after the time-out.
  std::string ReadLine(int timeoutMs = 5000);

 private:
  pid_t child_ = -1;
  int output_ = -1;
  std::string buffered_;
  uint16_t port_ = 0;
};

}  // namespace vtest
