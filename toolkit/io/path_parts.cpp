#include "toolkit/io/path_parts.h"

#include <string>
#include <vector>

#include "toolkit/io/environment.h"
#include "toolkit/io/file_queries.h"
#include "toolkit/text/unicode_string.h"
#include "toolkit/text/wildcard.h"

namespace {

// Where the file part starts: after the last "/".
int32_t fileStart(const FXUnicodeString& path) { return path.lastIndexOfChar(u'/') + 1; }

// The index of the extension's "." in the path, or -1; a "." that opens the file part is none.
int32_t extensionDot(const FXUnicodeString& path) {
  const int32_t start = fileStart(path);
  const int32_t dot = path.lastIndexOfChar(u'.');
  return dot > start ? dot : -1;
}

std::vector<FXUnicodeString> segmentsOf(const FXUnicodeString& path) {
  std::vector<FXUnicodeString> segments;
  const int32_t length = path.length();
  for (int32_t at = 0; at < length;) {
    int32_t end = path.indexOfCharFrom(u'/', at);
    if (end < 0) end = length;
    if (end > at) segments.push_back(path.mid(at, end - at));
    at = end + 1;
  }
  return segments;
}

bool isShellSpecial(char16_t unit) {
  static constexpr char16_t kSpecial[] = u"\t\n !\"$&()*;<>?[]^`|";
  for (const char16_t* special = kSpecial; *special; ++special)
    if (*special == unit) return true;
  return false;
}

bool needsQuotes(const FXUnicodeString& path) {
  const char16_t first = path.unitAt(0);
  if (first == u'#' || first == u'~') return true;
  for (int32_t i = 0; i < path.length(); ++i)
    if (isShellSpecial(path.unitAt(i))) return true;
  return false;
}

bool isBlank(char16_t unit) { return unit == u' ' || unit == u'\t' || unit == u'\n' || unit == u'\r'; }

}  // namespace

FXUnicodeString fxpathdirpart(const FXUnicodeString& path) {
  const int32_t slash = path.lastIndexOfChar(u'/');
  if (slash < 0) return FXUnicodeString();
  return path.left(slash == 0 ? 1 : slash);
}

FXUnicodeString fxpathfilepart(const FXUnicodeString& path) {
  const int32_t start = fileStart(path);
  return path.mid(start, path.length() - start);
}

FXUnicodeString fxpathstem(const FXUnicodeString& path) {
  const int32_t start = fileStart(path);
  const int32_t dot = extensionDot(path);
  return path.mid(start, (dot < 0 ? path.length() : dot) - start);
}

FXUnicodeString fxpathextpart(const FXUnicodeString& path) {
  const int32_t dot = extensionDot(path);
  if (dot < 0) return FXUnicodeString();
  return path.mid(dot + 1, path.length() - dot - 1);
}

FXUnicodeString fxpathnoext(const FXUnicodeString& path) {
  const int32_t dot = extensionDot(path);
  return dot < 0 ? path : path.left(dot);
}

FXUnicodeString fxpathdrivepart(const FXUnicodeString&) { return FXUnicodeString(); }

FXUnicodeString fxpathrelativeto(const FXUnicodeString& base, const FXUnicodeString& path) {
  const std::vector<FXUnicodeString> from = segmentsOf(base);
  const std::vector<FXUnicodeString> to = segmentsOf(path);
  size_t common = 0;
  while (common < from.size() && common < to.size() && from[common] == to[common]) ++common;
  FXUnicodeString result;
  for (size_t i = common; i < from.size(); ++i) {
    if (!result.empty()) result.appendChar(u'/');
    result.appendUtf16(u"..");
  }
  for (size_t i = common; i < to.size(); ++i) {
    if (!result.empty()) result.appendChar(u'/');
    result.append(to[i]);
  }
  if (result.empty()) result.appendChar(u'.');
  return result;
}

FXUnicodeString fxpathrelative(const FXUnicodeString& path) {
  return fxpathrelativeto(fxcurrentdir(), path);
}

FXUnicodeString fxpathparent(const FXUnicodeString& path) {
  int32_t end = path.length();
  if (end > 1 && path.unitAt(end - 1) == u'/') --end;
  const int32_t slash = path.lastIndexOfCharBefore(u'/', end);
  if (slash < 0) return FXUnicodeString();
  return path.left(slash == 0 ? 1 : slash);
}

bool fxpathisabsolute(const FXUnicodeString& path) { return path.unitAt(0) == u'/'; }

bool fxpathisroot(const FXUnicodeString& path) { return path.compareUtf16(u"/") == 0; }

FXUnicodeString fxpathquote(const FXUnicodeString& path, bool force) {
  FXUnicodeString result;
  if (force || needsQuotes(path)) {
    // Nothing is special between apostrophes; an apostrophe closes, is escaped, and reopens.
    result.appendChar(u'\'');
    for (int32_t i = 0; i < path.length(); ++i) {
      const char16_t unit = path.unitAt(i);
      if (unit == u'\'')
        result.appendUtf16(u"'\\''");
      else
        result.appendChar(unit);
    }
    result.appendChar(u'\'');
    return result;
  }
  for (int32_t i = 0; i < path.length(); ++i) {
    const char16_t unit = path.unitAt(i);
    if (unit == u'\'' || unit == u'\\') result.appendChar(u'\\');
    result.appendChar(unit);
  }
  return result;
}

FXUnicodeString fxpathunquote(const FXUnicodeString& text) {
  const int32_t length = text.length();
  int32_t at = 0;
  while (at < length && isBlank(text.unitAt(at))) ++at;
  FXUnicodeString result;
  while (at < length && !isBlank(text.unitAt(at))) {
    const char16_t unit = text.unitAt(at++);
    if (unit == u'\'') {
      while (at < length && text.unitAt(at) != u'\'') result.appendChar(text.unitAt(at++));
      ++at;  // the closing apostrophe
    } else if (unit == u'\\' && at < length) {
      result.appendChar(text.unitAt(at++));
    } else {
      result.appendChar(unit);
    }
  }
  return result;
}

bool fxpathmatch(const FXUnicodeString& patterns, const FXUnicodeString& file, uint32_t flags) {
  return fxwildmatchlist(patterns, file, flags);
}

FXUnicodeString fxpathuniquename(const FXUnicodeString& path) {
  if (!fxfileexists(path)) return path;
  const FXUnicodeString stem = fxpathnoext(path);
  const FXUnicodeString extension = fxpathextpart(path);
  for (int number = 0; number <= 999; ++number) {
    FXUnicodeString candidate = stem;
    candidate.append(FXUnicodeString::fromCodepage(std::to_string(number).c_str(), ""));
    if (!extension.empty()) candidate.appendChar(u'.').append(extension);
    if (!fxfileexists(candidate)) return candidate;
  }
  return FXUnicodeString();
}
