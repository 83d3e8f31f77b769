#pragma once
// The file object of an open NTFS file: its base record plus its extension records, held in the
// MFT's cache. It finds, creates, resizes, moves and removes attribute headers, keeps the
// attribute list in step, counts hard links, and deletes the file's records and clusters when the
// table drops the last open of an unlinked file. $MFT's own file object overrides the moves.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "fsdrivers/ntfs/ntfs_base_file_record.h"

namespace ntfs {

class NTFSDriver;
class Mft;

// One entry of the $ATTRIBUTE_LIST value.
struct AttributeListEntry {
  uint32_t type = 0;
  std::u16string name;
  uint64_t lowest_vcn = 0;
  uint64_t reference = 0;
  uint16_t instance = 0;
};
// By type; within a type in stored (when loaded) or sorted (when saved) order.
using AttributeList = std::map<uint32_t, std::vector<std::unique_ptr<AttributeListEntry>>>;

class BaseFileRecordImpl : public BaseFileRecord {
 public:
  // Over record number; record is its bytes with a cache reference the object takes over, or
  // null to load it. With check, a record without links or without $FILE_NAME is refused (13)
  // and leaves no cache reference.
  BaseFileRecordImpl(NTFSDriver& volume, uint64_t number, uint8_t* record, bool check);
  // Releases the records; an owned, unlinked file frees its records and clusters first.
  ~BaseFileRecordImpl() override;
  BaseFileRecordImpl(const BaseFileRecordImpl&) = delete;
  BaseFileRecordImpl& operator=(const BaseFileRecordImpl&) = delete;

  Attribute* OpenAttribute(uint32_t type, uint64_t lowest_vcn, std::u16string_view name) override;
  Attribute* NextAttribute(Attribute* after) override;
  Attribute* NewAttribute(uint32_t type, std::u16string_view name, bool keep_resident) override;
  Attribute* CreateAttribute(uint32_t type, std::u16string_view name, bool keep_resident) override;
  Attribute* RemoveAttribute(Attribute* attribute, bool only_if_unshared) override;
  Attribute* DeleteAttribute(Attribute* attribute, bool only_if_unshared) override;
  void CloseAttribute(Attribute* attribute) override;
  void Flush() override;
  void AddName(const uint8_t* value, uint32_t length) override;
  std::pair<std::u16string, std::u16string> RemoveName(const uint8_t* value) override;
  void SetIndexFlag(std::u16string_view index_name, uint32_t indexed_type) override;
  uint64_t GetReference() const override;
  uint32_t MaxAttributeSpace() const override;
  BaseFileRecord* Acquire() override;
  bool IsMovable(const uint8_t* header) override;
  bool ResizeAttribute(uint8_t* header, uint32_t new_length, bool allow_rearrange) override;
  std::vector<uint8_t*> MoveAttributesToNewRecord(
      const std::vector<const uint8_t*>& headers) override;

  void MoveAttributeOut(uint64_t record_number, uint8_t* record, uint8_t* header) override;
  void SplitRecord(uint64_t record_number, uint8_t* record, uint8_t* header,
                   uint32_t needed) override;
  bool IsMovableIn(const uint8_t* record, const uint8_t* header) override;
  uint8_t* AllocateExtensionRecord(uint64_t& reference) override;
  void FreeExtensionRecord(uint64_t reference) override;

  uint64_t Number() const { return number_; }
  uint8_t* BaseRecord() const { return base_; }
  const AttributeList& List() const { return list_; }
  size_t ExtensionCount() const { return extensions_.size(); }

 protected:
  // Over the given MFT, for $MFT's own object, which exists before the volume holds the MFT.
  BaseFileRecordImpl(NTFSDriver& volume, Mft& mft, uint64_t number, uint8_t* record, bool check);

  struct OpenEntry {
    uint32_t open_count = 0;
    uint8_t remove_on_close = 0;
    std::unique_ptr<Attribute> attribute;
  };

  // The record that holds header (base or extension) and its number.
  uint8_t* RecordOf(const uint8_t* header, uint64_t& number) const;
  void WriteRecord(uint64_t number);
  // Inserts a copy of header into the record at its sorted place, making room as needed; the
  // inserted header.
  uint8_t* InsertHeader(uint64_t number, uint8_t* record, const uint8_t* header);
  // Frees at least n bytes in the record by converting, moving out or splitting.
  void MakeRoom(uint64_t number, uint8_t* record, uint8_t* header, uint32_t needed);
  // Makes a resident header non-resident in its record; the new header.
  uint8_t* MakeNonResident(uint64_t number, uint8_t* record, uint8_t* header);
  // Shifts the bytes from at through the end marker by delta; re-points open attributes.
  void ShiftTail(uint8_t* record, uint8_t* at, int64_t delta);
  void CutHeader(uint64_t number, uint8_t* record, uint8_t* header);
  void RepointOpen(uint8_t* old_header, uint8_t* new_header);
  uint8_t* FindHeader(uint8_t* record, uint32_t type, uint64_t lowest_vcn, std::u16string_view name,
                      const uint16_t* instance) const;
  uint8_t* LoadExtension(uint64_t reference);
  Attribute* OpenHeader(uint8_t* header);
  bool HasList();
  void LoadList();
  void SaveList();
  void BuildList();
  void ListHeader(uint64_t record_number, const uint8_t* header);
  void UnlistHeader(const uint8_t* header);
  AttributeListEntry* FindListEntry(const uint8_t* header);
  void RemoveHeaderNow(uint8_t* header);
  void DeleteFileContents();
  void FreeClustersOf(const uint8_t* header);
  void ReleaseRecords();
  void EnsureList();
  uint8_t* InsertPlain(uint64_t number, uint8_t* record, uint8_t* at, const uint8_t* header);
  uint8_t* SortedPlace(uint8_t* record, const uint8_t* header);
  uint8_t* NewExtensionRecord(uint64_t& number);
  std::vector<uint8_t> SerialiseList() const;
  uint8_t* RecordBytes(uint64_t number) const;
  void ChangeLinkCount(int delta);

  NTFSDriver& volume_;
  Mft& mft_;
  uint64_t number_;
  uint8_t* base_ = nullptr;
  std::map<uint64_t, uint8_t*> extensions_;
  std::map<uint8_t*, OpenEntry> open_;
  AttributeList list_;
  uint8_t saving_list_ = 0;
  uint8_t owner_ = 0;
};

// $MFT's own file object (record 0): its $DATA moves out keeping the runs of the first 16
// records, it never splits, and its first extension record is record 15.
class MftBaseFileRecordImpl : public BaseFileRecordImpl {
 public:
  // Takes over record 0's cache reference.
  MftBaseFileRecordImpl(NTFSDriver& volume, Mft& mft, uint8_t* record);
  ~MftBaseFileRecordImpl() override;

  BaseFileRecord* Acquire() override;
  void MoveAttributeOut(uint64_t record_number, uint8_t* record, uint8_t* header) override;
  void SplitRecord(uint64_t record_number, uint8_t* record, uint8_t* header,
                   uint32_t needed) override;
  bool IsMovableIn(const uint8_t* record, const uint8_t* header) override;
  uint8_t* AllocateExtensionRecord(uint64_t& reference) override;
  void FreeExtensionRecord(uint64_t reference) override;
};

// Loads and checks the volume's upcase table from record 10.
std::vector<char16_t> LoadUpcaseTable(NTFSDriver& volume);
// Whether the table is sound: every entry maps to itself or to an entry that does, ASCII below
// 128 maps to its upper case, and only entry 0 is 0.
bool IsSoundUpcaseTable(const std::vector<char16_t>& table);

}  // namespace ntfs
