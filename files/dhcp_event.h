#pragma once
// The messages of the DHCP clients' event socket: lines of key, '=' and value, each ended by a
// newline. What they carry ends up in "/etc/resolv.conf" and in the share program's arguments,
// so an event whose addresses are not dotted IPv4 or whose domain holds other characters than
// letters, digits, '.' and '-' is refused whole.

#include <map>
#include <string>
#include <string_view>
#include <vector>

using DhcpEvent = std::map<std::string, std::string>;

// The newline-ended lines with a '='; when a key repeats, the last value wins.
DhcpEvent ParseDhcpEvent(std::string_view text);
// The value of key, empty when absent.
std::string EventValue(const DhcpEvent& event, const std::string& key);
// The words of a list of addresses separated by white space.
std::vector<std::string> SplitAddresses(std::string_view text);
// Letters, digits, '.' and '-' only (empty is allowed).
bool IsDomainName(std::string_view text);
// Every address dotted IPv4 (empty "ip" and "subnet" allowed) and the domain a domain name.
bool IsAcceptableLeaseEvent(const DhcpEvent& event);
