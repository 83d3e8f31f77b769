// The computer directory's levels: opening, listing, describing and labelling the computer, the
// network, workgroups, hosts and shares. Paths on shares are served in network_paths.cpp.

#include "mounting/network_directory.h"

#include <algorithm>

#include "core/scoped_mutex.h"
#include "files/control_request.h"
#include "files/name_converter.h"
#include "files/windows_path.h"
#include "mounting/network_iterators.h"
#include "mounting/network_names.h"

using namespace network_names;

namespace {

bool HasPathCharacter(const std::u16string& name) {
  return name.find_first_of(u"/\\:") != std::u16string::npos;
}

int32_t KindOfNetworkPath(const std::u16string& path) {
  const auto backslashes = std::count(path.begin(), path.end(), u'\\');
  if (backslashes == 3) return dk_host;
  if (backslashes == 4) return dk_share;
  return backslashes > 4 ? dk_share_dir : dk_drive_dir;
}

}  // namespace

LinuxMountManager::Directory::Directory(std::u16string path, int32_t kind,
                                        SambaBrowser::WorkgroupInfo* hint)
    : MountManager::Directory(std::move(path)), kind_(kind), workgroup(hint) {}

std::unique_ptr<i_dir> LinuxMountManager::Directory::open_dir(const char16_t* name) {
  last_error = fe_none;
  if (!name) {
    last_error = fe_cannot_open;
    return nullptr;
  }
  std::u16string text(name);
  if (path().empty() && !HasPathCharacter(text)) {
    if (kind_ == dk_computer && text == kNetName)
      return std::make_unique<Directory>(u"", dk_network, nullptr);
    if (kind_ == dk_network && text == u".")
      return std::make_unique<Directory>(u"", dk_network, nullptr);
    if (kind_ == dk_network && text != u"..") {
      SambaBrowser* browser = Browser();
      return std::make_unique<Directory>(
          u"", dk_workgroup, browser ? browser->FindWorkgroup(AsString(text)) : nullptr);
    }
    if (kind_ == dk_workgroup && text == u".")
      return std::make_unique<Directory>(u"", dk_workgroup, workgroup);
    if (kind_ == dk_workgroup && text == u"..")
      return std::make_unique<Directory>(u"", dk_network, nullptr);
    if (kind_ == dk_workgroup) text = u"\\\\" + text;
  } else if (kind_ == dk_host && text == u"..") {
    FindOwnKnownHost();
    return std::make_unique<Directory>(u"", dk_workgroup, workgroup);
  }
  return OpenResolved(text);
}

std::unique_ptr<i_dir> LinuxMountManager::Directory::OpenResolved(const std::u16string& name) {
  std::u16string full;
  if (!NormaliseWindowsPath(path(), full, name.c_str())) {
    last_error = fe_cannot_open;
    return nullptr;
  }
  if (full.empty()) return std::make_unique<Directory>(u"", dk_computer, nullptr);
  if (full[0] != u'\\') return std::make_unique<Directory>(std::move(full), dk_drive_dir, nullptr);
  FindOwnKnownHost();
  const int32_t kind = KindOfNetworkPath(full);
  return std::make_unique<Directory>(std::move(full), kind, workgroup);
}

std::unique_ptr<i_dir::iterator> LinuxMountManager::Directory::iterate() {
  SambaBrowser* browser = Browser();
  if (kind_ == dk_computer) {
    if (!browser || !browser->NetworkAvailable()) return MountManager::Directory::iterate();
    last_error = fe_none;
    return std::make_unique<LetterIteratorWithNetwork>();
  }
  if (kind_ < dk_network || kind_ > dk_host) return MountManager::Directory::iterate();
  if (!browser) {
    last_error = fe_cannot_open;
    return nullptr;
  }
  if (kind_ == dk_network) {
    last_error = browser->BrowseWorkgroups();
    if (last_error != fe_none) return nullptr;
    return std::make_unique<WorkgroupIterator>(*browser, browser->workgroups);
  }
  if (kind_ == dk_workgroup) {
    last_error = browser->BrowseHosts(workgroup);
    if (last_error != fe_none) return nullptr;
    return std::make_unique<HostIterator>(*browser, workgroup->hosts);
  }
  SambaBrowser::HostInfo* host = FindOwnHost();
  last_error = host ? browser->BrowseShares(host) : fe_cannot_open;
  if (last_error != fe_none) return nullptr;
  return std::make_unique<ShareIterator>(*browser, host->shares);
}

