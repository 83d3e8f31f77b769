#include "files/samba_browser.h"

SambaBrowser::SambaBrowser() = default;

SambaBrowser::~SambaBrowser() = default;

bool SambaBrowser::PromptLogon(HostInfo*, const Processor::String&) { return false; }

int32_t SambaBrowser::BrowseWorkgroups() { return 7; }

int32_t SambaBrowser::BrowseHosts(WorkgroupInfo*) { return 7; }

int32_t SambaBrowser::BrowseShares(HostInfo*) { return 7; }

int32_t SambaBrowser::MountShare(HostInfo*, const Processor::String&, Processor::String&) {
  return 7;
}

SambaBrowser::WorkgroupInfo* SambaBrowser::FindWorkgroup(const Processor::String&) {
  return nullptr;
}

SambaBrowser::ShareInfo* SambaBrowser::FindShare(HostInfo*, const Processor::String&) {
  return nullptr;
}

SambaBrowser::HostInfo* SambaBrowser::FindKnownHost(const Processor::String&, WorkgroupInfo*) {
  return nullptr;
}

SambaBrowser::HostInfo* SambaBrowser::FindHost(const Processor::String&, WorkgroupInfo*) {
  return nullptr;
}

void SambaBrowser::SetCredentials(HostInfo*, const Processor::String*, const Processor::String*) {}

bool SambaBrowser::NetworkAvailable() { return false; }

void SambaBrowser::StartNetwork() {}

void SambaBrowser::GetNetworkSettings(NetInterfaceMap& out) { out.clear(); }

void SambaBrowser::ApplyNetworkSettings(const NetInterfaceMap&) {}

bool SambaBrowser::StartDhcpListener() { return false; }

void SambaBrowser::StopDhcpListener() {}

pid_t SambaBrowser::StopDhcpClient(const std::string&) { return -1; }

pid_t SambaBrowser::RunHelper(const std::vector<std::string>&, const LineParser*,
                              const std::vector<std::string>*, const std::string*) {
  return -1;
}

int SambaBrowser::WaitHelper(pid_t) { return -1; }
