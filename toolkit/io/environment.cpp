#include "toolkit/io/environment.h"

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "toolkit/core/diagnostics.h"
#include "toolkit/io/file_native.h"

namespace {

// Runs a reentrant database lookup with a buffer that grows until the entry fits; gives the
// chosen field of the entry found.
template <typename Entry, typename Lookup, typename Field>
std::optional<std::string> lookupField(Lookup lookup, Field field) {
  Entry entry{};
  std::vector<char> buffer(1024);
  for (;;) {
    Entry* found = nullptr;
    const int error = lookup(&entry, buffer.data(), buffer.size(), &found);
    if (error == ERANGE && buffer.size() < (size_t(1) << 24)) {
      buffer.resize(buffer.size() * 2);
      continue;
    }
    if (error != 0 || !found) return std::nullopt;
    const char* text = field(*found);
    return std::string(text ? text : "");
  }
}

std::optional<std::string> homeOfName(const std::string& name) {
  return lookupField<passwd>(
      [&](passwd* entry, char* buffer, size_t size, passwd** found) {
        return ::getpwnam_r(name.c_str(), entry, buffer, size, found);
      },
      [](const passwd& entry) { return entry.pw_dir; });
}

std::optional<std::string> homeOfUid(uid_t user) {
  return lookupField<passwd>(
      [&](passwd* entry, char* buffer, size_t size, passwd** found) {
        return ::getpwuid_r(user, entry, buffer, size, found);
      },
      [](const passwd& entry) { return entry.pw_dir; });
}

std::optional<std::string> rawVariable(const char* name) {
  const char* value = std::getenv(name);
  if (!value) return std::nullopt;
  return std::string(value);
}

std::optional<std::string> currentUserHome() {
  if (auto home = rawVariable("HOME")) return home;
  std::optional<std::string> user = rawVariable("USER");
  if (!user) user = rawVariable("LOGNAME");
  if (user)
    if (auto home = homeOfName(*user)) return home;
  return homeOfUid(::getuid());
}

}  // namespace

std::optional<FXUnicodeString> fxgetenv(const FXUnicodeString& name) {
  if (name.empty()) return std::nullopt;
  const std::string native = fxnative::encode(name);
  if (native.empty()) return std::nullopt;
  std::optional<std::string> value = rawVariable(native.c_str());
  if (!value) return std::nullopt;
  return fxnative::decode(*value);
}

FXUnicodeString fxgetenvstring(const FXUnicodeString& name) {
  return fxgetenv(name).value_or(FXUnicodeString());
}

FXUnicodeString fxsearchpath() { return fxgetenvstring(FXUnicodeString::fromUtf16(u"PATH")); }

FXUnicodeString fxhomedirof(const FXUnicodeString& user) {
  const std::optional<std::string> home =
      user.empty() ? currentUserHome() : homeOfName(fxnative::encode(user));
  if (!home) return FXUnicodeString::fromUtf16(u"/");
  return fxnative::decode(*home);
}

FXUnicodeString fxhomedir() { return fxhomedirof(FXUnicodeString()); }

FXUnicodeString fxgethome() {
  static const FXUnicodeString home = fxgetenvstring(FXUnicodeString::fromUtf16(u"HOME"));
  return home;
}

FXUnicodeString fxusername(uid_t user) {
  const std::optional<std::string> name = lookupField<passwd>(
      [&](passwd* entry, char* buffer, size_t size, passwd** found) {
        return ::getpwuid_r(user, entry, buffer, size, found);
      },
      [](const passwd& entry) { return entry.pw_name; });
  return fxnative::decode(name.value_or(std::to_string(int(user))));
}

FXUnicodeString fxgroupname(gid_t group) {
  const std::optional<std::string> name = lookupField<struct group>(
      [&](struct group* entry, char* buffer, size_t size, struct group** found) {
        return ::getgrgid_r(group, entry, buffer, size, found);
      },
      [](const struct group& entry) { return entry.gr_name; });
  return fxnative::decode(name.value_or(std::to_string(int(group))));
}

FXUnicodeString fxcurrentdir() {
  char* bytes = ::getcwd(nullptr, 0);  // sized by the C library, however deep the directory
  if (!bytes) return FXUnicodeString();
  FXUnicodeString result = fxnative::decode(std::string(bytes));
  std::free(bytes);
  return result;
}

FXUnicodeString fxgetcurrentdir() {
  FXUnicodeString directory = fxcurrentdir();
  if (directory.empty()) fxfatal("fxgetcurrentdir: failed.\n");
  return directory;
}

bool fxchangedir(const FXUnicodeString& path) {
  return ::chdir(fxnative::encode(path).c_str()) == 0;
}

FXUnicodeString fxcurrentdrive() { return FXUnicodeString(); }

bool fxchangedrive(const FXUnicodeString&) { return true; }

int fxgetpid() { return int(::getpid()); }
