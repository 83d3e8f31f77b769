#include "toolkit/io/path_legacy.h"

#include <unicode/uchar.h>

#include "toolkit/io/environment.h"
#include "toolkit/io/file_queries.h"
#include "toolkit/io/path_names.h"
#include "toolkit/io/path_parts.h"
#include "toolkit/text/unicode_string.h"

namespace {

bool hasDrivePrefix(const FXUnicodeString& path) {
  const char16_t letter = path.unitAt(0);
  return letter < 0x80 && u_isalpha(letter) && path.unitAt(1) == u':';
}

FXUnicodeString withoutDrive(const FXUnicodeString& path) {
  return hasDrivePrefix(path) ? path.mid(2, path.length() - 2) : path;
}

}  // namespace

FXUnicodeString fxexpandtilde(const FXUnicodeString& path) {
  if (path.unitAt(0) != u'~') return path;
  if (path.length() != 1 && path.unitAt(1) != u'/') return path;
  FXUnicodeString result = fxgethome();
  return result.append(path.mid(1, path.length() - 1));
}

FXUnicodeString fxjoinpath(const FXUnicodeString& directory, const FXUnicodeString& name) {
  FXUnicodeString result = fxexpandtilde(directory);
  if (result.unitAt(result.length() - 1) != u'/') result.appendChar(u'/');
  return result.append(name);
}

FXUnicodeString fxdirectoryof(const FXUnicodeString& path) {
  if (fxisdirectory(path)) return path;
  const int32_t slash = path.lastIndexOfChar(u'/');
  if (slash >= 0) return path.left(slash + 1);
  return fxcurrentdir();
}

FXUnicodeString fxfilenameof(const FXUnicodeString& path) {
  return fxpathfilepart(withoutDrive(path));
}

FXUnicodeString fxtitleof(const FXUnicodeString& path) { return fxpathstem(withoutDrive(path)); }

FXUnicodeString fxextensionof(const FXUnicodeString& path) {
  return fxpathextpart(withoutDrive(path));
}

FXUnicodeString fxsimplifypath(const FXUnicodeString& path) { return fxpathsimplify(path); }

FXUnicodeString fxuplevel(const FXUnicodeString& path) {
  if (fxistopdir(path)) return path;
  return fxpathparent(path);
}

bool fxistopdir(const FXUnicodeString& path) {
  if (fxpathisroot(path)) return true;
  return path.length() == 3 && hasDrivePrefix(path) && path.unitAt(2) == u'/';
}

FXUnicodeString fxabsolutepath(const FXUnicodeString& base, const FXUnicodeString& path) {
  return fxpathabsoluteto(base, path);
}

FXUnicodeString fxsearchfile(const FXUnicodeString& directories, const FXUnicodeString& file) {
  return fxpathsearch(directories, file);
}

int32_t fxendsmatch(const FXUnicodeString& text, const FXUnicodeString& ending) {
  return text.right(ending.length()).compare(ending);
}
