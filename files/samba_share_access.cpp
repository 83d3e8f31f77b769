// Listing and mounting the shares of a host, with the logon loop that asks the user for
// credentials when the host refuses them.

#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "core/scoped_mutex.h"
#include "core/system_root.h"
#include "files/file_error.h"
#include "files/name_converter.h"
#include "files/samba_browser.h"
#include "files/share_lines.h"

namespace {

constexpr int kExitWantsLogon = 5;
// The password travels on the program's standard input: its command line is visible to all.
constexpr char kPasswordOnInput[] = "-";

Processor::String LocalPathText(const std::string& path) {
  std::unique_ptr<char16_t[]> text = FileNameFromBytes(path.c_str());
  return text ? Processor::String(text.get()) : Processor::String::fromUTF8(path);
}

std::string LocalPathBytes(Processor::String path) {
  std::unique_ptr<char[]> bytes = FileNameToBytes(path.getTerminatedBuffer());
  return bytes ? std::string(bytes.get()) : std::string();
}

}  // namespace

int SambaBrowser::RunLogonPass(HostInfo& host, bool firstPass, std::vector<std::string> arguments,
                               const LineParser* parser) {
  {
    ScopedMutex records(browserLock);
    arguments.insert(arguments.begin() + 1, {host.address, host.rawName});
  }
  arguments.insert(arguments.begin(), kShareProgram);
  const bool hasCredentials = !host.userBytes.empty() || !host.password.empty();
  auto run = [&](bool withCredentials) {
    if (!withCredentials) return WaitHelper(RunHelper(arguments, parser, nullptr));
    std::vector<std::string> argv = arguments;
    argv.push_back(host.userBytes);
    argv.push_back(kPasswordOnInput);
    const std::string input = host.password + "\n";
    return WaitHelper(RunHelper(argv, parser, nullptr, &input));
  };
  if (!firstPass) return run(hasCredentials);
  const int code = run(false);
  return code == kExitWantsLogon && hasCredentials ? run(true) : code;
}

bool SambaBrowser::IsListed(HostInfo& host) {
  ScopedMutex records(browserLock);
  return host.sharesListed;
}

int32_t SambaBrowser::BrowseShares(HostInfo* host) {
  if (!host) return fe_cannot_open;
  if (IsListed(*host)) return fe_none;
  if (!ResolveHost(*host)) return fe_not_ready;
  const LineParser parser = ShareParser(host);
  for (bool firstPass = true;; firstPass = false) {
    int code;
    {
      ScopedMutex hostLock(*host->lock);
      if (IsListed(*host)) return fe_none;
      code = RunLogonPass(*host, firstPass, {"shares"}, &parser);
      if (code == 0) {
        ScopedMutex records(browserLock);
        host->sharesListed = true;
        return fe_none;
      }
    }
    if (code != kExitWantsLogon) return fe_not_ready;
    if (!PromptLogon(host, Processor::String())) return fe_cancelled;
  }
}

SambaBrowser::ShareInfo* SambaBrowser::MountedShare(HostInfo& host, const Processor::String& key) {
  auto it = host.shares.find(key);
  return it != host.shares.end() && !it->second.mountPoint.isEmpty() ? &it->second : nullptr;
}

int32_t SambaBrowser::MountShare(HostInfo* host, const Processor::String& share,
                                 Processor::String& mountPoint) {
  if (!host) return fe_cannot_open;
  Processor::String key = share;
  UpcaseName(key);
  std::string rawShare;
  {
    ScopedMutex records(browserLock);
    auto it = host->shares.find(key);
    if (it != host->shares.end()) {
      if (!it->second.mountPoint.isEmpty()) {
        mountPoint = it->second.mountPoint;
        return fe_none;
      }
      rawShare = it->second.rawName;
    }
  }
  if (!ResolveHost(*host)) return fe_not_ready;
  if (rawShare.empty()) {
    if (!IsSafeShareProgramName(share)) return fe_cannot_open;
    char raw[kShareNameBytes];
    const int32_t length = EncodeDiskName(raw, sizeof raw, share);
    if (length == 0) return fe_cannot_open;
    rawShare.assign(raw, size_t(length));
  }
  std::string directory = Processor::SystemPath("/mnt/net_XXXXXX");
  if (!mkdtemp(directory.data())) return fe_cannot_open;

  for (bool firstPass = true;; firstPass = false) {
    int code;
    Processor::String shownName = share;
    {
      ScopedMutex hostLock(*host->lock);
      {
        ScopedMutex records(browserLock);
        if (ShareInfo* mounted = MountedShare(*host, key)) {
          rmdir(directory.c_str());
          mountPoint = mounted->mountPoint;
          return fe_none;
        }
        if (auto it = host->shares.find(key); it != host->shares.end()) shownName = it->second.name;
      }
      code = RunLogonPass(*host, firstPass, {"mount", rawShare, directory}, nullptr);
      if (code == 0) {
        ScopedMutex records(browserLock);
        ShareInfo& record = host->shares[key];
        if (record.name.isEmpty()) {
          record.name = share;
          record.rawName = rawShare;
        }
        record.mountPoint = LocalPathText(directory);
        mountPoint = record.mountPoint;
        return fe_none;
      }
    }
    if (code != kExitWantsLogon || !PromptLogon(host, shownName)) {
      rmdir(directory.c_str());
      return code == kExitWantsLogon ? fe_cancelled : fe_not_ready;
    }
  }
}

void SambaBrowser::UnmountShares() {
  for (auto& [workgroupKey, workgroup] : workgroups)
    for (auto& [hostKey, host] : workgroup.hosts)
      for (auto& [shareKey, share] : host.shares) {
        if (share.mountPoint.isEmpty()) continue;
        const std::string path = LocalPathBytes(share.mountPoint);
        // A share still in use keeps its directory; one that is no longer mounted loses it.
        if (umount(path.c_str()) == 0 || errno == ENOENT || errno == EINVAL) rmdir(path.c_str());
      }
}
