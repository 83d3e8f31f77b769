#include "mounting/linux_mount_manager.h"

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core/scoped_mutex.h"
#include "core/system_root.h"
#include "disk/device_record.h"
#include "files/logon_handler.h"
#include "files/name_converter.h"
#include "imaging/cdlist/cd_recorder_list.h"
#include "mounting/cdrom_handler.h"
#include "mounting/computer_entry.h"
#include "mounting/generic_handler.h"
#include "mounting/network_directory.h"
#include "mounting/network_names.h"

namespace {

constexpr int kFloppyDrives = 2;
constexpr int kFirstCdromLetter = 2;  // C

// The device file system's name of a device path: "fs" after "/dev".
std::string DevfsPath(const std::string& path) { return path.substr(0, 4) + "fs" + path.substr(4); }

bool Readable(const std::string& path) {
  return ::access(Processor::SystemPath(path).c_str(), R_OK) == 0;
}

// The number of a kernel's CD/DVD node name "sr<N>"; -1 for any other name.
int KernelCdromNumber(const char* name) {
  if (std::strncmp(name, "sr", 2) != 0 || name[2] == '\0') return -1;
  int number = 0;
  for (const char* digit = name + 2; *digit != '\0'; ++digit) {
    if (*digit < '0' || *digit > '9' || number > 9999) return -1;
    number = number * 10 + (*digit - '0');
  }
  return number;
}

// The kernel's own names of the CD/DVD drives, /dev/sr0, /dev/sr1 ..., in drive order, for a
// system without the drives' directory (a plain devtmpfs).
bool ListKernelCdroms(std::string& directory, std::vector<std::string>& names) {
  directory = "/dev";
  DIR* listing = ::opendir(Processor::SystemPath(directory).c_str());
  if (!listing) return false;
  std::vector<std::pair<int, std::string>> found;
  while (dirent* entry = ::readdir(listing)) {
    const int number = KernelCdromNumber(entry->d_name);
    if (number >= 0) found.emplace_back(number, entry->d_name);
  }
  ::closedir(listing);
  std::sort(found.begin(), found.end());
  for (auto& [number, name] : found) names.push_back(std::move(name));
  return !names.empty();
}

// The names in the CD/DVD drives' directory, in the order the directory gives them, else the
// kernel's names of the drives; false when there are none of either.
bool ListCdromDirectory(std::string& directory, std::vector<std::string>& names) {
  directory = "/dev/cdroms";
  DIR* listing = ::opendir(Processor::SystemPath(directory).c_str());
  if (!listing) {
    directory = DevfsPath(directory);
    listing = ::opendir(Processor::SystemPath(directory).c_str());
  }
  if (!listing) return ListKernelCdroms(directory, names);
  while (dirent* entry = ::readdir(listing)) {
    if (entry->d_name[0] != '.') names.push_back(entry->d_name);
  }
  ::closedir(listing);
  return true;
}

}  // namespace

LinuxMountManager::LinuxMountManager() {
  SetFileNameConverterName("utf8");
  // The recorder listing below this layer finds the drives through the manager.
  backupmedia::SetRecorderDeviceSource(::ListRecorderDevices);
}

LinuxMountManager::~LinuxMountManager() { backupmedia::SetRecorderDeviceSource(nullptr); }

LinuxMountManager* LinuxMountManager::Instance() {
  return dynamic_cast<LinuxMountManager*>(MountManager::Instance());
}

void LinuxMountManager::ScanDevices() {
  if (scanned) return;
  scanned = true;
  ScanFloppies();
  ScanCdroms(ScanRemovables());
}

void LinuxMountManager::ScanFloppies() {
  for (int drive = 0; drive < kFloppyDrives; ++drive) {
    std::string path = "/dev/floppy/" + std::to_string(drive);
    if (!Readable(path)) path = DevfsPath(path);
    // The partitions were given their letters first; a letter they hold stays theirs.
    if (Readable(path) && !HandlerOf(char16_t(u'A' + drive))) {
      PlaceHandler(drive, new FloppyHandler(path));
    }
  }
}

int LinuxMountManager::ScanRemovables() {
  std::vector<std::string> paths;
  list_removable_devices(paths);
  int letter = 0;
  for (const std::string& path : paths) {
    letter = NextFreeLetter(letter);
    if (letter >= kLetters) break;
    PlaceHandler(letter++, new RemovableHandler(path));
  }
  return letter;
}

void LinuxMountManager::ScanCdroms(int letter) {
  std::string directory;
  std::vector<std::string> names;
  if (!ListCdromDirectory(directory, names)) return;
  if (letter < kFirstCdromLetter) letter = kFirstCdromLetter;
  for (const std::string& name : names) {
    letter = NextFreeLetter(letter);
    if (letter >= kLetters) break;
    PlaceHandler(letter++, new CDROMHandler(directory + "/" + name));
  }
}

int LinuxMountManager::NextFreeLetter(int letter) const {
  while (letter < kLetters && HandlerOf(char16_t(u'A' + letter))) ++letter;
  return letter;
}

void LinuxMountManager::PlaceHandler(int letter, DriveHandler* handler) {
  char16_t held = 0;
  TakeLetter(handler, held, char16_t(u'A' + letter));
}

std::unique_ptr<i_dir> LinuxMountManager::MakeRoot(int32_t kind) {
  if (kind != dk_computer && kind != dk_network) return nullptr;
  return std::make_unique<Directory>(u"", kind, nullptr);
}

bool LinuxMountManager::PromptLogon(HostInfo* host, const Processor::String& share) {
  const LogonHandler handler = GetLogonHandler();
  if (!handler || !host) return false;
  std::u16string path, user;
  WorkgroupInfo* workgroup = nullptr;
  {
    ScopedMutex credentials(*host->lock);  // SetCredentials changes the user under it
    ScopedMutex records(browserLock);
    path = u"\\\\" + network_names::AsText(host->name) + u"\\";
    user = network_names::AsText(host->user);
    workgroup = host->workgroup;
  }
  int32_t kind = dk_host;
  if (!share.isEmpty()) {
    path += network_names::AsText(share) + u"\\";
    kind = dk_share;
  }
  Directory directory(std::move(path), kind, workgroup);
  return handler(directory, user.c_str());
}
