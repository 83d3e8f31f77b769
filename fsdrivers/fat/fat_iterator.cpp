#include "fsdrivers/fat/fat_iterator.h"

#include "files/file_error.h"
#include "files/file_identifier.h"
#include "fsdrivers/fat/fat_directory.h"
#include "fsdrivers/fat/fat_entry.h"
#include "fsdrivers/fat/fat_short_name.h"
#include "fsdrivers/fat/fat_time.h"

namespace {
constexpr int32_t kDirectoryType = 0x80;
}

FATDriver::FATIterator::FATIterator(FATDirectory* directory, int32_t slot)
    : directory_(directory), slot_(slot) {
  directory->AddUse();
}

FATDriver::FATIterator::~FATIterator() { directory_->DropUse(); }

const uint8_t* FATDriver::FATIterator::Entry() const {
  return slot_ >= 0 ? directory_->SlotData(slot_) : nullptr;
}

void FATDriver::FATIterator::Next() {
  long_name_read_ = short_name_read_ = false;
  long_name_.clear();
  short_name_.clear();
  if (slot_ != kPastEnd) slot_ = directory_->NextListedSlot(slot_);
  if (slot_ < 0) {
    slot_ = kPastEnd;
    throw fe_end_of_data;
  }
}

std::unique_ptr<file_identifier> FATDriver::FATIterator::GetIdentifier() {
  const uint8_t* entry = Entry();
  if (!entry) return nullptr;
  const char16_t* name = fat_entry::IsDirectory(entry) ? GetName() : nullptr;
  return std::make_unique<the_identifier>(name, entry, fat_entry::kNameBytes);
}

const char16_t* FATDriver::FATIterator::GetName() {
  if (!Entry()) return nullptr;
  if (!long_name_read_) {
    long_name_ = directory_->ReadLongName(slot_);
    if (long_name_.empty()) long_name_ = GetShortName();
    long_name_read_ = true;
  }
  return long_name_.c_str();
}

const char16_t* FATDriver::FATIterator::GetShortName() {
  const uint8_t* entry = Entry();
  if (!entry) return nullptr;
  if (!short_name_read_) {
    short_name_ = ShortNameToText(entry);
    short_name_read_ = true;
  }
  return short_name_.c_str();
}

uint64_t FATDriver::FATIterator::GetSize() {
  const uint8_t* entry = Entry();
  return entry ? fat_entry::FileSize(entry) : 0;
}

uint64_t FATDriver::FATIterator::GetAllocatedSize() {
  const uint8_t* entry = Entry();
  if (!entry) return 0;
  FATDriver& fat = *directory_->driver;
  const uint64_t cluster_bytes = fat.ClusterBytes();
  if (fat_entry::IsDirectory(entry)) {
    const uint32_t first = fat_entry::FirstCluster(entry, fat.kind == Kind::kFat32);
    return uint64_t{fat.CountChain(first)} * cluster_bytes;
  }
  return (fat_entry::FileSize(entry) + cluster_bytes - 1) / cluster_bytes * cluster_bytes;
}

int32_t FATDriver::FATIterator::GetType() {
  const uint8_t* entry = Entry();
  return entry && fat_entry::IsDirectory(entry) ? kDirectoryType : 0;
}

uint64_t FATDriver::FATIterator::GetWriteTime() {
  const uint8_t* entry = Entry();
  if (!entry) return 0;
  return FatTimeToMs(fat_entry::Load16(entry, fat_entry::kWriteDate),
                     fat_entry::Load16(entry, fat_entry::kWriteTime), 0);
}

uint64_t FATDriver::FATIterator::GetCreateTime() {
  const uint8_t* entry = Entry();
  if (!entry) return 0;
  return FatTimeToMs(fat_entry::Load16(entry, fat_entry::kCreateDate),
                     fat_entry::Load16(entry, fat_entry::kCreateTime),
                     entry[fat_entry::kCreateUnits]);
}

uint64_t FATDriver::FATIterator::GetAccessTime() {
  const uint8_t* entry = Entry();
  if (!entry) return 0;
  return FatTimeToMs(fat_entry::Load16(entry, fat_entry::kAccessDate), 0, 0);
}

int32_t FATDriver::FATIterator::GetAttributes() {
  const uint8_t* entry = Entry();
  return entry ? fat_entry::Attributes(entry) : -1;
}

bool FATDriver::FATIterator::IsHidden() {
  const uint8_t* entry = Entry();
  return !entry || (fat_entry::Attributes(entry) & fat_entry::kHidden) != 0;
}
