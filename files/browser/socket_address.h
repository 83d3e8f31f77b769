#pragma once
// A socket address as the LAN browser keeps it: room for an IPv4 or IPv6 address and its length,
// 0 meaning "no address". A plain value; any thread may use its own copy.

#include <netinet/in.h>
#include <sys/socket.h>

#include <cstdint>

struct SocketAddress {
  union {
    sockaddr any;
    sockaddr_in v4;
    sockaddr_in6 v6;
  } storage{};
  uint32_t length = 0;

  // The first getaddrinfo result for the text (no service, no hints); empty when it does not
  // resolve.
  static SocketAddress FromText(const char* text);
  // The IPv4 (AF_INET) or IPv6 (AF_INET6) wildcard with the port in host order.
  static SocketAddress Wildcard(int family, uint16_t port);

  bool empty() const { return length == 0; }
  int family() const { return length == 0 ? AF_UNSPEC : storage.any.sa_family; }
  // The IPv4 address as it lies in memory (network order), or 0xFFFFFFFF when not IPv4.
  uint32_t Ipv4Address() const;
  // The port in host order, 0 when the address is neither IPv4 nor IPv6.
  uint16_t Port() const;
  // Sets the port (host order) of an IPv4 or IPv6 address; nothing on an empty one.
  void SetPort(uint16_t port);
  // An IPv4-mapped IPv6 address (::ffff:a.b.c.d) becomes that IPv4 address with the same port;
  // other addresses stay as they are.
  SocketAddress Unmapped() const;
  // The address as numeric text (getnameinfo NI_NUMERICHOST); empty on failure.
  bool NumericHost(char* buffer, uint32_t capacity) const;
};

static_assert(sizeof(SocketAddress::storage) == 28);
