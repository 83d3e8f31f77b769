#include "imaging/fwriter/archive_name_generator.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>

namespace backupmedia {
namespace {

constexpr uint32_t kMaxDigits = 10;  // a 32-bit number

// The decimal digits of n, as "%u" writes them; returns their count.
uint32_t FormatDigits(uint32_t n, char16_t (&digits)[kMaxDigits + 1]) {
  char narrow[kMaxDigits + 1];
  int count = std::snprintf(narrow, sizeof narrow, "%u", n);
  for (int i = 0; i < count; ++i) digits[i] = char16_t(narrow[i]);
  return uint32_t(count);
}

}  // namespace

ArchiveNameGenerator::ArchiveNameGenerator(const char16_t* name) {
  if (!name) return;
  const auto length = uint32_t(std::char_traits<char16_t>::length(name));
  insertPos = length;
  for (uint32_t i = length; i > 0; --i) {
    char16_t c = name[i - 1];
    if (c == u'/' || c == u'\\') break;
    if (c == u'.') {
      insertPos = i - 1;
      tailLength = length - insertPos + 1;
      break;
    }
  }
  if (!Allocate(length)) return;
  std::memcpy(buffer_.get(), name, (length + 1) * sizeof(char16_t));
}

ArchiveNameGenerator::ArchiveNameGenerator(const ArchiveNameGenerator& other) { Assign(other); }

ArchiveNameGenerator::~ArchiveNameGenerator() = default;

bool ArchiveNameGenerator::Allocate(uint32_t nameLength) {
  buffer_.reset(new (std::nothrow) char16_t[size_t(nameLength) + kMaxDigits + 1]);
  return buffer_ != nullptr;
}

void ArchiveNameGenerator::Assign(const ArchiveNameGenerator& other) {
  if (!other.buffer_) {
    buffer_.reset();
    return;
  }
  // Built aside first, so that assigning a generator to itself works.
  ArchiveNameGenerator copy(nullptr);
  if (!copy.Allocate(other.insertPos + other.tailLength - 1)) {
    buffer_.reset();
    return;
  }
  const char16_t* source = other.buffer_.get();
  std::memcpy(copy.buffer_.get(), source, other.insertPos * sizeof(char16_t));
  std::memcpy(copy.buffer_.get() + other.insertPos, source + other.insertPos + other.numberLength,
              other.tailLength * sizeof(char16_t));
  buffer_ = std::move(copy.buffer_);
  insertPos = other.insertPos;
  numberLength = 0;
  tailLength = other.tailLength;
}

void ArchiveNameGenerator::ResizeSlot(uint32_t length) {
  char16_t* slot = buffer_.get() + insertPos;
  std::memmove(slot + length, slot + numberLength, tailLength * sizeof(char16_t));
  numberLength = length;
}

const char16_t* ArchiveNameGenerator::GetName(uint32_t n) {
  if (!buffer_) return nullptr;
  if (n == 0) {
    ResizeSlot(0);
    return buffer_.get();
  }
  char16_t digits[kMaxDigits + 1];
  const uint32_t count = FormatDigits(n, digits);
  ResizeSlot(count);
  std::memcpy(buffer_.get() + insertPos, digits, count * sizeof(char16_t));
  return buffer_.get();
}

bool ArchiveNameGenerator::StripNumber(uint32_t n) {
  if (!buffer_ || n == 0) return false;
  char16_t digits[kMaxDigits + 1];
  const uint32_t count = FormatDigits(n, digits);
  if (count >= insertPos) return false;
  if (std::memcmp(buffer_.get() + insertPos - count, digits, count * sizeof(char16_t)) != 0)
    return false;
  insertPos -= count;
  numberLength += count;
  return true;
}

}  // namespace backupmedia
