// The settings page's network settings: static addresses through the share program, and the
// DHCP clients that it starts and that are stopped through their process id files.

#include <signal.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "core/scoped_mutex.h"
#include "core/system_root.h"
#include "files/dhcp_event.h"
#include "files/ipv4_text.h"
#include "files/samba_browser.h"
#include "files/share_lines.h"

namespace {

// The kernel's largest pid_max, for a system whose own value cannot be read.
constexpr unsigned long kPidLimit = 4194304;

std::string PidFileName(const std::string& interfaceName) {
  return Processor::SystemPath("/var/run/dhcp_" + interfaceName + ".pid");
}

unsigned long PidMax() {
  unsigned long pidMax = 0;
  if (FILE* file = std::fopen(Processor::SystemPath("/proc/sys/kernel/pid_max").c_str(), "r")) {
    if (std::fscanf(file, "%lu", &pidMax) != 1) pidMax = 0;
    std::fclose(file);
  }
  return pidMax > 1 ? pidMax : kPidLimit;
}

std::string OwnOrDefault(const char* name, const char* fallback) {
  const char* value = std::getenv(name);
  return value && *value ? value : fallback;
}

std::string Joined(const std::vector<std::string>& list) {
  std::string text;
  for (const std::string& item : list) text += (text.empty() ? "" : " ") + item;
  return text;
}

std::vector<std::string> NormalisedList(const std::vector<std::string>& list) {
  std::vector<std::string> out;
  for (const std::string& item : list) {
    const std::string address = NormaliseIpv4(item);
    if (!address.empty() && std::find(out.begin(), out.end(), address) == out.end())
      out.push_back(address);
  }
  return out;
}

// The entry as it is to be applied: no address means nothing else either; a domain is its
// first word, and one with other characters than a domain name may hold is dropped.
NetInterfaceInfo Normalised(const NetInterfaceInfo& entry) {
  NetInterfaceInfo out = entry;
  out.address = NormaliseIpv4(entry.address);
  if (out.address.empty()) {
    out.netmask.clear();
    out.domain.clear();
    out.routers.clear();
    out.dnsServers.clear();
    out.winsServers.clear();
    return out;
  }
  out.netmask = NormaliseIpv4(entry.netmask);
  out.domain = entry.domain.substr(0, entry.domain.find_first_of(" \t\n\v\f\r"));
  if (!IsDomainName(out.domain)) out.domain.clear();
  out.routers = NormalisedList(entry.routers);
  out.dnsServers = NormalisedList(entry.dnsServers);
  out.winsServers = NormalisedList(entry.winsServers);
  return out;
}

bool SameSettings(const NetInterfaceInfo& a, const NetInterfaceInfo& b) {
  return a.address == b.address && a.netmask == b.netmask && a.domain == b.domain &&
         a.routers == b.routers && a.dnsServers == b.dnsServers && a.winsServers == b.winsServers;
}

// The share program's environment for "bound" (with an address) or "deconfig".
std::vector<std::string> SettingsEnvironment(const std::string& interfaceName,
                                             const NetInterfaceInfo& wanted) {
  std::vector<std::string> environment{
      "HOME=" + OwnOrDefault("HOME", "/"),
      "PATH=" + OwnOrDefault("PATH", "/bin:/usr/bin:/sbin:/usr/sbin"),
      "interface=" + interfaceName,
  };
  if (wanted.address.empty()) return environment;
  environment.insert(environment.end(), {
                                            "ip=" + wanted.address,
                                            "subnet=" + wanted.netmask,
                                            "domain=" + wanted.domain,
                                            "router=" + Joined(wanted.routers),
                                            "dns=" + Joined(wanted.dnsServers),
                                            "wins=" + Joined(wanted.winsServers),
                                        });
  return environment;
}

}  // namespace

pid_t SambaBrowser::StartDhcpClient(const std::string& interfaceName) {
  return RunHelper(
      {kShareProgram, "dhcp", "-b", "-i", interfaceName, "-p", PidFileName(interfaceName)}, nullptr,
      nullptr);
}

pid_t SambaBrowser::StopDhcpClient(const std::string& interfaceName) {
  FILE* file = std::fopen(PidFileName(interfaceName).c_str(), "r");
  if (!file) return -1;
  unsigned long pid = 0;
  const bool read = std::fscanf(file, "%lu", &pid) == 1;
  std::fclose(file);
  // 0, 1 and numbers past pid_max would signal a process group, init or a wrapped pid.
  if (!read || pid <= 1 || pid > PidMax()) return -1;
  kill(pid_t(pid), SIGTERM);
  return pid_t(pid);
}

int SambaBrowser::ApplyNetworkSettings(const NetInterfaceMap& settings) {
  ScopedMutex network(networkLock);
  if (networkState != kNetworkStarted && networkState != kWorkgroupsListed)
    return settings.empty() ? 0 : -1;
  bool changed = false;
  int status = 0;
  for (const auto& [name, entry] : settings) {
    const int run = entry.dhcp ? RestartDhcpClient(name)
                               : ApplyStaticSettings(name, Normalised(entry), changed);
    if (status == 0) status = run;
  }
  if (changed && !StartDhcpListener()) networkState = kStartFailed;
  return status;
}

// Hands an interface that has no DHCP client back to one; the client's start status.
int SambaBrowser::RestartDhcpClient(const std::string& interfaceName) {
  {
    ScopedMutex program(programLock);
    auto it = interfaces.find(interfaceName);
    if (it == interfaces.end() || it->second.dhcp) return 0;
  }
  const pid_t pid = StartDhcpClient(interfaceName);
  if (pid == -1) return -1;
  const int status = WaitHelper(pid);
  if (status != 0) return status;
  ScopedMutex program(programLock);
  interfaces[interfaceName].dhcp = true;
  return 0;
}

// The share program's status for the settings; 0 when nothing had to change.
int SambaBrowser::ApplyStaticSettings(const std::string& interfaceName,
                                      const NetInterfaceInfo& wanted, bool& changed) {
  {
    ScopedMutex program(programLock);
    auto it = interfaces.find(interfaceName);
    if (it == interfaces.end()) return 0;
    NetInterfaceInfo& info = it->second;
    if ((info.dhcp && !info.address.empty()) || SameSettings(wanted, info)) return 0;
    if (info.dhcp) {
      const pid_t client = StopDhcpClient(interfaceName);
      if (client != -1) WaitHelper(client);
      info.dhcp = false;
    }
  }
  changed = true;
  const std::vector<std::string> environment = SettingsEnvironment(interfaceName, wanted);
  const char* command = wanted.address.empty() ? "deconfig" : "bound";
  return WaitHelper(RunHelper({kShareProgram, command}, nullptr, &environment));
}
