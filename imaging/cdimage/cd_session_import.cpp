// Reading the directory tree of an earlier session. The disc is outside input: every length and
// offset is checked against the sector it was read from before use.

#include <cstring>
#include <map>
#include <set>

#include "core/byte_order.h"
#include "imaging/cdimage/cd_image_builder.h"
#include "imaging/cdimage/cd_image_errors.h"
#include "imaging/cdimage/cd_image_names.h"
#include "imaging/cdimage/cd_session_output.h"
#include "imaging/cdimage/iso_records.h"

namespace backupmedia {

namespace {

constexpr uint32_t kDescriptorsOffset = 16 * kCDSectorSize;
constexpr uint32_t kMinimumRecord = 34;
constexpr uint8_t kDotFlagsMask = 0x9F;
constexpr uint8_t kEntryForbiddenFlags = 0x9D;
constexpr char kBootSystemId[] = "EL TORITO SPECIFICATION";

using Sector = std::array<uint8_t, kCDSectorSize>;

void SeekToSector(ri_file& source, uint32_t sector) {
  source.seek(uint64_t(sector) * kCDSectorSize);
  if (source.last_error) {
    source.last_error = fe_none;
    throw fe_end_of_data;
  }
}

bool IsJolietEscape(const uint8_t* escape) {
  return escape[0] == 0x25 && escape[1] == 0x2F &&
         (escape[2] == 0x40 || escape[2] == 0x43 || escape[2] == 0x45);
}

struct Found {
  const uint8_t* joliet = nullptr;
  uint32_t catalogue = 0;
};

Found WalkDescriptors(const uint8_t* descriptors, uint32_t count) {
  Found found;
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t* descriptor = descriptors + i * kCDSectorSize;
    if (descriptor[0] == 255 || std::memcmp(descriptor + 1, "CD001", 5) != 0) break;
    if (descriptor[0] == 2 && !found.joliet && IsJolietEscape(descriptor + 88))
      found.joliet = descriptor;
    if (descriptor[0] == 0 && found.catalogue == 0 &&
        std::memcmp(descriptor + 7, kBootSystemId, sizeof kBootSystemId - 1) == 0)
      found.catalogue = Processor::LoadLe<uint32_t>(descriptor + 71);
  }
  return found;
}

// A directory record already checked to lie within its sector.
struct RecordView {
  const uint8_t* bytes;
  uint32_t length;

  uint32_t location() const { return LittleHalf32(bytes + 2); }
  uint32_t size() const { return LittleHalf32(bytes + kRecordDataLengthOffset); }
  uint8_t flags() const { return bytes[25]; }
  uint8_t nameLength() const { return bytes[32]; }
  const uint8_t* name() const { return bytes + kDirectoryRecordHeader; }
  CDImageDate date() const {
    CDImageDate date;
    std::memcpy(date.data(), bytes + 18, date.size());
    return date;
  }
};

bool IsValidDirectorySize(uint32_t size) { return size != 0 && size % kCDSectorSize == 0; }

// "." (which 0) or ".." (which 1) describing the directory at location and size.
bool IsDotRecord(const RecordView& record, uint8_t which, uint32_t location, uint32_t size) {
  return (record.flags() & kDotFlagsMask) == kDirectoryFlag && record.nameLength() == 1 &&
         record.name()[0] == which && record.location() == location && record.size() == size;
}

bool IsParentRecord(const RecordView& record, const CDImageDir& directory) {
  // Some writers point ".." of a Joliet directory at the directory itself.
  return IsDotRecord(record, 1, directory.parent->location, directory.parent->size) ||
         IsDotRecord(record, 1, directory.location, directory.size);
}

std::u16string EntryName(const RecordView& record) {
  const uint32_t length = record.nameLength();
  if (length == 0 || length % 2 != 0 || kDirectoryRecordHeader + length > record.length)
    throw fe_corrupted;
  std::u16string name(length / 2, u'\0');
  for (uint32_t i = 0; i < name.size(); ++i) {
    name[i] = Processor::LoadBe<uint16_t>(record.name() + 2 * i);
    if (!IsCDNameUnit(name[i])) throw fe_corrupted;
  }
  return name;
}

}  // namespace

void CDImageBuilder::ReadSession(ri_file& source) {
  source.seek_relative(kDescriptorsOffset);
  if (source.last_error) {
    source.last_error = fe_none;
    throw fe_end_of_data;
  }
  std::vector<uint8_t> descriptors(3 * kCDSectorSize);
  GetBytes(source, descriptors.data(), uint32_t(descriptors.size()));
  const Found found = WalkDescriptors(descriptors.data(), 3);
  if (!found.joliet) throw fe_corrupted;
  const RecordView rootRecord{found.joliet + 156, kMinimumRecord};
  root_->location = rootRecord.location();
  root_->size = rootRecord.size();
  if (!IsValidDirectorySize(root_->size)) throw fe_corrupted;
  ReadDirectories(source);
  if (bootCatalogueSector_ == 0) bootCatalogueSector_ = found.catalogue;
}

void CDImageBuilder::ReadDirectories(ri_file& source) {
  std::multimap<uint32_t, CDImageDir*> queue{{root_->location, root_.get()}};
  std::set<uint32_t> read;
  std::vector<CDImageDir*> found;
  while (!queue.empty()) {
    CDImageDir* directory = queue.begin()->second;
    queue.erase(queue.begin());
    if (!read.insert(directory->location).second) continue;
    found.clear();
    ReadDirectory(source, *directory, found);
    for (CDImageDir* child : found) queue.emplace(child->location, child);
  }
}

void CDImageBuilder::ReadDirectory(ri_file& source, CDImageDir& directory,
                                   std::vector<CDImageDir*>& found) {
  SeekToSector(source, directory.location);
  std::set<std::u16string> names;
  uint32_t records = 0;
  Sector sector;
  for (uint32_t index = 0; index < directory.size / kCDSectorSize; ++index) {
    GetBytes(source, sector.data(), kCDSectorSize);
    uint32_t offset = 0;
    while (offset < kCDSectorSize) {
      const uint32_t length = sector[offset];
      if (length == 0) {
        if (offset == 0) throw fe_corrupted;
        break;
      }
      if (length < kMinimumRecord || length % 2 != 0 || offset + length > kCDSectorSize)
        throw fe_corrupted;
      const RecordView record{&sector[offset], length};
      offset += length;
      if (records == 0 && !IsDotRecord(record, 0, directory.location, directory.size))
        throw fe_corrupted;
      if (records == 1 && !IsParentRecord(record, directory)) throw fe_corrupted;
      if (records++ < 2) continue;
      if (record.flags() & kEntryForbiddenFlags) throw fe_corrupted;
      std::u16string name = EntryName(record);
      if (!names.insert(CDNameKey(name)).second) throw fe_corrupted;
      if (record.flags() & kDirectoryFlag) {
        if (!IsValidDirectorySize(record.size())) throw fe_corrupted;
        auto child = std::make_unique<CDImageDir>(std::move(name), &directory, record.date());
        child->location = record.location();
        child->size = record.size();
        found.push_back(child.get());
        directory.children.push_back(std::move(child));
      } else {
        directory.children.push_back(std::make_unique<CDImageOldFile>(
            std::move(name), record.size(), record.location(), record.date()));
      }
    }
  }
  if (records < 2) throw fe_corrupted;
}

}  // namespace backupmedia
