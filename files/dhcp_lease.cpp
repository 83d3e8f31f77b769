// What a lease event changes: the interface's record, the WINS servers that name lookups ask
// and "/etc/resolv.conf".

#include <algorithm>
#include <cstdio>

#include "core/scoped_mutex.h"
#include "core/system_root.h"
#include "files/dhcp_event.h"
#include "files/samba_browser.h"

namespace {

void AddOnce(std::vector<std::string>& list, const std::string& value) {
  if (std::find(list.begin(), list.end(), value) == list.end()) list.push_back(value);
}

// The addresses of the event's list, each once, in their order.
std::vector<std::string> AddressList(const DhcpEvent& event, const std::string& key) {
  std::vector<std::string> list;
  for (const std::string& address : SplitAddresses(EventValue(event, key))) AddOnce(list, address);
  return list;
}

void WriteResolvConf(const std::vector<std::string>& nameServers,
                     const std::vector<std::string>& domains) {
  FILE* file = std::fopen(Processor::SystemPath("/etc/resolv.conf").c_str(), "w");
  if (!file) return;
  for (const std::string& server : nameServers)
    std::fprintf(file, "nameserver %s\n", server.c_str());
  if (!domains.empty()) {
    std::fputs("search", file);
    for (const std::string& domain : domains) std::fprintf(file, " %s", domain.c_str());
    std::fputc('\n', file);
  }
  std::fclose(file);
}

}  // namespace

void SambaBrowser::HandleEvent(const DhcpEvent& event) {
  const std::string request = EventValue(event, "request");
  ScopedMutex program(programLock);
  auto it = interfaces.find(EventValue(event, "interface"));
  if (it == interfaces.end()) return;
  NetInterfaceInfo& info = it->second;
  if (request == "deconfig") {
    info.address.clear();
    info.netmask.clear();
    info.domain.clear();
    info.routers.clear();
    info.dnsServers.clear();
    info.winsServers.clear();
  } else {
    info.address = EventValue(event, "ip");
    info.netmask = EventValue(event, "subnet");
    info.domain = EventValue(event, "domain");
    // A new lease's servers replace the old ones: the old ones may be gone.
    info.routers = AddressList(event, "router");
    info.dnsServers = AddressList(event, "dns");
    info.winsServers = AddressList(event, "wins");
    ScopedMutex records(browserLock);
    std::erase_if(hostIndex, [](const auto& entry) { return entry.second == nullptr; });
    int32_t listed = kWorkgroupsListed;
    networkState.compare_exchange_strong(listed, kNetworkStarted);
  }
  RebuildServers();
}

void SambaBrowser::RebuildServers() {
  winsServers.clear();
  std::vector<std::string> nameServers, domains;
  for (const auto& [name, info] : interfaces) {
    for (const std::string& server : info.winsServers) AddOnce(winsServers, server);
    for (const std::string& server : info.dnsServers) AddOnce(nameServers, server);
    if (!info.domain.empty()) AddOnce(domains, info.domain);
  }
  WriteResolvConf(nameServers, domains);
}
