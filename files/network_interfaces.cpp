// The machine's Ethernet interfaces and the start of the network: the event listener and one
// DHCP client per interface.

#include <net/if.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "core/scoped_mutex.h"
#include "core/system_root.h"
#include "files/samba_browser.h"

namespace {

constexpr unsigned short kEthernetFamily = 1;  // ARPHRD_ETHER

std::string TrimLeft(const std::string& text) {
  const size_t start = text.find_first_not_of(" \t");
  return start == std::string::npos ? std::string() : text.substr(start);
}

void ReadCounters(const char* text, std::array<uint64_t, 16>& counters) {
  counters.fill(0);
  unsigned long long c[16] = {};
  std::sscanf(text,
              "%llu %llu %llu %llu %llu %llu %llu %llu %llu %llu %llu %llu %llu %llu %llu %llu",
              &c[0], &c[1], &c[2], &c[3], &c[4], &c[5], &c[6], &c[7], &c[8], &c[9], &c[10], &c[11],
              &c[12], &c[13], &c[14], &c[15]);
  for (size_t i = 0; i < counters.size(); ++i) counters[i] = c[i];
}

}  // namespace

void SambaBrowser::ReadInterfaceCounters() {
  std::ifstream file(Processor::SystemPath("/proc/net/dev"));
  for (std::string line; std::getline(file, line);) {
    const size_t colon = line.rfind(':');
    if (colon == std::string::npos) continue;
    const std::string name = TrimLeft(line.substr(0, colon));
    if (name.rfind("eth", 0) != 0) continue;
    ReadCounters(line.c_str() + colon + 1, interfaces[name].counters);
  }
}

void SambaBrowser::ReadNetdev() {
  std::ifstream file(Processor::SystemPath("/etc/netdev"));
  for (std::string line; std::getline(file, line);) {
    const size_t first = line.find(' ');
    auto it = interfaces.find(line.substr(0, first));
    if (it == interfaces.end()) continue;
    const std::string rest = first == std::string::npos ? std::string() : line.substr(first + 1);
    const size_t second = rest.find(' ');
    it->second.shortDescription = rest.substr(0, second);
    it->second.description = second == std::string::npos ? std::string() : rest.substr(second + 1);
  }
}

void SambaBrowser::ReadHardwareAddresses() {
  const int probe = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (probe < 0) return;
  for (auto& [name, info] : interfaces) {
    ifreq request{};
    if (name.size() >= sizeof request.ifr_name) continue;
    std::memcpy(request.ifr_name, name.c_str(), name.size() + 1);
    if (ioctl(probe, SIOCGIFHWADDR, &request) != 0) continue;
    if (request.ifr_hwaddr.sa_family != kEthernetFamily) continue;
    const auto* b = reinterpret_cast<const unsigned char*>(request.ifr_hwaddr.sa_data);
    char text[18];
    std::snprintf(text, sizeof text, "%02X:%02X:%02X:%02X:%02X:%02X", b[0], b[1], b[2], b[3], b[4],
                  b[5]);
    info.hardwareAddress = text;
  }
  close(probe);
}

void SambaBrowser::ReadInterfaces() {
  ReadInterfaceCounters();
  ReadNetdev();
  if (!interfaces.empty()) ReadHardwareAddresses();
}

bool SambaBrowser::NetworkAvailable() {
  if (networkState == kNetworkUnknown) {
    ScopedMutex network(networkLock);
    if (networkState == kNetworkUnknown) {
      ScopedMutex program(programLock);
      ReadInterfaces();
      networkState = interfaces.empty() ? kNoInterface : kInterfacesFound;
    }
  }
  return networkState != kNoInterface;
}

void SambaBrowser::StartNetwork() {
  if (networkState >= kNetworkStarted || !NetworkAvailable()) return;
  ScopedMutex network(networkLock);
  if (networkState >= kNetworkStarted) return;
  if (!OpenListenSocket() || !StartDhcpListener()) {
    networkState = kStartFailed;
    return;
  }
  std::vector<std::string> names;
  {
    ScopedMutex program(programLock);
    for (const auto& [name, info] : interfaces) names.push_back(name);
  }
  std::vector<pid_t> clients;
  for (const std::string& name : names) {
    const pid_t pid = StartDhcpClient(name);
    if (pid == -1) continue;
    clients.push_back(pid);
    ScopedMutex program(programLock);
    interfaces[name].dhcp = true;
  }
  // The share program returns once its client runs in the background.
  for (pid_t pid : clients) WaitHelper(pid);
  networkState = StartDhcpListener() ? kNetworkStarted : kStartFailed;
}

void SambaBrowser::GetNetworkSettings(NetInterfaceMap& out) {
  StartNetwork();
  ScopedMutex program(programLock);
  ReadInterfaces();
  out = interfaces;
  for (auto& [name, info] : out)
    if (info.address.empty()) info.dhcp = false;
}

void SambaBrowser::ShutdownNetwork() {
  std::vector<pid_t> clients;
  {
    ScopedMutex program(programLock);
    for (const auto& [name, info] : interfaces)
      if (info.dhcp) clients.push_back(StopDhcpClient(name));
  }
  for (pid_t pid : clients) WaitHelper(pid);
  StopDhcpListener();
  if (listenSocket != -1) close(listenSocket);
  listenSocket = -1;
}
