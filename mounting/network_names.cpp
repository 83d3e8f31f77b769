#include "mounting/network_names.h"

#include "mounting/linux_mount_manager.h"

namespace network_names {

SambaBrowser* Browser() { return LinuxMountManager::Instance(); }

Processor::String AsString(const std::u16string& text) {
  return Processor::String(text.data(), int32_t(text.size()));
}

std::u16string AsText(const Processor::String& text) { return Processor::ToU16String(text); }

bool SplitNetworkPath(const std::u16string& path, size_t& hostEnd, size_t& shareEnd) {
  if (path.size() < 2 || path[0] != u'\\' || path[1] != u'\\') return false;
  hostEnd = path.find(u'\\', 2);
  if (hostEnd == std::u16string::npos) return false;
  shareEnd = path.find(u'\\', hostEnd + 1);
  return shareEnd != std::u16string::npos;
}

std::u16string HostName(const std::u16string& path) {
  if (path.size() < 2 || path[0] != u'\\' || path[1] != u'\\') return {};
  const size_t end = path.find(u'\\', 2);
  return path.substr(2, end == std::u16string::npos ? std::u16string::npos : end - 2);
}

std::u16string ShareName(const std::u16string& path) {
  size_t hostEnd = 0, shareEnd = 0;
  if (!SplitNetworkPath(path, hostEnd, shareEnd)) return {};
  return path.substr(hostEnd + 1, shareEnd - hostEnd - 1);
}

}  // namespace network_names
