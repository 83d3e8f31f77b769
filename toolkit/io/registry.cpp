#include "toolkit/io/registry.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "core/system_root.h"
#include "toolkit/core/diagnostics.h"
#include "toolkit/io/environment.h"
#include "toolkit/io/file_native.h"
#include "toolkit/io/file_operations.h"
#include "toolkit/io/file_queries.h"
#include "toolkit/io/file_wrappers.h"
#include "toolkit/io/path_names.h"

namespace {

FXUnicodeString join(const FXUnicodeString& directory, const FXUnicodeString& name) {
  if (!directory.empty() && directory.unitAt(directory.length() - 1) == u'/')
    return FXUnicodeString::concat(directory, name);
  return FXUnicodeString::concat(FXUnicodeString::concatChar(directory, u'/'), name);
}

FXUnicodeString join(const FXUnicodeString& directory, const char16_t* name) {
  return join(directory, FXUnicodeString::fromUtf16(name));
}

// The system library directories that may hold "toolkitrc", under the system root.
FXUnicodeString systemDirectories() {
  return fxnative::decode(Processor::SystemPath("/etc") + ":" + Processor::SystemPath("/usr/lib") +
                          ":" + Processor::SystemPath("/usr/local/lib"));
}

// The absolute directories of the list: an empty or relative one would name the working
// directory, which must not choose the settings the program runs with.
FXUnicodeString absoluteDirectories(const FXUnicodeString& list) {
  FXUnicodeString kept;
  for (int32_t at = 0; at < list.length();) {
    int32_t end = list.indexOfCharFrom(u':', at);
    if (end < 0) end = list.length();
    if (list.unitAt(at) == u'/') {
      if (!kept.empty()) kept.appendChar(u':');
      kept.append(list.mid(at, end - at));
    }
    at = end + 1;
  }
  return kept;
}

FXUnicodeString userDirectory() { return join(fxhomedir(), u".toolkitrc"); }

// The directory exists or is made; false with a warning otherwise.
bool haveDirectory(const FXUnicodeString& directory) {
  if (fxfileexists(directory)) {
    if (fxisdirectory(directory)) return true;
    fxwarn("%s: is not a directory.\n", fxnative::encode(directory).c_str());
    return false;
  }
  if (fxcreatedir(directory, 0777)) return true;
  fxwarn("%s: unable to create directory.\n", fxnative::encode(directory).c_str());
  return false;
}

// A new file that no one else holds: a leftover of an earlier process that had this process's
// number is removed first.
bool createExclusively(const FXUnicodeString& path) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    const int file = fxopen(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (file >= 0) return ::close(file) == 0;
    if (errno != EEXIST || fxremove(path) != 0) return false;
  }
  return false;
}

}  // namespace

FXRegistry::FXRegistry(const FXUnicodeString& application, const FXUnicodeString& vendor)
    : application(application), vendor(vendor) {}

FXRegistry::~FXRegistry() = default;

bool FXRegistry::readFromDirectory(const FXUnicodeString& directory, bool mark) {
  if (directory.empty()) return false;
  bool opened = readTextFile(join(directory, u"Desktop"), false);
  FXUnicodeString folder = directory;
  if (!vendor.empty()) {
    folder = join(directory, vendor);
    opened = readTextFile(join(folder, u"Desktop"), false) || opened;
  }
  if (!application.empty()) opened = readTextFile(join(folder, application), mark) || opened;
  return opened;
}

bool FXRegistry::read() {
  bool opened = false;
  const FXUnicodeString toolkitDirectory =
      fxgetenvstring(FXUnicodeString::fromUtf16(u"TOOLKITDIR"));
  if (!toolkitDirectory.empty()) opened = readFromDirectory(toolkitDirectory, false);
  const FXUnicodeString name = FXUnicodeString::fromUtf16(u"toolkitrc");
  if (!opened) {
    const FXUnicodeString found = fxpathsearch(systemDirectories(), name);
    if (!found.empty()) opened = readFromDirectory(found, false);
  }
  if (!opened) {
    const FXUnicodeString found = fxpathsearch(absoluteDirectories(fxsearchpath()), name);
    if (!found.empty()) opened = readFromDirectory(found, false);
  }
  return readFromDirectory(userDirectory(), true) || opened;
}

// The new settings go to a synced temporary file beside the old ones and are renamed over them:
// a crash at any point leaves either the old file or the new one whole.
bool FXRegistry::write() {
  if (!isModified()) return true;
  if (application.empty()) return false;
  FXUnicodeString directory = userDirectory();
  if (!haveDirectory(directory)) return false;
  if (!vendor.empty()) {
    directory = join(directory, vendor);
    if (!haveDirectory(directory)) return false;
  }
  const FXUnicodeString file = join(directory, application);
  if (fxisdirectory(file)) {
    fxwarn("Unable to save registry.\n");
    return false;
  }
  const FXUnicodeString temporary =
      FXUnicodeString::concat(file, fxnative::decode(std::string("_").append(std::to_string(fxgetpid()))));
  if (!createExclusively(temporary)) return false;
  if (!writeTextFile(temporary)) {
    fxremove(temporary);
    return false;
  }
  // rename(2) replaces a file whole and refuses a directory; nothing is removed beforehand.
  if (fxrename(temporary, file) != 0) {
    fxremove(temporary);
    fxwarn("Unable to save registry.\n");
    return false;
  }
  setModified(false);
  return true;
}
