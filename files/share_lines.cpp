#include "files/share_lines.h"

#include <cstdlib>
#include <vector>

#include "files/ipv4_text.h"
#include "files/name_converter.h"

namespace {

// The line cut at its first count blanks; the last piece is the rest of the line. False when it
// has fewer blanks.
bool SplitFields(std::string_view line, size_t count, std::vector<std::string_view>& fields) {
  fields.clear();
  for (size_t i = 0; i < count; ++i) {
    const size_t blank = line.find(' ');
    if (blank == std::string_view::npos) return false;
    fields.push_back(line.substr(0, blank));
    line.remove_prefix(blank + 1);
  }
  fields.push_back(line);
  return true;
}

bool DecodeField(std::string_view field, std::string& raw, Processor::String& decoded) {
  raw = UnescapeShareName(field);
  return DecodeDiskName(decoded, raw.data(), int32_t(raw.size()));
}

bool DecodeName(std::string_view field, ShareProgramName& out) {
  return DecodeField(field, out.raw, out.name) && IsSafeShareProgramName(out.name);
}

bool DecodeComment(std::string_view field, Processor::String& out) {
  std::string raw;
  return DecodeField(field, raw, out);
}

}  // namespace

std::string UnescapeShareName(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 3 < text.size() && text[i + 1] == 'x') {
      const char digits[3] = {text[i + 2], text[i + 3], '\0'};
      char* end = nullptr;
      const long value = std::strtol(digits, &end, 16);
      if (end == digits + 2) {
        out.push_back(char(value));
        i += 3;
        continue;
      }
    }
    out.push_back(text[i]);
  }
  return out;
}

bool IsSafeShareProgramName(const Processor::String& name) {
  if (name.startsWith(u"-")) return false;
  for (int32_t i = 0; i < name.length(); ++i) {
    const char16_t unit = name.charAt(i);
    if (unit < 0x20 || (unit >= 0x7F && unit < 0xA0) || unit == u'/' || unit == u'\\') return false;
  }
  return true;
}

bool ParseNodeLine(std::string_view line, NodeLine& out) {
  std::vector<std::string_view> fields;
  // The third blank must be the second-to-last character: a one-character flag, no fourth blank.
  if (!SplitFields(line, 3, fields) || fields[3].size() != 1 || fields[3][0] == ' ') return false;
  if (!IsDottedIpv4(fields[0])) return false;
  if (!DecodeName(fields[1], out.host) || !DecodeName(fields[2], out.workgroup)) return false;
  out.address = std::string(fields[0]);
  out.flag = fields[3][0];
  return true;
}

bool ParseHostLine(std::string_view line, HostLine& out) {
  std::vector<std::string_view> fields;
  return SplitFields(line, 2, fields) && DecodeName(fields[0], out.host) &&
         DecodeName(fields[1], out.workgroup) && DecodeComment(fields[2], out.comment);
}

bool ParseShareLine(std::string_view line, ShareLine& out) {
  std::vector<std::string_view> fields;
  return SplitFields(line, 1, fields) && DecodeName(fields[0], out.share) &&
         DecodeComment(fields[1], out.comment);
}
