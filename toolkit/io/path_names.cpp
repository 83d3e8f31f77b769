#include "toolkit/io/path_names.h"

#include <unicode/uchar.h>

#include <string>

#include "toolkit/io/environment.h"
#include "toolkit/io/file_queries.h"
#include "toolkit/text/unicode_string.h"

// The scans read past the end on purpose: unitAt gives 0xFFFF there, which is neither "/", "."
// nor a name character. Loops that could stall on a U+FFFF inside a path also check the length.

namespace {

constexpr char16_t kEnd = 0xFFFF;

bool isNameUnit(char16_t unit) {
  return unit != kEnd && (u_isalpha(unit) || u_isdigit(unit) || unit == u'_');
}

// Appends the value of the variable whose "$" is at `dollar`; gives the position after it.
int32_t expandVariable(const FXUnicodeString& path, int32_t dollar, FXUnicodeString& result) {
  const char16_t opener = path.unitAt(dollar + 1);
  int32_t end = (opener == u'{' || opener == u'(') ? dollar + 2 : dollar + 1;
  const int32_t start = end;
  while (isNameUnit(path.unitAt(end))) ++end;
  const FXUnicodeString name = path.mid(start, end - start);
  // Either closer is taken after either opener, or after none.
  const char16_t closer = path.unitAt(end);
  if (closer == u'}' || closer == u')') ++end;
  if (!name.empty()) result.append(fxgetenvstring(name));
  return end;
}

bool isDotDotSlash(const FXUnicodeString& path, int32_t at) {
  return path.unitAt(at) == u'.' && path.unitAt(at + 1) == u'.' && path.unitAt(at + 2) == u'/';
}

// The prefix that simplifying keeps: the root "/", or a leading run of "../" (and a final "..").
int32_t keptPrefix(const FXUnicodeString& path) {
  if (path.unitAt(0) == u'/') return 1;
  int32_t prefix = 0;
  while (isDotDotSlash(path, prefix)) prefix += 3;
  if (prefix + 2 == path.length() && path.unitAt(prefix) == u'.' && path.unitAt(prefix + 1) == u'.')
    prefix += 2;
  return prefix;
}

// The end of the run that starts at `start` and stops at `stop` or the end.
int32_t runEnd(const FXUnicodeString& text, int32_t start, char16_t stop) {
  const int32_t length = text.length();
  while (start < length && text.unitAt(start) != stop) ++start;
  return start;
}

int32_t segmentEnd(const FXUnicodeString& path, int32_t start) { return runEnd(path, start, u'/'); }

int32_t skipSlashes(const FXUnicodeString& path, int32_t at) {
  while (path.unitAt(at) == u'/') ++at;
  return at;
}

// The directory or file joined to an absolute base.
FXUnicodeString underDirectory(const FXUnicodeString& directory, const FXUnicodeString& expanded) {
  FXUnicodeString joined = directory;
  joined.appendChar(u'/');
  joined.append(expanded);
  return fxpathsimplify(joined);
}

}  // namespace

FXUnicodeString fxpathexpand(const FXUnicodeString& path) {
  FXUnicodeString result;
  int32_t at = 0;
  if (path.unitAt(0) == u'~') {
    const int32_t nameEnd = segmentEnd(path, 1);
    result = fxhomedirof(path.mid(1, nameEnd - 1));
    at = nameEnd;
  }
  const int32_t length = path.length();
  while (at < length) {
    const char16_t unit = path.unitAt(at);
    if (unit == u'$') {
      at = expandVariable(path, at, result);
    } else {
      result.appendChar(unit);
      ++at;
    }
  }
  return result;
}

FXUnicodeString fxpathsimplify(const FXUnicodeString& path) {
  if (path.empty()) return FXUnicodeString();
  const int32_t prefix = keptPrefix(path);
  const int32_t length = path.length();
  std::u16string out(path.array(), size_t(prefix));
  // Repeated "/" after the kept prefix collapse like any other run of them.
  for (int32_t read = skipSlashes(path, prefix); read < length;) {
    const int32_t end = segmentEnd(path, read);
    const int32_t size = end - read;
    const bool dot = size == 1 && path.unitAt(read) == u'.';
    const bool dotDot = size == 2 && path.unitAt(read) == u'.' && path.unitAt(read + 1) == u'.';
    if (dotDot) {
      // Drop the last written segment with its "/"; nothing to drop at the prefix.
      if (out.size() > size_t(prefix)) {
        out.pop_back();
        while (out.size() > size_t(prefix) && out.back() != u'/') out.pop_back();
      }
    } else if (!dot) {
      for (int32_t i = read; i < end; ++i) out.push_back(path.unitAt(i));
      if (end < length) out.push_back(u'/');
    }
    read = skipSlashes(path, end);
  }
  return FXUnicodeString::fromUtf16N(out.data(), int32_t(out.size()));
}

FXUnicodeString fxpathabsolute(const FXUnicodeString& path) {
  if (path.empty()) return FXUnicodeString();
  const FXUnicodeString expanded = fxpathexpand(path);
  if (expanded.unitAt(0) == u'/') return fxpathsimplify(expanded);
  return underDirectory(fxcurrentdir(), expanded);
}

FXUnicodeString fxpathabsoluteto(const FXUnicodeString& base, const FXUnicodeString& path) {
  if (path.empty()) return FXUnicodeString();
  const FXUnicodeString expanded = fxpathexpand(path);
  if (expanded.unitAt(0) == u'/') return fxpathsimplify(expanded);
  return underDirectory(fxpathabsolute(base), expanded);
}

FXUnicodeString fxpathsearch(const FXUnicodeString& directories, const FXUnicodeString& file) {
  const FXUnicodeString wanted = fxpathsimplify(fxpathexpand(file));
  if (wanted.unitAt(0) == u'/') return fxfileexists(wanted) ? wanted : FXUnicodeString();
  int32_t at = 0;
  for (;;) {
    while (directories.unitAt(at) == u':') ++at;
    if (at >= directories.length()) return FXUnicodeString();
    const int32_t end = runEnd(directories, at, u':');
    const FXUnicodeString candidate =
        fxpathabsoluteto(directories.mid(at, end - at), wanted);
    if (fxfileexists(candidate)) return candidate;
    at = end;
  }
}
