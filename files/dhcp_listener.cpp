// The listener of the DHCP clients' lease events on the local socket "/tmp/dhcp_handler".
//
// One thread accepts one connection at a time, reads it to its end and applies the event under
// programLock. It is stopped by a "request=terminate" message through its own socket, never
// cancelled, so stopping it while holding networkLock cannot wait on itself. A connection is
// read for at most kEventSeconds and kEventBytes, so a silent or endless client cannot keep the
// listener (and so the program's exit) waiting; only a peer of this program's user or root is
// heard.

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>

#include "core/scoped_mutex.h"
#include "core/system_root.h"
#include "files/dhcp_event.h"
#include "files/samba_browser.h"

namespace {

constexpr int kBacklog = 16;
constexpr int kEventSeconds = 5;
constexpr size_t kEventBytes = 64 * 1024;
constexpr char kTerminate[] = "request=terminate\n";

bool SocketAddress(sockaddr_un& address) {
  const std::string path = Processor::SystemPath("/tmp/dhcp_handler");
  address = {};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return true;
}

bool IsTrustedPeer(int connection) {
  ucred peer{};
  socklen_t length = sizeof peer;
  if (getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0) return false;
  return peer.uid == 0 || peer.uid == geteuid();
}

// The whole message, or nothing when the peer is not trusted, is too slow or sends too much.
std::optional<std::string> ReadMessage(int connection) {
  if (!IsTrustedPeer(connection)) return std::nullopt;
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + std::chrono::seconds(kEventSeconds);
  std::string text;
  char block[4096];
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    pollfd ready{connection, POLLIN, 0};
    const int polled = left <= 0 ? 0 : poll(&ready, 1, int(left));
    if (polled < 0 && errno == EINTR) continue;
    // A failed poll must not fall through to a read that could wait for ever.
    if (polled <= 0) return std::nullopt;
    const ssize_t n = read(connection, block, sizeof block);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::nullopt;
    if (n == 0) return text;
    text.append(block, size_t(n));
    if (text.size() > kEventBytes) return std::nullopt;
  }
}

}  // namespace

bool SambaBrowser::OpenListenSocket() {
  sockaddr_un address;
  if (!SocketAddress(address)) return false;
  unlink(address.sun_path);
  listenSocket = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listenSocket < 0) return false;
  if (bind(listenSocket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      chmod(address.sun_path, 0600) != 0 || listen(listenSocket, kBacklog) != 0) {
    close(listenSocket);
    listenSocket = -1;
    return false;
  }
  return true;
}

bool SambaBrowser::StartDhcpListener() {
  StopDhcpListener();
  listenerThread = Processor::CreateThread();
  if (listenerThread->Start(&SambaBrowser::ListenerMain, this) == 0) return true;
  listenerThread.reset();
  return false;
}

void SambaBrowser::StopDhcpListener() {
  if (!listenerThread) return;
  sockaddr_un address;
  const int client = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const bool sent =
      client >= 0 && SocketAddress(address) &&
      connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      write(client, kTerminate, sizeof kTerminate - 1) == ssize_t(sizeof kTerminate - 1);
  if (client >= 0) close(client);
  // Without its message (the socket file gone) the listener would outlive the browser: waking
  // its accept ends it instead.
  if (!sent) shutdown(listenSocket, SHUT_RDWR);
  listenerThread->Join();
  listenerThread.reset();
}

int SambaBrowser::ListenerMain(void* argument) {
  auto* browser = static_cast<SambaBrowser*>(argument);
  for (;;) {
    const int connection = accept4(browser->listenSocket, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) {
      if (errno == EINVAL || errno == EBADF) return 0;  // the socket was shut down
      continue;
    }
    const std::optional<std::string> message = ReadMessage(connection);
    close(connection);
    if (!message) continue;
    const DhcpEvent event = ParseDhcpEvent(*message);
    const std::string request = EventValue(event, "request");
    if (request == "terminate") return 0;
    if (request == "bound" || request == "renew" || request == "deconfig") {
      if (IsAcceptableLeaseEvent(event)) browser->HandleEvent(event);
    }
  }
}
