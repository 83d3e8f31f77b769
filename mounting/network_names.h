#pragma once
// Helpers of the computer directory's network levels: the share browser in place, the parts of a
// network path, and the names of the browser's records read under its lock.

#include <cstddef>
#include <string>

#include "core/scoped_mutex.h"
#include "core/string.h"
#include "files/samba_browser.h"

namespace network_names {

// The network's entry in the computer directory's root.
inline constexpr char16_t kNetName[] = u"net";

// The share browser of the mount manager in place, or null.
SambaBrowser* Browser();

Processor::String AsString(const std::u16string& text);
std::u16string AsText(const Processor::String& text);

// Finds the backslashes that end the host and the share of \\host\share\...; false when the
// path does not begin with two backslashes or either is missing.
bool SplitNetworkPath(const std::u16string& path, size_t& hostEnd, size_t& shareEnd);
// The text between the leading backslashes and the next one; empty for other paths.
std::u16string HostName(const std::u16string& path);
// The text after the host up to the next backslash; empty when there is none.
std::u16string ShareName(const std::u16string& path);

// A record's name; records may be renamed by a listing running on another thread.
template <class Record>
std::u16string NameOf(SambaBrowser& browser, const Record& record) {
  ScopedMutex records(browser.browserLock);
  return AsText(record.name);
}

}  // namespace network_names
