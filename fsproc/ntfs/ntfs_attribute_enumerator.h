#pragma once
// All attributes of one file, through its $ATTRIBUTE_LIST when it has one: the base record,
// a second record for extension records, and a copy of the list. Attributes are handed out as
// pointers into one of the two records, valid until the next Find.

#include <cstdint>
#include <functional>
#include <vector>

#include "fsproc/ntfs/ntfs_file_record.h"

namespace resizer {

// The largest non-resident attribute list accepted; a longer one is "Attribute list corrupted"
// before anything is allocated for it.
inline constexpr uint64_t kMaxAttributeListBytes = 16u << 20;

class AttributeEnumerator {
 public:
  explicit AttributeEnumerator(NTFSProcessor& owner);

  // Loads base (a base record in use, from image when given) and its attribute list.
  void Open(uint32_t base, const uint8_t* image = nullptr);
  // The attribute of type, lowest VCN and name, or null.
  uint8_t* Find(uint32_t type, uint64_t lowestVcn = 0, const char16_t* name = nullptr,
                uint32_t nameLength = 0);
  // Calls back for every attribute of type (every extent), in list order.
  void EnumAttrs(uint32_t type, const std::function<void(uint8_t* attribute)>& callback);

  FileRecord& Base() { return base_; }
  // The number of the record that holds an attribute handed out since the last Find.
  uint32_t RecordOf(const uint8_t* attribute) const;
  // The records the attribute list names other than the base, ascending, each once.
  std::vector<uint32_t> ListedRecords() const;
  bool HasList() const { return !list_.empty(); }
  const std::vector<uint8_t>& ListBytes() const { return list_; }
  // Sectors of the non-resident list when an entry has a non-zero starting VCN, else 0.
  uint32_t ListSectors() const { return listSectors_; }

  // Checks a list's entries (bytes of length) for this processor's record count.
  static void ValidateList(const uint8_t* list, uint32_t length, uint32_t recordCount,
                           uint32_t baseNumber, uint16_t baseSequence);

 private:
  void ReadNonResidentList(const uint8_t* attribute);
  uint8_t* AttributeOfEntry(const uint8_t* entry);

  NTFSProcessor& owner_;
  FileRecord base_;
  FileRecord extension_;
  std::vector<uint8_t> list_;
  uint32_t listSectors_ = 0;
};

}  // namespace resizer
