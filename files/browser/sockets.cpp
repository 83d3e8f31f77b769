#include "files/browser/sockets.h"

#include <fcntl.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace {

timeval ToTimeval(int32_t milliseconds) {
  return {milliseconds / 1000, (milliseconds % 1000) * 1000};
}

bool SetBlocking(int fd, bool blocking) {
  const int flags = fcntl(fd, F_GETFL);
  if (flags < 0) return false;
  return fcntl(fd, F_SETFL, blocking ? flags & ~O_NONBLOCK : flags | O_NONBLOCK) == 0;
}

// Send and receive time-outs; 0 waits without limit.
bool SetTimeouts(int fd, int32_t milliseconds) {
  const timeval timeout = ToTimeval(milliseconds);
  return setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout) == 0 &&
         setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout) == 0;
}

// A connect that gives up after the time-out; the socket is blocking again afterwards.
bool ConnectWithin(int fd, const SocketAddress& address, int32_t timeoutMs) {
  if (!SetBlocking(fd, false)) return false;
  if (connect(fd, &address.storage.any, address.length) != 0) {
    if (errno != EINPROGRESS) return false;
    pollfd waiting{fd, POLLOUT, 0};
    int ready;
    do ready = poll(&waiting, 1, timeoutMs);
    while (ready < 0 && errno == EINTR);
    int error = 0;
    socklen_t size = sizeof error;
    if (ready != 1 || getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0)
      return false;
  }
  return SetBlocking(fd, true) && SetTimeouts(fd, timeoutMs);
}

}  // namespace

Socket::~Socket() { Socket::Close(); }

void Socket::Close() {
  if (fd == -1) return;
  close(fd);
  fd = -1;
}

SocketAddress Socket::LocalAddress() const {
  SocketAddress address;
  if (fd == -1) return address;
  socklen_t length = sizeof address.storage;
  if (getsockname(fd, &address.storage.any, &length) == 0 && length <= sizeof address.storage)
    address.length = length;
  return address;
}

TCPSocket::TCPSocket(const SocketAddress& address, int32_t timeoutMs) {
  if (address.empty()) return;
  fd = socket(address.family(), SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd != -1 && !ConnectWithin(fd, address, timeoutMs)) Socket::Close();
}

TCPSocket::~TCPSocket() { TCPSocket::Close(); }

void TCPSocket::Close() {
  if (fd == -1) return;
  shutdown(fd, SHUT_WR);
  Socket::Close();
}

bool TCPSocket::SetNoDelay(bool on) {
  if (fd == -1) return false;
  const int value = on;
  return setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &value, sizeof value) == 0;
}

int32_t TCPSocket::HandOver() {
  const int32_t handed = fd;
  if (handed != -1) SetTimeouts(handed, 0);
  fd = -1;
  return handed;
}

bool TCPSocket::Send(Piece first, Piece second, Piece third) {
  if (fd == -1) return false;
  iovec pieces[3] = {{const_cast<void*>(first.data), first.length},
                     {const_cast<void*>(second.data), second.length},
                     {const_cast<void*>(third.data), third.length}};
  msghdr message{};
  message.msg_iov = pieces;
  message.msg_iovlen = 3;
  const ssize_t sent = sendmsg(fd, &message, MSG_NOSIGNAL);
  return sent >= 0 && uint64_t(sent) == uint64_t(first.length) + second.length + third.length;
}

uint32_t TCPSocket::Receive(void* first, uint32_t firstLength, void* second,
                            uint32_t secondLength) {
  if (fd == -1) return 0;
  iovec pieces[2] = {{first, firstLength}, {second, secondLength}};
  msghdr message{};
  message.msg_iov = pieces;
  message.msg_iovlen = 2;
  const ssize_t received = recvmsg(fd, &message, MSG_WAITALL);
  return received > 0 ? uint32_t(received) : 0;
}

void UDPSocket::OnReadable() {
  if (fd == -1) return;
  uint8_t data[kDatagramCapacity];
  SocketAddress sender;
  socklen_t length = sizeof sender.storage;
  const ssize_t received = recvfrom(fd, data, sizeof data, 0, &sender.storage.any, &length);
  if (received < 1) return;
  sender.length = length <= sizeof sender.storage ? length : 0;
  OnDatagram(data, uint32_t(received), sender);
}

bool UDPSocket::Bind(const SocketAddress& address) {
  if (fd != -1 || address.empty()) return false;
  fd = socket(address.family(), SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd == -1) return false;
  if (bind(fd, &address.storage.any, address.length) == 0) return true;
  Socket::Close();
  return false;
}

bool UDPSocket::SetOption(int level, int name, int32_t value) {
  if (fd == -1) return false;
  const int option = value;
  return setsockopt(fd, level, name, &option, sizeof option) == 0;
}

bool UDPSocket::SetBroadcast(bool on) { return SetOption(SOL_SOCKET, SO_BROADCAST, on); }

bool UDPSocket::JoinGroup(const SocketAddress& address, bool join) {
  if (fd == -1 || address.family() != AF_INET) return false;
  ip_mreq request{};
  request.imr_multiaddr = address.storage.v4.sin_addr;
  request.imr_interface.s_addr = htonl(INADDR_ANY);
  return setsockopt(fd, IPPROTO_IP, join ? IP_ADD_MEMBERSHIP : IP_DROP_MEMBERSHIP, &request,
                    sizeof request) == 0;
}

bool UDPSocket::SetTimeToLive(int32_t value, bool multicast) {
  return SetOption(IPPROTO_IP, multicast ? IP_MULTICAST_TTL : IP_TTL, value);
}

int32_t UDPSocket::GetTimeToLive(bool multicast) {
  if (fd == -1) return 0;
  int value = 0;
  socklen_t size = sizeof value;
  if (getsockopt(fd, IPPROTO_IP, multicast ? IP_MULTICAST_TTL : IP_TTL, &value, &size) != 0)
    return 0;
  return value;
}

bool UDPSocket::SendTo(const void* data, uint32_t size, const SocketAddress& address) {
  if (fd == -1 || address.empty()) return false;
  return sendto(fd, data, size, 0, &address.storage.any, address.length) == ssize_t(size);
}
