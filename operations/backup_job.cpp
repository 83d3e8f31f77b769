#include "operations/backup_job.h"

#include <algorithm>
#include <string>

#include "core/converter.h"
#include "core/unique_identifier.h"
#include "imaging/backup/backup_image_builder.h"
#include "imaging/backup/builder_sink.h"
#include "operations/backup_list.h"
#include "operations/backup_log.h"
#include "operations/backup_place.h"
#include "operations/backup_target.h"
#include "operations/holder_factories.h"

namespace DaProcessor {
namespace {

// Texts in the core library's own encoding cross as 8-bit symbols inside a String.
bool DecodeText(const Processor::String& encoded, Processor::String& out) {
  if (encoded.isEmpty()) return false;
  std::string symbols;
  encoded.toUTF8String(symbols);
  Processor::String decoded;
  const auto converter = Processor::CreateConverter(Processor::kConverterEncode);
  if (!converter ||
      converter->DecodeToString(decoded, symbols.data(), int32_t(symbols.size())) <= 0)
    return false;
  out = decoded;
  return true;
}

bool EncodeText(const Processor::String& text, Processor::String& out) {
  if (text.isEmpty()) return false;
  const auto converter = Processor::CreateConverter(Processor::kConverterEncode);
  if (!converter) return false;
  std::string symbols(size_t(converter->EncodedSizeOf(text)), '\0');
  const int32_t written = converter->EncodeString(symbols.data(), int32_t(symbols.size()), text);
  if (written <= 0) return false;
  symbols.resize(size_t(written));
  out = Processor::String::fromUTF8(symbols);
  return true;
}

bool CopyIfSet(const Processor::String& value, Processor::String& out) {
  if (value.isEmpty()) return false;
  out = value;
  return true;
}

}  // namespace

Backup::Backup() = default;

Backup::~Backup() { ClearSources(); }

bool Backup::ContainsSource(const Processor::BrowserItem* item) const {
  return std::any_of(sources_.begin(), sources_.end(),
                     [item](const auto& source) { return source->IsSame(item); });
}

bool Backup::AddSource(const Processor::BrowserItem* item) {
  if (!ContainsSource(item)) sources_.emplace_back(item->Clone());
  return true;
}

bool Backup::AddSources(const SourceList& list, bool take) {
  for (Processor::BrowserItem* item : list) {
    if (item == nullptr) continue;
    if (ContainsSource(item)) {
      if (take) delete item;
    } else if (take) {
      sources_.emplace_back(item);
    } else {
      sources_.emplace_back(item->Clone());
    }
  }
  return true;
}

bool Backup::AddSourceByLetter(char16_t letter) {
  auto holder = HolderForDriveLetter(letter);
  if (!holder) {
    LogBackupWithText(Processor::kLogError, 1003, 851, Processor::String(letter));
    return false;
  }
  sources_.push_back(std::move(holder));
  return true;
}

bool Backup::AddSourceById(const Processor::String& identifier) {
  auto holder = HolderForIdentifier(identifier);
  if (!holder) {
    LogBackupWithText(Processor::kLogError, 1004, 853, identifier);
    return false;
  }
  sources_.push_back(std::move(holder));
  return true;
}

bool Backup::AddSourcesFromPlace(BackupPlace& place) {
  SourceList list;
  if (!ReadBackupList(place, list)) {
    for (Processor::BrowserItem* item : list) delete item;
    LogBackup(Processor::kLogError, 1011, 848);
    return false;
  }
  return AddSources(list, true);
}

void Backup::ClearSources() {
  sources_.clear();
  include_safehold_ = 0;
}

bool Backup::CopySources(SourceList& list) const {
  for (const auto& source : sources_) list.push_back(source.get());
  return !sources_.empty();
}

bool Backup::SetDescription(const Processor::String& text) {
  description_ = text;
  return true;
}

bool Backup::GetDescription(Processor::String& out) const { return CopyIfSet(description_, out); }

bool Backup::SetPassword(const Processor::String& text) {
  password_ = text;
  return true;
}

bool Backup::GetPassword(Processor::String& out) const { return CopyIfSet(password_, out); }

bool Backup::SetEncodedPassword(const Processor::String& text) {
  return DecodeText(text, password_);
}

bool Backup::GetEncodedPassword(Processor::String& out) const { return EncodeText(password_, out); }

int32_t Backup::GetIdentifier(Processor::String& out) {
  if (identifier_.isEmpty()) Processor::GenerateIdentifier(identifier_);
  out = identifier_;
  return identifier_.length();
}

int32_t Backup::GetDisplayName(Processor::String& out) const {
  out = display_name_;
  return display_name_.length();
}

bool Backup::GetTargetUserName(Processor::String& out) const {
  return CopyIfSet(target_user_name_, out);
}

bool Backup::SetEncodedTargetUserName(const Processor::String& text) {
  return DecodeText(text, target_user_name_);
}

bool Backup::GetEncodedTargetUserName(Processor::String& out) const {
  return EncodeText(target_user_name_, out);
}

bool Backup::GetTargetPassword(Processor::String& out) const {
  return CopyIfSet(target_password_, out);
}

bool Backup::SetEncodedTargetPassword(const Processor::String& text) {
  return DecodeText(text, target_password_);
}

bool Backup::GetEncodedTargetPassword(Processor::String& out) const {
  return EncodeText(target_password_, out);
}

bool Backup::ChangePassword(const Processor::String& text) {
  BackupImageBuilder* builder = GetImage();
  if (builder == nullptr) return false;
  password_ = text;
  return ApplyPassword(*builder);
}

int32_t Backup::CompressionCode() const {
  switch (compression_level_) {
    case 0:
      return 0;
    case 1:
      return 1;
    case 2:
      return 5;
    case 3:
      return 11;
    default:
      return 3;
  }
}

}  // namespace DaProcessor
