#include "fsdrivers/fat/fat_short_name.h"

#include <unicode/unistr.h>

#include <algorithm>
#include <cstring>

#include "files/file_error.h"
#include "files/name_converter.h"
#include "fsdrivers/fat/fat_entry.h"

namespace {

constexpr uint8_t kBlank = ' ';
constexpr uint32_t kNameLength = 8;

icu::UnicodeString Upper(const std::u16string& name) {
  icu::UnicodeString text(name.data(), int32_t(name.size()));
  UpcaseName(text);
  return text;
}

// Bytes of the code page that stay in a short name as they are.
bool IsPlainByte(uint8_t byte) {
  if (byte >= 0x7D) return true;
  if ((byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z'))
    return true;
  return std::strchr("!#$%&'()-@^_`{", byte) != nullptr;
}

bool IsForbiddenByte(uint8_t byte) {
  return byte < 0x20 || std::strchr("\"*/:<>?\\|", byte) != nullptr;
}

bool IsReplacedByte(uint8_t byte) { return std::strchr("+,;=[]", byte) != nullptr; }

// Fills the building candidate one character at a time.
class BasisBuilder {
 public:
  explicit BasisBuilder(ShortNameCandidate& candidate) : c_(candidate) { c_.bytes.fill(kBlank); }

  void ExtensionDot() {
    if (position_ < kNameLength) {
      if (position_ == 0) Store('_', false);
      position_ = kNameLength;
    }
    limit_ = fat_entry::kNameBytes;
  }

  void Character(UChar32 character) {
    // Checked past the short name's end too: the long name keeps every character.
    if (character < 0x80 && IsForbiddenByte(uint8_t(character))) throw fe_cannot_create;
    if (position_ >= limit_) {
      c_.lossless = false;
      return;
    }
    uint8_t bytes[4];
    uint32_t count = 1;
    if (character < 0x80) {
      bytes[0] = uint8_t(character);
    } else {
      c_.needs_long_name = true;
      count = Encode(character, bytes);
      if (count == 0) {
        bytes[0] = '_';
        count = 1;
        c_.lossless = false;
      }
    }
    Decide(bytes, count);
  }

  void Finish() {
    if (position_ == 0) Store('_', false);
  }

 private:
  static uint32_t Encode(UChar32 character, uint8_t* bytes) {
    char buffer[4];
    const int32_t count = EncodeDiskName(buffer, 2, icu::UnicodeString(character));
    if (count < 1 || count > 2) return 0;
    std::memcpy(bytes, buffer, size_t(count));
    return uint32_t(count);
  }

  void Decide(const uint8_t* bytes, uint32_t count) {
    const uint8_t first = bytes[0];
    if (first == kBlank || first == '.') {
      c_.lossless = false;
      return;
    }
    if (IsForbiddenByte(first)) throw fe_cannot_create;
    if (IsReplacedByte(first) || !IsPlainByte(first)) return Store('_', false);
    if (count == 2 && position_ + 2 > limit_) return Store(kBlank, false);
    for (uint32_t i = 0; i < count; ++i) c_.bytes[position_++] = bytes[i];
    Cut();
  }

  void Store(uint8_t byte, bool lossless) {
    if (!lossless) c_.lossless = false;
    c_.bytes[position_++] = byte;
    Cut();
  }

  void Cut() {
    if (position_ <= 2) c_.cut2 = position_;
    if (position_ <= 6) c_.cut6 = position_;
  }

  ShortNameCandidate& c_;
  uint32_t position_ = 0;
  uint32_t limit_ = kNameLength;
};

// The index of the extension dot: the last dot, when a character before it is neither a blank
// nor a dot; -1 when there is none.
int32_t ExtensionDot(const icu::UnicodeString& upper) {
  const int32_t dot = upper.lastIndexOf(char16_t('.'));
  for (int32_t i = 0; i < dot; ++i)
    if (upper[i] != u' ' && upper[i] != u'.') return dot;
  return -1;
}

// The decoded text of one blank-padded part of a short name; false when decoding fails.
bool DecodePart(const uint8_t* bytes, int32_t count, bool lower, icu::UnicodeString& text) {
  while (count > 0 && bytes[count - 1] == kBlank) --count;
  text.remove();
  if (count == 0) return true;
  if (!DecodeDiskName(text, reinterpret_cast<const char*>(bytes), count)) return false;
  if (lower) DowncaseName(text);
  return true;
}

}  // namespace

std::optional<ShortName> ParseShortName(const std::u16string& name) {
  constexpr int32_t kMaxBytes = 12;
  char encoded[kMaxBytes];
  const int32_t length = EncodeDiskName(encoded, kMaxBytes, Upper(name));
  if (length == 0) return std::nullopt;
  const char* begin = encoded;
  const char* end = encoded + length;
  const char* dot = std::find(begin, end, '.');
  const auto name_bytes = dot - begin;
  if (name_bytes < 1 || name_bytes > 8 || encoded[name_bytes - 1] == ' ') return std::nullopt;
  ShortName bytes;
  bytes.fill(kBlank);
  std::memcpy(bytes.data(), encoded, size_t(name_bytes));
  if (dot != end) {
    const char* extension = dot + 1;
    const auto extension_bytes = end - extension;
    if (std::find(extension, end, '.') != end || extension_bytes > 3) return std::nullopt;
    if (extension_bytes > 0 && end[-1] == ' ') return std::nullopt;
    std::memcpy(bytes.data() + kNameLength, extension, size_t(extension_bytes));
  }
  if (bytes[0] == fat_entry::kDeletedMark) bytes[0] = fat_entry::kStoredE5;
  return bytes;
}

bool HoldsShortNameBytes(const ShortName& bytes) {
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (i == 0 && bytes[0] == fat_entry::kStoredE5) continue;
    if (IsForbiddenByte(bytes[i]) || IsReplacedByte(bytes[i])) return false;
  }
  return true;
}

ShortNameCandidate BuildBasisName(const std::u16string& name) {
  const icu::UnicodeString upper = Upper(name);
  const int32_t dot = ExtensionDot(upper);
  ShortNameCandidate candidate;
  BasisBuilder builder(candidate);
  for (int32_t i = 0; i < upper.length(); i = upper.moveIndex32(i, 1)) {
    if (i == dot) {
      builder.ExtensionDot();
      continue;
    }
    builder.Character(upper.char32At(i));
  }
  builder.Finish();
  // Stored as is, a first byte 0xE5 would read as a deleted entry.
  if (candidate.bytes[0] == fat_entry::kDeletedMark) candidate.bytes[0] = fat_entry::kStoredE5;
  if (!candidate.lossless || upper != icu::UnicodeString(name.data(), int32_t(name.size())))
    candidate.needs_long_name = true;
  return candidate;
}

std::u16string ShortNameToText(const uint8_t* entry) {
  uint8_t name[kNameLength];
  std::memcpy(name, entry, kNameLength);
  if (name[0] == fat_entry::kStoredE5) name[0] = fat_entry::kDeletedMark;
  const uint8_t flags = entry[fat_entry::kCaseFlags];
  icu::UnicodeString base, extension;
  if (!DecodePart(name, kNameLength, flags & fat_entry::kLowerName, base) || base.isEmpty())
    return {};
  if (!DecodePart(entry + kNameLength, 3, flags & fat_entry::kLowerExtension, extension)) return {};
  if (!extension.isEmpty()) base.append(char16_t('.')).append(extension);
  return std::u16string(base.getBuffer(), size_t(base.length()));
}
