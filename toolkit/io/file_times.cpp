#include "toolkit/io/file_times.h"

#include <sys/stat.h>

#include <ctime>
#include <cwchar>
#include <string>

#include "toolkit/io/file_queries.h"
#include "toolkit/text/unicode_string.h"

namespace {

struct FileTimes {
  int64_t modified = 0, accessed = 0, changed = 0;
};

FileTimes timesOf(const FXUnicodeString& path) {
  struct stat status;
  if (!fxfilestat(path, status)) return {};
  return {int64_t(status.st_mtime), int64_t(status.st_atime), int64_t(status.st_ctime)};
}

}  // namespace

int64_t fxfilemtime(const FXUnicodeString& path) { return timesOf(path).modified; }
int64_t fxfileatime(const FXUnicodeString& path) { return timesOf(path).accessed; }
int64_t fxfilectime(const FXUnicodeString& path) { return timesOf(path).changed; }

int64_t fxfiletouched(const FXUnicodeString& path) {
  const FileTimes times = timesOf(path);
  return times.modified > times.changed ? times.modified : times.changed;
}

int64_t fxnow() { return int64_t(std::time(nullptr)); }

FXUnicodeString fxformattime(int64_t time, const FXUnicodeString& format) {
  std::wstring wideFormat;
  for (int32_t i = 0; i < format.length(); ++i) wideFormat.push_back(wchar_t(format.unitAt(i)));
  const std::time_t seconds = std::time_t(time);
  std::tm local{};
  if (!localtime_r(&seconds, &local)) return FXUnicodeString();
  wchar_t text[1024];
  const size_t count = std::wcsftime(text, 1024, wideFormat.c_str(), &local);
  if (count == 0) return FXUnicodeString();
  return FXUnicodeString::fromWide(text);
}

FXUnicodeString fxformattimedefault(int64_t time) {
  return fxformattime(time, FXUnicodeString::fromUtf16(u"%m/%d/%Y %H:%M:%S"));
}
