#pragma once
// One MFT record in memory: read through the owning processor's MFT runlist (or copied from an
// image), checked, edited and saved with its update sequence. Attributes are handed out as
// pointers into the record's buffer, valid until the record is read again or resized.

#include <cstdint>
#include <memory>

#include "fsproc/ntfs/ntfs_update_sequence.h"

namespace resizer {

class NTFSProcessor;

class FileRecord {
 public:
  explicit FileRecord(const NTFSProcessor& owner);
  ~FileRecord();
  FileRecord(const FileRecord&) = delete;
  FileRecord& operator=(const FileRecord&) = delete;

  // Loads and checks record number (from image when given: one record's bytes). A second call
  // for the record already held returns at once.
  void Read(uint32_t number, const uint8_t* image = nullptr);
  // The first attribute of type, lowest VCN and name (compared exactly), or null.
  uint8_t* FindAttr(uint32_t type, uint64_t lowestVcn = 0, const char16_t* name = nullptr,
                    uint32_t nameLength = 0);
  uint8_t* Atributes();
  uint32_t BaseRecord() const;
  // A fresh record; with a template, its header up to the first attribute.
  void Init(uint32_t number, const FileRecord* templateRecord = nullptr);
  // Makes room for an attribute of length at offset (insert) or changes the length of the one
  // there; 0 removes it. Returns the attribute.
  uint8_t* ResizeAttr(uint32_t offset, uint32_t length, bool insert);
  // Applies the update sequence and writes the record (into image when given). The record is
  // invalid afterwards.
  void Save(uint8_t* image = nullptr);
  // Checks that reference (48-bit record, 16-bit sequence) names this record in use.
  void CheckReference(uint64_t reference) const;

  uint32_t Number() const { return number_; }
  bool Valid() const { return valid_; }
  bool InUse() const;
  bool IsDirectory() const;
  uint16_t Sequence() const;
  uint8_t* Data() { return buffer_.get(); }
  const uint8_t* Data() const { return buffer_.get(); }
  uint32_t Bytes() const { return bytes_; }
  uint32_t UsedSize() const;
  void Invalidate() { valid_ = false; }

  bool expandable = false;

 private:
  void ReadFromMft(uint32_t number);
  void CheckUpdateSequence(bool inUse);
  void CheckAttributes();
  void RequireValid() const;
  void Grow(uint32_t bytes);

  const NTFSProcessor& owner_;
  std::unique_ptr<uint8_t[], void (*)(uint8_t*)> buffer_;
  uint32_t bytes_ = 0;  // buffer size
  uint32_t number_ = 0;
  bool valid_ = false;
};

// Whether the attribute headers of a record of bytes bytes (update sequence undone) are a chain
// sorted by type inside its used bytes up to the end marker, each header's name, value or mapping
// pairs inside the header.
bool AttributesSound(const uint8_t* record, uint32_t bytes);

// Name and value of an attribute header.
uint32_t AttributeNameLength(const uint8_t* attribute);
const uint8_t* AttributeName(const uint8_t* attribute);
bool AttributeIsNonResident(const uint8_t* attribute);
// Resident value (its length through length).
const uint8_t* ResidentValue(const uint8_t* attribute, uint32_t* length);
bool NameEquals(const uint8_t* attribute, const char16_t* name, uint32_t nameLength);

}  // namespace resizer
