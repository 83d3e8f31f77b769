// Paths on shares: the computer directory's drive side for \\host\share\..., which mounts the
// share through the share browser and serves the path from the local mount point; the host
// look-ups of a directory; and how two directories of the computer relate.

#include "core/scoped_mutex.h"
#include "files/name_converter.h"
#include "files/posix_dir.h"
#include "mounting/network_directory.h"
#include "mounting/network_names.h"

using namespace network_names;

namespace {

constexpr size_t kShortestNetworkPath = 6;  // two backslashes, host, backslash, share, backslash

std::u16string Upcased(const std::u16string& text) {
  Processor::String name = AsString(text);
  UpcaseName(name);
  return AsText(name);
}

// The mount point followed by the path's rest after its share, with '/' for '\\'.
std::u16string LocalNetworkPath(const std::u16string& mountPoint, const std::u16string& path) {
  size_t hostEnd = 0, shareEnd = 0;
  SplitNetworkPath(path, hostEnd, shareEnd);
  std::u16string local = mountPoint;
  for (size_t i = shareEnd; i < path.size(); ++i)
    local.push_back(path[i] == u'\\' ? u'/' : path[i]);
  return local;
}

}  // namespace

MountManager::DriveHandler* LinuxMountManager::Directory::SplitDrive(std::u16string& path) {
  if (path.size() > 1 && path[0] == u'\\' && path[1] == u'\\') return this;
  return MountManager::Directory::SplitDrive(path);
}

SambaBrowser::HostInfo* LinuxMountManager::Directory::FindOwnKnownHost() {
  SambaBrowser* browser = Browser();
  if (!OnNetworkPath() || !browser) return nullptr;
  SambaBrowser::HostInfo* host = browser->FindKnownHost(AsString(HostName(path())), workgroup);
  if (host) workgroup = host->workgroup;  // set when the record was made, never changed
  return host;
}

SambaBrowser::HostInfo* LinuxMountManager::Directory::FindOwnHost() {
  SambaBrowser* browser = Browser();
  if (!browser) return nullptr;
  SambaBrowser::HostInfo* host = browser->FindHost(AsString(HostName(path())), workgroup);
  if (host) workgroup = host->workgroup;
  return host;
}

int32_t LinuxMountManager::Directory::MountNetworkPath(const std::u16string& path,
                                                       std::u16string& mountPoint) {
  size_t hostEnd = 0, shareEnd = 0;
  SambaBrowser* browser = Browser();
  if (!SplitNetworkPath(path, hostEnd, shareEnd) || !browser) return fe_cannot_open;
  FindOwnKnownHost();
  SambaBrowser::HostInfo* host =
      browser->FindHost(AsString(path.substr(2, hostEnd - 2)), workgroup);
  if (!host) return fe_cannot_open;
  Processor::String directory;
  const std::u16string share = path.substr(hostEnd + 1, shareEnd - hostEnd - 1);
  if (const int32_t code = browser->MountShare(host, AsString(share), directory)) return code;
  mountPoint = AsText(directory);
  return fe_none;
}

std::unique_ptr<rio_dir> LinuxMountManager::Directory::OpenNetworkPath(const std::u16string& path) {
  std::u16string mountPoint;
  last_error =
      path.size() < kShortestNetworkPath ? fe_cannot_open : MountNetworkPath(path, mountPoint);
  if (last_error != fe_none) return nullptr;
  // A directory of its own rather than the shared working-directory object, whose error field
  // other threads use at the same time.
  posix_dir root("/");
  std::unique_ptr<i_dir> opened = root.open_dir(LocalNetworkPath(mountPoint, path).c_str());
  last_error = root.last_error;
  return std::unique_ptr<rio_dir>(dynamic_cast<rio_dir*>(opened.release()));
}

int32_t LinuxMountManager::Directory::RenameNetworkPath(const std::u16string& old_path,
                                                        const std::u16string& new_path) {
  size_t oldHost = 0, oldShare = 0, newHost = 0, newShare = 0;
  if (old_path.size() <= kShortestNetworkPath || new_path.size() <= kShortestNetworkPath ||
      !SplitNetworkPath(old_path, oldHost, oldShare) ||
      !SplitNetworkPath(new_path, newHost, newShare)) {
    return fe_cannot_rename;
  }
  // Entries never move between shares.
  const std::u16string from = old_path.substr(0, oldShare), to = new_path.substr(0, newShare);
  if (from != to && Upcased(from) != Upcased(to)) return fe_cannot_rename;
  std::u16string mountPoint;
  if (const int32_t code = MountNetworkPath(old_path, mountPoint))
    return code == fe_cannot_open ? fe_cannot_rename : code;
  posix_dir root("/");
  root.rename(LocalNetworkPath(mountPoint, old_path).c_str(),
              LocalNetworkPath(mountPoint, new_path).c_str());
  return root.last_error;
}

int32_t LinuxMountManager::Directory::compare_dir(i_dir& other) {
  auto* theirs = dynamic_cast<Directory*>(&other);
  if (!theirs) return 2;
  const int32_t their = theirs->kind_;
  auto byPath = [&] { return MountManager::Directory::compare_dir(other); };
  // Both host records, which must be the same one; when neither is known the paths decide.
  auto byHost = [&](int32_t same) {
    SambaBrowser::HostInfo* mine = FindOwnKnownHost();
    SambaBrowser::HostInfo* others = theirs->FindOwnKnownHost();
    if (mine != others) return 2;
    return mine ? same : byPath();
  };
  const bool theirsOnHost = their == dk_share_dir || their == dk_host || their == dk_share;
  switch (kind_) {
    case dk_drive_dir:
      return their == dk_drive_dir ? byPath() : 2;
    case dk_share_dir:
      return their == dk_share_dir ? byHost(byPath()) : 2;
    case dk_computer:
      return their == dk_computer ? 0 : 1;
    case dk_network:
      return their == dk_network ? 0 : their == dk_share_dir || their >= dk_workgroup ? 1 : 2;
    case dk_workgroup:
      if (their == dk_workgroup) return workgroup == theirs->workgroup ? 0 : 2;
      return theirsOnHost && theirs->FindOwnKnownHost() && theirs->workgroup == workgroup ? 1 : 2;
    case dk_host:
      if (their == dk_host) return byHost(0);
      return theirsOnHost ? byHost(1) : 2;
    case dk_share:
      return their == dk_share_dir || their == dk_share ? byHost(byPath()) : 2;
    default:
      return 2;
  }
}
