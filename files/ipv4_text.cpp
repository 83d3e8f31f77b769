#include "files/ipv4_text.h"

#include <arpa/inet.h>
#include <netinet/in.h>

bool IsDottedIpv4(std::string_view text) {
  const std::string copy(text);
  in_addr address{};
  return inet_pton(AF_INET, copy.c_str(), &address) == 1;
}

std::string NormaliseIpv4(const std::string& text) {
  in_addr address{};
  if (inet_aton(text.c_str(), &address) == 0 || address.s_addr == 0) return {};
  char dotted[INET_ADDRSTRLEN];
  if (!inet_ntop(AF_INET, &address, dotted, sizeof dotted)) return {};
  return dotted;
}
