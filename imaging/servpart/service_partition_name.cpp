#include "imaging/servpart/service_partition_name.h"

#include <string_view>

#include "imaging/fwriter/archive_name_generator.h"

namespace backupmedia {
namespace {

constexpr uint32_t kLetters = 26;
// Digits are taken only while the number cannot overflow 32 bits with one more.
constexpr uint32_t kDigitLimit = 429496729;

char16_t Upper(char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - u'a' + u'A') : c; }

bool IsLetter(char16_t c) {
  c = Upper(c);
  return c >= u'A' && c <= u'Z';
}

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

}  // namespace

std::u16string MakeServicePartitionName(uint32_t index, uint32_t number) {
  const char16_t base[] = {char16_t(u'A' + index / (kLetters * kLetters)),
                           char16_t(u'A' + (index / kLetters) % kLetters),
                           char16_t(u'A' + index % kLetters),
                           u'.',
                           u'V',
                           u'R',
                           u'K',
                           u'\0'};
  // The volume number goes where every multi-volume set puts it.
  ArchiveNameGenerator generator(base);
  const char16_t* name = generator.GetName(number);
  return name ? std::u16string(name) : std::u16string();
}

bool ParseServicePartitionName(const char16_t* name, uint32_t& index, uint32_t& number) {
  if (!name) return false;
  uint32_t letters = 0;
  for (int i = 0; i < 3; ++i, ++name) {
    if (!IsLetter(*name)) return false;
    letters = letters * kLetters + uint32_t(Upper(*name) - u'A');
  }
  uint32_t digits = 0;
  if (*name >= u'1' && *name <= u'9') {
    while (IsDigit(*name) && digits < kDigitLimit) digits = digits * 10 + uint32_t(*name++ - u'0');
  }
  for (char16_t c : std::u16string_view(u".VRK")) {
    if (Upper(*name) != c) return false;
    ++name;
  }
  if (*name != u'\0') return false;
  index = letters;
  number = digits;
  return true;
}

}  // namespace backupmedia
