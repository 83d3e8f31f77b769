#include "operations/volume_label.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "core/converter.h"
#include "disk/fs_kind.h"
#include "operations/engine_seam.h"

namespace DaProcessor {
namespace {

constexpr int kNtfs = 6;
constexpr int32_t kStringRoom = 64;

std::unique_ptr<Processor::Converter> LabelConverter(int kind) {
  if (kind >= 1 && kind <= 5)
    return Processor::CreateConverter(Processor::kConverterSecondaryCodePage);
  if (kind == 8 || kind == 9)
    return Processor::CreateConverter(Processor::kConverterPrimaryCodePage);
  return Processor::CreateFastConverter();
}

int RawLength(int kind) { return std::min(fs_kind_label_length(kind), kRawLabelBytes); }

int32_t CopyOut(const char16_t* units, int32_t length, char16_t* buffer, int32_t capacity) {
  if (length < capacity) {
    std::copy(units, units + length, buffer);
    buffer[length] = 0;
  }
  return length;
}

int32_t NtfsLabel(const uint8_t* raw, int raw_length, char16_t* buffer, int32_t capacity) {
  char16_t units[kRawLabelBytes / 2];
  int32_t length = raw_length / 2;
  for (int32_t i = 0; i < length; ++i) {
    units[i] = static_cast<char16_t>(raw[2 * i] | (raw[2 * i + 1] << 8));
  }
  while (length > 0 && units[length - 1] < 33) --length;
  return CopyOut(units, length, buffer, capacity);
}

int32_t CodePageLabel(const uint8_t* raw, int raw_length, int kind, char16_t* buffer,
                      int32_t capacity) {
  int32_t length = raw_length;
  while (length > 0 && raw[length - 1] < 33) --length;
  char16_t units[kRawLabelBytes];
  auto converter = LabelConverter(kind);
  int32_t decoded = converter ? converter->Decode(units, kRawLabelBytes,
                                                  reinterpret_cast<const char*>(raw), length)
                              : 0;
  return CopyOut(units, decoded, buffer, capacity);
}

}  // namespace

int32_t GetVolumeLabel(char16_t* buffer, int32_t capacity, const uint8_t* label, int kind) {
  if (label == nullptr) label = reinterpret_cast<const uint8_t*>(Engine().Query(da_qry::kLabel));
  if (kind == kPendingKind) kind = static_cast<int>(Engine().Query(da_qry::kFsType));
  int raw_length = RawLength(kind);
  if (label == nullptr || raw_length == 0) return CopyOut(nullptr, 0, buffer, capacity);
  if (kind == kNtfs) return NtfsLabel(label, raw_length, buffer, capacity);
  return CodePageLabel(label, raw_length, kind, buffer, capacity);
}

int32_t GetVolumeLabel(Processor::String& text, const uint8_t* label, int kind) {
  char16_t buffer[kStringRoom + 1];
  int32_t length = GetVolumeLabel(buffer, kStringRoom + 1, label, kind);
  text.remove();
  if (length <= kStringRoom) text.setTo(buffer, length);
  return text.length();
}

void SetVolumeLabel(const char16_t* characters, int32_t length) {
  int kind = static_cast<int>(Engine().Query(da_qry::kFsType));
  int32_t longest = fs_kind_label_length(kind);
  if (longest <= 0) return;
  int32_t units = characters == nullptr ? 0 : std::clamp(length, 0, longest);
  // The engine takes the text over (and frees it as bytes) and puts it in the file system's form.
  auto* text = new uint8_t[size_t(units + 1) * sizeof(char16_t)];
  std::memcpy(text, characters == nullptr ? u"" : characters, size_t(units) * sizeof(char16_t));
  std::memset(text + size_t(units) * sizeof(char16_t), 0, sizeof(char16_t));
  Engine().Command(da_cmd::kSetLabel, reinterpret_cast<intptr_t>(text));
}

void SetVolumeLabel(const Processor::String& text) {
  if (text.isBogus()) {
    SetVolumeLabel(nullptr, 0);
    return;
  }
  SetVolumeLabel(text.getBuffer(), text.length());
}

}  // namespace DaProcessor
