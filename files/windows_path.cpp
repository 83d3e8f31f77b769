#include "files/windows_path.h"

#include <cstddef>
#include <utility>

namespace {

constexpr size_t kMaxComponent = 255;

bool IsSeparator(char16_t c) { return c == u'\\' || c == u'/'; }

bool IsAsciiLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }

char16_t AsciiUpper(char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - u'a' + u'A') : c; }

bool IsControl(char16_t c) { return c >= 1 && c <= 31; }

// Characters that no component may hold; the separators never reach a component.
bool IsForbiddenInComponent(char16_t c) {
  return IsControl(c) || std::u16string_view(u"\"*:<>?|").find(c) != std::u16string_view::npos;
}

// Letter, ':' and then a separator or the end.
bool IsDriveAt(std::u16string_view text) {
  return text.size() >= 2 && IsAsciiLetter(text[0]) && text[1] == u':' &&
         (text.size() == 2 || IsSeparator(text[2]));
}

bool EqualsIgnoringAsciiCase(std::u16string_view text, std::u16string_view upper) {
  if (text.size() != upper.size()) return false;
  for (size_t i = 0; i < text.size(); ++i)
    if (AsciiUpper(text[i]) != upper[i]) return false;
  return true;
}

// AUX, CON, NUL, PRN, COM1-9 and LPT1-9, alone, followed only by spaces, or by spaces and a '.'.
bool IsReservedDeviceName(std::u16string_view component) {
  size_t stem = 0;
  if (component.size() >= 3) {
    std::u16string_view head = component.substr(0, 3);
    for (std::u16string_view device : {u"AUX", u"CON", u"NUL", u"PRN"})
      if (EqualsIgnoringAsciiCase(head, device)) stem = 3;
    bool numbered = EqualsIgnoringAsciiCase(head, u"COM") || EqualsIgnoringAsciiCase(head, u"LPT");
    if (numbered && component.size() >= 4 && component[3] >= u'1' && component[3] <= u'9') stem = 4;
  }
  if (stem == 0) return false;
  size_t rest = stem;
  while (rest < component.size() && component[rest] == u' ') ++rest;
  return rest == component.size() || component[rest] == u'.';
}

// Cuts R after the '\' that precedes its last component; fewer than 3 characters left empties it.
void DropLastComponent(std::u16string& result) {
  if (result.size() < 2) {
    result.clear();
    return;
  }
  size_t cut = result.rfind(u'\\', result.size() - 2);
  if (cut == std::u16string::npos || cut + 1 < 3) {
    result.clear();
    return;
  }
  result.resize(cut + 1);
}

bool AppendComponent(std::u16string& result, std::u16string_view component) {
  if (result.empty()) return false;
  size_t end = component.find_last_not_of(u" .");
  if (end == std::u16string_view::npos) return false;
  component = component.substr(0, end + 1);
  if (component.size() > kMaxComponent || IsReservedDeviceName(component)) return false;
  result.append(component);
  result.push_back(u'\\');
  return true;
}

bool ParseComponents(std::u16string& result, std::u16string_view rest) {
  size_t at = 0;
  while (at < rest.size()) {
    if (IsSeparator(rest[at])) {
      ++at;
      continue;
    }
    size_t end = at;
    while (end < rest.size() && !IsSeparator(rest[end])) ++end;
    std::u16string_view component = rest.substr(at, end - at);
    at = end;
    for (char16_t c : component)
      if (IsForbiddenInComponent(c)) return false;
    if (component == u".") continue;
    if (component == u"..") {
      DropLastComponent(result);
      continue;
    }
    if (!AppendComponent(result, component)) return false;
  }
  return true;
}

// The start of the result for a name that begins with one separator: the root of the base's
// drive (letter, ':', '\') or share (up to its fourth '\').
bool RootOfBase(std::u16string_view base, std::u16string& result) {
  if (base.size() < 3) return false;
  if (base[0] != u'\\') {
    result = base.substr(0, 3);
    return true;
  }
  size_t seen = 0;
  for (size_t i = 0; i < base.size(); ++i) {
    if (base[i] == u'\\' && ++seen == 4) {
      result = base.substr(0, i + 1);
      return true;
    }
  }
  return false;
}

bool Normalise(std::u16string_view base, std::u16string& result, std::u16string_view name);

// A name that begins with two separators: UNC, "\\?\UNC\" or another "\\?\" form.
bool NormaliseDoubleSeparator(std::u16string_view base, std::u16string& result,
                              std::u16string_view name) {
  bool long_form = name.size() >= 4 && name[2] == u'?' && IsSeparator(name[3]);
  if (!long_form) {
    result = u"\\\\";
    return ParseComponents(result, name.substr(2));
  }
  std::u16string_view after = name.substr(4);
  if (after.size() >= 4 && EqualsIgnoringAsciiCase(after.substr(0, 3), u"UNC") &&
      IsSeparator(after[3])) {
    result = u"\\\\";
    return ParseComponents(result, after.substr(4));
  }
  // "\\?\C:\..." names the same drive path as "C:\...".
  if (IsDriveAt(after)) return Normalise(base, result, after);
  result = u"\\\\?\\";
  return ParseComponents(result, after);
}

bool Normalise(std::u16string_view base, std::u16string& result, std::u16string_view name) {
  if (name.empty()) return false;
  if (name.size() >= 2 && IsSeparator(name[0]) && IsSeparator(name[1]))
    return NormaliseDoubleSeparator(base, result, name);
  if (IsSeparator(name[0]))
    return RootOfBase(base, result) && ParseComponents(result, name.substr(1));
  if (name.size() >= 2 && IsAsciiLetter(name[0]) && name[1] == u':') {
    char16_t letter = AsciiUpper(name[0]);
    bool rooted = name.size() > 2 && IsSeparator(name[2]);
    if (rooted || base.empty() || base[0] != letter)
      result = std::u16string{letter, u':', u'\\'};
    else
      result = base;
    return ParseComponents(result, name.substr(2));
  }
  result = base;
  return ParseComponents(result, name);
}

}  // namespace

bool NormaliseWindowsPath(std::u16string_view base, std::u16string& out, const char16_t* name) {
  if (!name) return false;
  std::u16string result;
  if (!Normalise(base, result, name)) return false;
  if (result == u"\\\\" || result == u"\\\\?\\") return false;
  out = std::move(result);
  return true;
}

bool IsValidFileName(const char16_t* name, bool drive) {
  if (!name) return false;
  std::u16string_view text(name);
  if (drive) return text.size() == 2 && IsDriveAt(text);
  bool meaningful = false;
  for (char16_t c : text) {
    if (IsControl(c) || std::u16string_view(u"\"*/:<>?\\|").find(c) != std::u16string_view::npos)
      return false;
    if (c != u' ' && c != u'.') meaningful = true;
  }
  return meaningful;
}
