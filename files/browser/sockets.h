#pragma once
// The LAN browser's socket layer: a descriptor owner with a TCP and a UDP variant. Failures of the
// system calls come back as false, 0 or -1; nothing throws. A socket is used by one thread at a
// time (the select loop's thread calls OnReadable).

#include <sys/uio.h>

#include <cstdint>

#include "files/browser/socket_address.h"

class Socket {
 public:
  Socket() = default;
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;
  virtual ~Socket();

  virtual void Close();
  // Called by the select loop when the descriptor is readable.
  virtual void OnReadable() = 0;

  // Empty when the socket is closed or getsockname fails.
  SocketAddress LocalAddress() const;
  uint16_t LocalPort() const { return LocalAddress().Port(); }

  int32_t fd = -1;
};

// One piece of a scattered send or receive.
struct Piece {
  const void* data;
  uint32_t length;
};

// A blocking stream socket connected at construction. Connecting, sending and receiving each give
// up after the time-out, so a peer that stalls cannot hang the caller.
class TCPSocket : public Socket {
 public:
  static constexpr int32_t kDefaultTimeoutMs = 10000;

  // An empty address leaves the socket closed, as does a failed connect.
  explicit TCPSocket(const SocketAddress& address, int32_t timeoutMs = kDefaultTimeoutMs);
  ~TCPSocket() override;

  // Shuts the sending side down first, so the peer sees the end of the stream.
  void Close() override;
  void OnReadable() override {}

  bool SetNoDelay(bool on);
  // Gives the descriptor up to the caller, who then owns it, with the time-outs off again: they
  // guard this socket's own calls, not the caller's. -1 without a socket.
  int32_t HandOver();
  // One sendmsg of the three pieces; true when all of them went out.
  bool Send(Piece first, Piece second, Piece third);
  // One recvmsg filling both pieces (waiting for all of it); the count received, 0 on failure.
  uint32_t Receive(void* first, uint32_t firstLength, void* second, uint32_t secondLength);
};

// A TCP connection that reads length-prefixed messages (files/browser/messages.h).
class Connection : public TCPSocket {
 public:
  using TCPSocket::TCPSocket;

  uint32_t remaining = 0;  // bytes of the current incoming message not yet read
};

// A non-blocking datagram socket. Apart from Bind, every operation on a closed socket fails
// without a system call.
class UDPSocket : public Socket {
 public:
  static constexpr uint32_t kDatagramCapacity = 2048;

  // Receives one datagram and hands it to OnDatagram.
  void OnReadable() override;
  virtual void OnDatagram(const uint8_t* data, uint32_t size, const SocketAddress& sender) = 0;

  // Only on a closed socket: a socket of the address's family, bound to it.
  bool Bind(const SocketAddress& address);
  bool SetBroadcast(bool on);
  // Joins or leaves the IPv4 multicast group of the address on any interface.
  bool JoinGroup(const SocketAddress& address, bool join);
  bool SetTimeToLive(int32_t value, bool multicast);
  int32_t GetTimeToLive(bool multicast);
  bool SendTo(const void* data, uint32_t size, const SocketAddress& address);

 private:
  bool SetOption(int level, int name, int32_t value);
};