std::unique_ptr<i_dir::iterator> LinuxMountManager::Directory::iterate_at(const char16_t* name) {
  if (kind_ == dk_computer && name && std::u16string_view(name) == kNetName) {
    SambaBrowser* browser = Browser();
    if (!browser || !browser->NetworkAvailable()) {
      last_error = fe_cannot_open;
      return nullptr;
    }
    last_error = fe_none;
    return std::make_unique<SelfIterator>(dk_network, kNetName);
  }
  if (kind_ < dk_network || kind_ > dk_host) return MountManager::Directory::iterate_at(name);
  std::unique_ptr<iterator> entry = name ? IterateAtLevel(name) : nullptr;
  last_error = entry ? fe_none : fe_cannot_open;
  return entry;
}

std::unique_ptr<i_dir::iterator> LinuxMountManager::Directory::IterateAtLevel(
    const char16_t* name) {
  SambaBrowser* browser = Browser();
  if (!browser) return nullptr;
  if (kind_ == dk_network) {
    SambaBrowser::WorkgroupInfo* found = browser->FindWorkgroup(Processor::String(name));
    if (!found) return nullptr;
    return std::make_unique<SelfIterator>(dk_workgroup, NameOf(*browser, *found));
  }
  if (kind_ == dk_workgroup) {
    SambaBrowser::HostInfo* host =
        workgroup ? browser->FindHost(Processor::String(name), workgroup) : nullptr;
    if (!host || host->workgroup != workgroup) return nullptr;
    return std::make_unique<SelfIterator>(dk_host, NameOf(*browser, *host));
  }
  SambaBrowser::HostInfo* host = FindOwnHost();
  if (!host) return nullptr;
  // A share the host does not list (a hidden one) can still be named.
  SambaBrowser::ShareInfo* share = browser->FindShare(host, Processor::String(name));
  return std::make_unique<SelfIterator>(dk_share, share ? NameOf(*browser, *share) : name);
}

std::unique_ptr<i_dir::iterator> LinuxMountManager::Directory::iterate_at_id(
    const file_identifier& id) {
  auto* named = dynamic_cast<const the_identifier*>(&id);
  const bool levelName =
      (kind_ >= dk_network && kind_ <= dk_host) ||
      (kind_ == dk_computer && named && named->name() == std::u16string_view(kNetName));
  if (!levelName) return MountManager::Directory::iterate_at_id(id);
  if (!named) {
    last_error = fe_cannot_open;
    return nullptr;
  }
  return iterate_at(named->name());
}

std::unique_ptr<i_dir::iterator> LinuxMountManager::Directory::self_iterator() {
  SambaBrowser* browser = Browser();
  std::unique_ptr<iterator> self;
  if (kind_ == dk_drive_dir || kind_ == dk_share_dir || kind_ == dk_computer || !browser)
    return MountManager::Directory::self_iterator();
  if (kind_ == dk_network && browser->NetworkAvailable()) {
    self = std::make_unique<SelfIterator>(dk_network, kNetName);
  } else if (kind_ == dk_workgroup && workgroup) {
    self = std::make_unique<SelfIterator>(dk_workgroup, NameOf(*browser, *workgroup));
  } else if (kind_ == dk_host || kind_ == dk_share) {
    if (SambaBrowser::HostInfo* host = FindOwnHost()) {
      if (kind_ == dk_host) {
        self = std::make_unique<SelfIterator>(dk_host, NameOf(*browser, *host));
      } else {
        const std::u16string shareName = ShareName(path());
        SambaBrowser::ShareInfo* share = browser->FindShare(host, AsString(shareName));
        self =
            std::make_unique<SelfIterator>(dk_share, share ? NameOf(*browser, *share) : shareName);
      }
    }
  }
  last_error = self ? fe_none : fe_cannot_open;
  return self;
}

