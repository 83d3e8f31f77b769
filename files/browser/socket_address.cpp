#include "files/browser/socket_address.h"

#include <netdb.h>

#include <cstring>

SocketAddress SocketAddress::FromText(const char* text) {
  SocketAddress address;
  addrinfo* results = nullptr;
  if (!text || getaddrinfo(text, nullptr, nullptr, &results) != 0) return address;
  if (results && results->ai_addrlen <= sizeof address.storage) {
    std::memcpy(&address.storage, results->ai_addr, results->ai_addrlen);
    address.length = results->ai_addrlen;
  }
  freeaddrinfo(results);
  return address;
}

SocketAddress SocketAddress::Wildcard(int family, uint16_t port) {
  SocketAddress address;
  if (family == AF_INET6) {
    address.storage.v6.sin6_family = AF_INET6;
    address.storage.v6.sin6_addr = in6addr_any;
    address.length = sizeof(sockaddr_in6);
  } else {
    address.storage.v4.sin_family = AF_INET;
    address.storage.v4.sin_addr.s_addr = htonl(INADDR_ANY);
    address.length = sizeof(sockaddr_in);
  }
  address.SetPort(port);
  return address;
}

uint32_t SocketAddress::Ipv4Address() const {
  if (length < sizeof(sockaddr_in) || storage.any.sa_family != AF_INET) return 0xFFFFFFFF;
  return storage.v4.sin_addr.s_addr;
}

uint16_t SocketAddress::Port() const {
  if (length < sizeof(sockaddr_in)) return 0;
  if (storage.any.sa_family == AF_INET) return ntohs(storage.v4.sin_port);
  if (storage.any.sa_family == AF_INET6 && length >= sizeof(sockaddr_in6))
    return ntohs(storage.v6.sin6_port);
  return 0;
}

void SocketAddress::SetPort(uint16_t port) {
  if (length < sizeof(sockaddr_in)) return;
  if (storage.any.sa_family == AF_INET) storage.v4.sin_port = htons(port);
  if (storage.any.sa_family == AF_INET6 && length >= sizeof(sockaddr_in6))
    storage.v6.sin6_port = htons(port);
}

SocketAddress SocketAddress::Unmapped() const {
  if (family() != AF_INET6 || length < sizeof(sockaddr_in6) ||
      !IN6_IS_ADDR_V4MAPPED(&storage.v6.sin6_addr))
    return *this;
  SocketAddress v4;
  v4.storage.v4.sin_family = AF_INET;
  v4.storage.v4.sin_port = storage.v6.sin6_port;
  std::memcpy(&v4.storage.v4.sin_addr, &storage.v6.sin6_addr.s6_addr[12], 4);
  v4.length = sizeof(sockaddr_in);
  return v4;
}

bool SocketAddress::NumericHost(char* buffer, uint32_t capacity) const {
  if (length == 0) return false;
  return getnameinfo(&storage.any, length, buffer, capacity, nullptr, 0, NI_NUMERICHOST) == 0;
}
