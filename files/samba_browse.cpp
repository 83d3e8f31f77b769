// Browsing the network through the share program: workgroups, their hosts, and host names.

#include "core/scoped_mutex.h"
#include "files/file_error.h"
#include "files/name_converter.h"
#include "files/samba_browser.h"
#include "files/share_lines.h"

namespace {

constexpr int kMastersRuns = 8;

}  // namespace

int SambaBrowser::RunBrowsing(std::vector<std::string> arguments, const LineParser* parser) {
  arguments.insert(arguments.begin(), kShareProgram);
  return WaitHelper(RunHelper(arguments, parser, nullptr));
}

int32_t SambaBrowser::BrowseWorkgroups() {
  if (networkState == kWorkgroupsListed) return fe_none;
  if (networkState > kWorkgroupsListed) return fe_cannot_open;
  StartNetwork();
  if (networkState > kWorkgroupsListed) return fe_cannot_open;
  ScopedMutex program(programLock);
  if (networkState == kWorkgroupsListed) return fe_none;  // another caller listed them meanwhile
  // Master browsers answer the broadcast unreliably: ask again while nobody answered.
  for (int run = 0; run < kMastersRuns; ++run) {
    HostInfo* found = nullptr;
    const LineParser parser = NodeParser(&found);
    RunBrowsing({"masters"}, &parser);
    if (found) break;
  }
  int32_t started = kNetworkStarted;
  networkState.compare_exchange_strong(started, kWorkgroupsListed);
  return fe_none;
}

int32_t SambaBrowser::BrowseHosts(WorkgroupInfo* workgroup) {
  if (!workgroup) return fe_cannot_open;
  {
    ScopedMutex records(browserLock);
    bool unasked = false, asked = false;
    for (const auto& [key, host] : workgroup->hosts) {
      unasked |= host.browseState == 1;
      asked |= host.browseState == 2;
    }
    if (!unasked && asked) return fe_none;
  }
  ScopedMutex program(programLock);
  if (!AskMasters(*workgroup)) {
    const LineParser parser = NodeParser(nullptr);
    RunBrowsing({"master", workgroup->rawName}, &parser);
    AskMasters(*workgroup);
  }
  return fe_none;
}

// Asks every master not asked yet for its host list; false when the workgroup has no master.
bool SambaBrowser::AskMasters(WorkgroupInfo& workgroup) {
  struct Master {
    HostInfo* host;
    std::string address;
    std::string rawName;
  };
  std::vector<Master> unasked;
  bool anyMaster = false;
  {
    ScopedMutex records(browserLock);
    for (auto& [key, host] : workgroup.hosts) {
      anyMaster |= host.browseState != 0;
      if (host.browseState == 1) unasked.push_back({&host, host.address, host.rawName});
    }
  }
  for (const Master& master : unasked) {
    const LineParser parser = HostParser(master.host);
    RunBrowsing({"hosts", master.address, master.rawName}, &parser);
    ScopedMutex records(browserLock);
    master.host->browseState = 2;
  }
  return anyMaster;
}

SambaBrowser::HostInfo* SambaBrowser::Resolve(const std::string& rawName,
                                              const std::string* server) {
  HostInfo* found = nullptr;
  const LineParser parser = NodeParser(&found);
  std::vector<std::string> arguments{"resolve", rawName};
  if (server) arguments.push_back(*server);
  RunBrowsing(std::move(arguments), &parser);
  return found;
}

// The WINS servers, then a broadcast, then the name's own status query; the first host named.
SambaBrowser::HostInfo* SambaBrowser::QueryHost(const std::string& rawName) {
  for (const std::string& server : std::vector<std::string>(winsServers))
    if (HostInfo* host = Resolve(rawName, &server)) return host;
  if (HostInfo* host = Resolve(rawName, nullptr)) return host;
  HostInfo* found = nullptr;
  const LineParser parser = NodeParser(&found);
  RunBrowsing({"status", rawName}, &parser);
  return found;
}

bool SambaBrowser::ResolveHost(HostInfo& host) {
  std::string rawName;
  HostInfo* master = nullptr;
  auto known = [&] {
    ScopedMutex records(browserLock);
    rawName = host.rawName;
    master = host.listedBy;
    return !host.address.empty();
  };
  if (known()) return true;
  ScopedMutex program(programLock);
  for (const std::string& server : std::vector<std::string>(winsServers)) {
    Resolve(rawName, &server);
    if (known()) return true;
  }
  Resolve(rawName, nullptr);
  if (known() || !master) return known();
  std::string masterAddress;
  {
    ScopedMutex records(browserLock);
    masterAddress = master->address;
  }
  Resolve(rawName, &masterAddress);
  return known();
}

SambaBrowser::HostInfo* SambaBrowser::FindHost(const Processor::String& name,
                                               WorkgroupInfo* workgroup) {
  Processor::String key = name;
  UpcaseName(key);
  auto indexed = [&](bool& present) -> HostInfo* {
    ScopedMutex records(browserLock);
    auto it = hostIndex.find(key);
    present = it != hostIndex.end();
    return present ? it->second : nullptr;
  };
  {
    ScopedMutex records(browserLock);
    if (workgroup) {
      auto it = workgroup->hosts.find(key);
      if (it != workgroup->hosts.end()) return &it->second;
    }
  }
  bool present = false;
  if (HostInfo* host = indexed(present); present) return host;
  StartNetwork();
  if (networkState > kWorkgroupsListed || !IsSafeShareProgramName(name)) return nullptr;
  char raw[kShareNameBytes];
  const int32_t length = EncodeDiskName(raw, sizeof raw, name);
  if (length == 0) return nullptr;

  ScopedMutex program(programLock);
  if (HostInfo* host = indexed(present); present) return host;
  if (HostInfo* host = QueryHost(std::string(raw, size_t(length)))) return host;
  ScopedMutex records(browserLock);
  hostIndex.emplace(key, nullptr);
  return nullptr;
}