int32_t LinuxMountManager::Directory::kind() {
  if (kind_ == dk_drive_dir) return MountManager::Directory::kind();
  if (kind_ == dk_share_dir || kind_ == dk_share) return dk_share_dir;
  return dk_default;
}

int32_t LinuxMountManager::Directory::compare_ids(const file_identifier& a,
                                                  const file_identifier& b) {
  if (kind_ == dk_drive_dir || kind_ == dk_share_dir || kind_ == dk_computer || kind_ == dk_share) {
    return MountManager::Directory::compare_ids(a, b);
  }
  if (kind_ < dk_network || kind_ > dk_host) return 0;
  auto* first = dynamic_cast<const the_identifier*>(&a);
  auto* second = dynamic_cast<const the_identifier*>(&b);
  Processor::String x(first ? first->name() : u""), y(second ? second->name() : u"");
  UpcaseName(x);
  UpcaseName(y);
  last_error = fe_none;
  const int32_t shorter = std::min(x.length(), y.length());
  for (int32_t i = 0; i < shorter; ++i)
    if (x[i] != y[i]) return x[i] < y[i] ? -1 : 1;
  return x.length() < y.length() ? -1 : x.length() > y.length() ? 1 : 0;
}

void LinuxMountManager::Directory::get_label(char16_t* buffer, uint32_t capacity) {
  if (kind_ == dk_drive_dir) return MountManager::Directory::get_label(buffer, capacity);
  const std::u16string text = LabelText();
  if (capacity == 0) return;
  // Cut so that the terminating zero always fits.
  const size_t length = std::min<size_t>(text.size(), capacity - 1);
  std::copy_n(text.begin(), length, buffer);
  buffer[length] = 0;
}

std::u16string LinuxMountManager::Directory::LabelText() {
  SambaBrowser* browser = Browser();
  if ((kind_ != dk_host && kind_ != dk_share) || !browser) {
    last_error = fe_not_supported;
    return {};
  }
  SambaBrowser::HostInfo* host = FindOwnHost();
  if (!host) {
    last_error = fe_cannot_open;
    return {};
  }
  if (kind_ == dk_host) {
    browser->BrowseHosts(host->workgroup);  // only to learn the comment; a failure leaves it empty
    last_error = fe_none;
    ScopedMutex records(browser->browserLock);
    return AsText(host->comment);
  }
  last_error = browser->BrowseShares(host);
  if (last_error != fe_none) return {};
  SambaBrowser::ShareInfo* share = browser->FindShare(host, AsString(ShareName(path())));
  if (!share) {
    last_error = fe_cannot_open;
    return {};
  }
  ScopedMutex records(browser->browserLock);
  return AsText(share->comment);
}

void LinuxMountManager::Directory::control(control_request* request) {
  if (request->code != files::kSpwd) return MountManager::Directory::control(request);
  SambaBrowser* browser = Browser();
  if (!OnNetworkPath() || !browser) {
    last_error = fe_not_supported;
    return;
  }
  SambaBrowser::HostInfo* host = FindOwnKnownHost();
  if (!host) {
    // Nothing would be stored: saying so keeps a logon loop from retrying in vain.
    last_error = fe_cannot_open;
    return;
  }
  const auto* credentials = static_cast<spwd_request*>(request);
  const Processor::String user(credentials->user ? credentials->user : u"");
  const Processor::String password(credentials->password ? credentials->password : u"");
  browser->SetCredentials(host, credentials->user ? &user : nullptr,
                          credentials->password ? &password : nullptr);
  last_error = fe_none;
}
