#include "disk/fs_label.h"

#include <algorithm>
#include <string>

#include "disk/fs_kind.h"
#include "files/name_converter.h"

namespace {

constexpr size_t kLabelBytes = 64;
constexpr int kNtfs = 6;

std::u16string bounded_text(const char16_t* text) {
  std::u16string units;
  for (size_t i = 0; text && i < kLabelBytes / 2 && text[i]; ++i) units.push_back(text[i]);
  return units;
}

}  // namespace

std::array<uint8_t, 64> label_in_fs_form(int kind, const char16_t* text) {
  std::array<uint8_t, kLabelBytes> label{};
  std::u16string units = bounded_text(text);
  size_t longest = size_t(std::max(fs_kind_label_length(kind), 0));
  if (kind == kNtfs) {
    size_t count = std::min({units.size(), longest, kLabelBytes / 2});
    for (size_t i = 0; i < count; ++i) {
      label[2 * i] = uint8_t(units[i]);
      label[2 * i + 1] = uint8_t(units[i] >> 8);
    }
    return label;
  }
  std::unique_ptr<char[]> bytes = FileNameToBytes(units.c_str());
  if (!bytes) return label;
  size_t count = std::min({std::char_traits<char>::length(bytes.get()), longest, kLabelBytes});
  std::copy(bytes.get(), bytes.get() + count, label.begin());
  return label;
}
