#pragma once
// The record of one Ethernet interface: what the network settings page shows and edits, and what
// the share browser fills from the kernel, "/etc/netdev" and the DHCP lease events. A value type.

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct NetInterfaceInfo {
  bool dhcp = false;             // configured through a DHCP client
  std::string address;           // dotted IPv4, or empty
  std::string netmask;           // dotted IPv4, or empty
  std::string domain;            // DNS domain, or empty
  std::string shortDescription;  // second word of the interface's "/etc/netdev" line
  std::string description;       // the rest of that line
  std::string hardwareAddress;   // "%02X:%02X:%02X:%02X:%02X:%02X", or empty
  std::vector<std::string> routers;
  std::vector<std::string> dnsServers;
  std::vector<std::string> winsServers;
  std::array<uint64_t, 16> counters{};  // the interface's "/proc/net/dev" numbers, in file order
};

// Interface name (such as "eth0") to its record, in byte order of the names.
using NetInterfaceMap = std::map<std::string, NetInterfaceInfo>;
