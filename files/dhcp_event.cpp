#include "files/dhcp_event.h"

#include <algorithm>

#include "files/ipv4_text.h"

DhcpEvent ParseDhcpEvent(std::string_view text) {
  DhcpEvent event;
  for (size_t end; (end = text.find('\n')) != std::string_view::npos; text.remove_prefix(end + 1)) {
    const std::string_view line = text.substr(0, end);
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos) continue;
    event[std::string(line.substr(0, equals))] = std::string(line.substr(equals + 1));
  }
  return event;
}

std::string EventValue(const DhcpEvent& event, const std::string& key) {
  auto it = event.find(key);
  return it == event.end() ? std::string() : it->second;
}

std::vector<std::string> SplitAddresses(std::string_view text) {
  constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";
  std::vector<std::string> words;
  for (size_t start; (start = text.find_first_not_of(kWhiteSpace)) != std::string_view::npos;) {
    text.remove_prefix(start);
    const size_t end = std::min(text.find_first_of(kWhiteSpace), text.size());
    words.emplace_back(text.substr(0, end));
    text.remove_prefix(end);
  }
  return words;
}

bool IsDomainName(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '-';
  });
}

bool IsAcceptableLeaseEvent(const DhcpEvent& event) {
  for (const char* key : {"ip", "subnet"}) {
    const std::string value = EventValue(event, key);
    if (!value.empty() && !IsDottedIpv4(value)) return false;
  }
  for (const char* key : {"router", "dns", "wins"})
    for (const std::string& address : SplitAddresses(EventValue(event, key)))
      if (!IsDottedIpv4(address)) return false;
  return IsDomainName(EventValue(event, "domain"));
}
