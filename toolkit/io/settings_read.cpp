// The reader of the settings text format. Each byte stands for the unit of the same value
// (Latin-1); character classes are the C library's in the process's locale.

#include <cctype>
#include <string>

#include "toolkit/core/diagnostics.h"
#include "toolkit/io/file_native.h"
#include "toolkit/io/settings.h"
#include "toolkit/io/settings_escapes.h"

namespace {

constexpr int32_t kSettingsLineChunk = 2000;
constexpr int32_t kSettingsMostSectionUnits = 200;
constexpr int32_t kSettingsMostKeyUnits = 199;

bool isLineEnd(char byte) { return byte == '\0' || byte == '\n'; }

bool isSectionUnit(unsigned char byte) {
  return std::isalnum(byte) || byte == '_' || byte == '-' || byte == '.' || byte == ' ';
}

bool isKeyUnit(unsigned char byte) {
  return isSectionUnit(byte) || byte == '/' || byte == '\\' || byte == ':';
}

// A hexadecimal digit's value as the escapes count it: code - 48 up to '9', the upper-case
// letter's code - 55 above (so that "A" to "F" and "a" to "f" give 10 to 15).
int escapeDigit(unsigned char byte) { return byte <= '9' ? byte - 48 : std::toupper(byte) - 55; }

bool isHexDigit(unsigned char byte) {
  return (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'F') ||
         (byte >= 'a' && byte <= 'f');
}

FXUnicodeString latin1(const std::string& bytes) {
  FXUnicodeString text;
  char16_t* units = text.getBuffer(int32_t(bytes.size()));
  for (size_t i = 0; i < bytes.size(); ++i)
    units[i] = char16_t(static_cast<unsigned char>(bytes[i]));
  text.releaseBuffer(int32_t(bytes.size()));
  return text;
}

// A piece that filled the buffer without its line feed continues on the next read.
bool filledTheBuffer(const char* piece) {
  const size_t length = std::char_traits<char>::length(piece);
  return length == size_t(kSettingsLineChunk - 1) && piece[length - 1] != '\n';
}

class LineWarner {
 public:
  LineWarner(const FXUnicodeString& file, int32_t line) : file(file), line(line) {}
  void operator()(const char* format) const {
    fxwarn(format, fxnative::encode(file).c_str(), line);
  }

 private:
  const FXUnicodeString& file;
  int32_t line;
};

const FXSettingsEscape* escapeOf(unsigned char letter) {
  for (const FXSettingsEscape& escape : kSettingsEscapes)
    if (escape.letter == char(letter)) return &escape;
  return nullptr;
}

// The quoted value from just after its opening quote; false when the line ends inside it.
bool readQuotedValue(const char* at, std::u16string& value) {
  for (;;) {
    const unsigned char byte = static_cast<unsigned char>(*at);
    if (isLineEnd(char(byte))) return false;
    ++at;
    if (byte == '"') return true;
    if (byte != '\\') {
      value.push_back(byte);
      continue;
    }
    const unsigned char escaped = static_cast<unsigned char>(*at);
    if (isLineEnd(char(escaped))) return false;
    ++at;
    if (const FXSettingsEscape* known = escapeOf(escaped)) {
      value.push_back(known->unit);
      continue;
    }
    switch (escaped) {
      case 'x': {
        if (isLineEnd(at[0]) || isLineEnd(at[1])) return false;
        value.push_back(char16_t(escapeDigit(static_cast<unsigned char>(at[0])) * 16 +
                                 escapeDigit(static_cast<unsigned char>(at[1]))));
        at += 2;
        break;
      }
      case 'u': {
        // Four hexadecimal digits; otherwise the "u" itself, as a backslash before any other
        // character has always meant.
        int32_t unit = 0, digits = 0;
        while (digits < 4 && isHexDigit(static_cast<unsigned char>(at[digits]))) {
          unit = unit * 16 + escapeDigit(static_cast<unsigned char>(at[digits]));
          ++digits;
        }
        if (digits < 4) {
          value.push_back(u'u');
          break;
        }
        value.push_back(char16_t(unit));
        at += 4;
        break;
      }
      default:
        value.push_back(escaped);
        break;
    }
  }
}

}  // namespace

bool FXSettings::readTextFile(const FXUnicodeString& file, bool mark) {
  void* handle = nullptr;
  openForReading(handle, file);
  if (handle == nullptr) return false;
  char chunk[kSettingsLineChunk];
  std::string line;
  FXStringDict* current = nullptr;
  const auto readPiece = [&] {
    if (!readLine(chunk, kSettingsLineChunk, handle)) return false;
    chunk[kSettingsLineChunk - 1] = '\0';
    return true;
  };
  for (int32_t lineNumber = 1; readPiece(); ++lineNumber) {
    line.assign(chunk);
    while (filledTheBuffer(chunk) && readPiece()) line.append(chunk);
    parseLine(line.c_str(), lineNumber, file, mark, current);
  }
  closeFile(handle, true);
  return true;
}

void FXSettings::parseLine(const char* at, int32_t lineNumber, const FXUnicodeString& file,
                           bool mark, FXStringDict*& current) {
  const LineWarner warn(file, lineNumber);
  while (*at != '\0' && std::isspace(static_cast<unsigned char>(*at))) ++at;
  if (*at == '\0' || *at == '#' || *at == ';') return;

  if (*at == '[') {
    std::string name;
    for (++at; *at != ']' && !isLineEnd(*at); ++at) {
      if (!isSectionUnit(static_cast<unsigned char>(*at)))
        return warn("%s:%d: illegal section name.\n");
      if (int32_t(name.size()) == kSettingsMostSectionUnits)
        return warn("%s:%d: section name to long.\n");
      name.push_back(*at);
    }
    // An empty name is no section: the dictionary takes no empty key.
    if (name.empty()) return warn("%s:%d: illegal section name.\n");
    current = makeSection(latin1(name));
    return;
  }

  if (current == nullptr) return warn("%s:%d: settings entry should follow a section.\n");

  std::string key;
  for (; *at != '=' && !isLineEnd(*at); ++at) {
    if (!isKeyUnit(static_cast<unsigned char>(*at))) return warn("%s:%d: illegal key name.\n");
    if (int32_t(key.size()) == kSettingsMostKeyUnits) return warn("%s:%d: key name to long.\n");
    key.push_back(*at);
  }
  while (!key.empty() && key.back() == ' ') key.pop_back();
  if (*at != '=') return warn("%s:%d: expected FX_C('=') to follow key.\n");
  if (key.empty()) return warn("%s:%d: illegal key name.\n");

  for (++at; *at != '\0' && std::isspace(static_cast<unsigned char>(*at)); ++at) {
  }
  std::u16string value;
  if (*at == '"') {
    if (!readQuotedValue(at + 1, value)) return warn("%s:%d: error parsing value.\n");
  } else {
    for (; *at != '\0' && !std::isspace(static_cast<unsigned char>(*at)) &&
           std::isprint(static_cast<unsigned char>(*at));
         ++at) {
      value.push_back(static_cast<unsigned char>(*at));
    }
  }
  current->replace(latin1(key), value.c_str(), mark);
}
