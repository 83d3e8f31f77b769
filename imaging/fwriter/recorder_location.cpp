#include "imaging/fwriter/recorder_location.h"

#include <string_view>

namespace backupmedia {
namespace {

constexpr char16_t kSeparator = u'|';

// The fixed-size UTF-16 drive path up to its NUL.
std::u16string_view DrivePath(const RecorderInfo& record) {
  const auto& path = record.drivePath;
  size_t length = 0;
  while (length < path.size() && path[length] != 0) ++length;
  return std::u16string_view(path.data(), length);
}

std::u16string_view PrefixOf(uint32_t kind) {
  if (kind == kCdRecorder) return kCdRecorderPrefix;
  if (kind == kTapeDrive) return kTapeRecorderPrefix;
  return {};
}

// The next field of a location: the text up to the next '|' (or the end); moves past the '|'.
std::u16string_view NextField(std::u16string_view& rest) {
  size_t end = rest.find(kSeparator);
  std::u16string_view field = rest.substr(0, end);
  rest.remove_prefix(end == std::u16string_view::npos ? rest.size() : end + 1);
  return field;
}

}  // namespace

void CopyLocationText(std::u16string& out, const char* text, size_t capacity) {
  for (size_t i = 0; i < capacity && text[i] != 0; ++i) {
    char16_t c = char16_t(static_cast<unsigned char>(text[i]));
    out.push_back(c == kSeparator ? u'_' : c);
  }
}

std::u16string FormatRecorderModel(const RecorderInfo& record) {
  std::u16string model;
  CopyLocationText(model, record.vendor);
  model.push_back(u'\\');
  CopyLocationText(model, record.product);
  if (record.revision[0] != 0) {
    model.push_back(u' ');
    CopyLocationText(model, record.revision);
  }
  return model;
}

std::u16string FormatRecorderLocation(const RecorderInfo& record) {
  std::u16string location(PrefixOf(record.kind));
  if (location.empty()) return location;
  CopyLocationText(location, record.device);
  location.push_back(kSeparator);
  if (!record.noDrivePath) location.append(DrivePath(record));
  location.push_back(kSeparator);
  location.append(FormatRecorderModel(record));
  location.push_back(kSeparator);
  return location;
}

bool HasThreeSeparators(const char16_t*& text) {
  int found = 0;
  while (*text != 0 && found < 3) {
    if (*text == kSeparator) ++found;
    ++text;
  }
  return found == 3;
}

uint32_t MatchRecorderLocation(const char16_t* location, const RecorderInfo& record) {
  std::u16string_view prefix = PrefixOf(record.kind);
  std::u16string_view rest(location);
  if (prefix.empty() || !rest.starts_with(prefix)) return 0;
  rest.remove_prefix(prefix.size());
  uint32_t score = 1;
  std::u16string device;
  CopyLocationText(device, record.device);
  if (NextField(rest) == device) score |= 3;
  std::u16string_view drivePath = NextField(rest);
  if (!drivePath.empty() && drivePath == DrivePath(record)) score |= 8;
  if (NextField(rest) == FormatRecorderModel(record)) score |= 4;
  return score;
}

const RecorderInfo* FindBestCDRecorder(const char16_t*& text, const RecorderList& list) {
  if (list.empty()) return nullptr;
  const char16_t* location = text;
  if (!HasThreeSeparators(text)) return nullptr;
  const RecorderInfo* best = nullptr;
  uint32_t bestScore = 0;
  for (const RecorderInfo& record : list) {
    uint32_t score = MatchRecorderLocation(location, record);
    if (score > bestScore) {
      best = &record;
      bestScore = score;
    }
  }
  return best;
}

}  // namespace backupmedia
