#include "files/samba_browser.h"

#include "core/scoped_mutex.h"
#include "files/name_converter.h"

namespace {

constexpr int32_t kCredentialBytes = 256;

Processor::String Upcased(const Processor::String& name) {
  Processor::String key = name;
  UpcaseName(key);
  return key;
}

std::string EncodedCredential(const Processor::String* text) {
  if (!text) return {};
  char buffer[kCredentialBytes];
  return std::string(buffer, size_t(EncodeDiskName(buffer, sizeof buffer, *text)));
}

}  // namespace

SambaBrowser::SambaBrowser() = default;

SambaBrowser::~SambaBrowser() {
  UnmountShares();
  ShutdownNetwork();
}

bool SambaBrowser::PromptLogon(HostInfo*, const Processor::String&) { return false; }

SambaBrowser::WorkgroupInfo& SambaBrowser::WorkgroupFor(const ShareProgramName& name) {
  WorkgroupInfo& workgroup = workgroups[Upcased(name.name)];
  if (workgroup.name.isEmpty()) {
    workgroup.name = name.name;
    workgroup.rawName = name.raw;
  }
  return workgroup;
}

SambaBrowser::HostInfo& SambaBrowser::HostFor(WorkgroupInfo& workgroup,
                                              const ShareProgramName& name, HostInfo* listedBy) {
  HostInfo& host = workgroup.hosts[Upcased(name.name)];
  if (!host.lock) {
    host.name = name.name;
    host.rawName = name.raw;
    host.workgroup = &workgroup;
    host.listedBy = listedBy;
    host.lock = std::make_unique<Mutex>();
  }
  return host;
}

void SambaBrowser::IndexHost(HostInfo& host) {
  HostInfo*& entry = hostIndex[Upcased(host.name)];
  if (!entry) entry = &host;
}

SambaBrowser::LineParser SambaBrowser::NodeParser(HostInfo** found) {
  return [this, found](std::string_view text) {
    NodeLine line;
    if (!ParseNodeLine(text, line)) return;
    ScopedMutex records(browserLock);
    HostInfo& host = HostFor(WorkgroupFor(line.workgroup), line.host, nullptr);
    host.address = line.address;
    if (line.flag == 'M' && host.browseState == 0) host.browseState = 1;
    IndexHost(host);
    if (found && !*found) *found = &host;
  };
}

SambaBrowser::LineParser SambaBrowser::HostParser(HostInfo* master) {
  return [this, master](std::string_view text) {
    HostLine line;
    if (!ParseHostLine(text, line)) return;
    ScopedMutex records(browserLock);
    HostInfo& host = HostFor(WorkgroupFor(line.workgroup), line.host, master);
    if (!line.comment.isEmpty()) host.comment = line.comment;
    IndexHost(host);
  };
}

SambaBrowser::LineParser SambaBrowser::ShareParser(HostInfo* host) {
  return [this, host](std::string_view text) {
    ShareLine line;
    if (!ParseShareLine(text, line)) return;
    ScopedMutex records(browserLock);
    ShareInfo& share = host->shares[Upcased(line.share.name)];
    share.rawName = line.share.raw;
    share.name = line.share.name;
    share.comment = line.comment;
  };
}

SambaBrowser::WorkgroupInfo* SambaBrowser::FindWorkgroup(const Processor::String& name) {
  ScopedMutex records(browserLock);
  auto it = workgroups.find(Upcased(name));
  return it == workgroups.end() ? nullptr : &it->second;
}

SambaBrowser::ShareInfo* SambaBrowser::FindShare(HostInfo* host, const Processor::String& name) {
  if (!host) return nullptr;
  ScopedMutex records(browserLock);
  auto it = host->shares.find(Upcased(name));
  return it == host->shares.end() ? nullptr : &it->second;
}

SambaBrowser::HostInfo* SambaBrowser::FindKnownHost(const Processor::String& name,
                                                    WorkgroupInfo* workgroup) {
  const Processor::String key = Upcased(name);
  ScopedMutex records(browserLock);
  if (workgroup) {
    auto it = workgroup->hosts.find(key);
    if (it != workgroup->hosts.end()) return &it->second;
  }
  auto it = hostIndex.find(key);
  return it == hostIndex.end() ? nullptr : it->second;
}

void SambaBrowser::SetCredentials(HostInfo* host, const Processor::String* user,
                                  const Processor::String* password) {
  if (!host) return;
  ScopedMutex hostLock(*host->lock);
  host->user = user ? *user : Processor::String();
  host->userBytes = EncodedCredential(user);
  host->password = EncodedCredential(password);
}
