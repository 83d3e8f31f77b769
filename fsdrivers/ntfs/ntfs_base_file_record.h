#pragma once
// An open NTFS file as its base record plus its extension records: the interface the attribute,
// directory and file layers work through. Attributes are handed out as objects owned by the file;
// a caller closes what it opened.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ntfs {

class Attribute;

class BaseFileRecord {
 public:
  // The attribute with exactly that type, name and lowest VCN (resident ones match VCN 0), or
  // null.
  virtual Attribute* OpenAttribute(uint32_t type, uint64_t lowest_vcn,
                                   std::u16string_view name) = 0;
  // The attribute after the given one (the first for null) in list or record order; null at the
  // end.
  virtual Attribute* NextAttribute(Attribute* after) = 0;
  virtual Attribute* NewAttribute(uint32_t type, std::u16string_view name, bool keep_resident) = 0;
  // As NewAttribute; a new $FILE_NAME is indexed and counted as a link.
  virtual Attribute* CreateAttribute(uint32_t type, std::u16string_view name,
                                     bool keep_resident) = 0;
  // Null when the attribute is removed (now or at its last close); the attribute itself when
  // only_if_unshared is set and others still hold it open.
  virtual Attribute* RemoveAttribute(Attribute* attribute, bool only_if_unshared) = 0;
  // As RemoveAttribute; a removed $FILE_NAME no longer counts as a link.
  virtual Attribute* DeleteAttribute(Attribute* attribute, bool only_if_unshared) = 0;
  virtual void CloseAttribute(Attribute* attribute) = 0;
  // Writes the base record and every extension record.
  virtual void Flush() = 0;
  virtual void AddName(const uint8_t* value, uint32_t length) = 0;
  // The removed link's name and its Win32 or DOS partner's (empty when none).
  virtual std::pair<std::u16string, std::u16string> RemoveName(const uint8_t* value) = 0;
  virtual void SetIndexFlag(std::u16string_view index_name, uint32_t indexed_type) = 0;
  virtual uint64_t GetReference() const = 0;
  // The most bytes one attribute header may take in a record.
  virtual uint32_t MaxAttributeSpace() const = 0;
  virtual BaseFileRecord* Acquire() = 0;
  virtual bool IsMovable(const uint8_t* header) = 0;
  // True when resized in place; false when the record was rearranged (look the header up again
  // and retry).
  virtual bool ResizeAttribute(uint8_t* header, uint32_t new_length, bool allow_rearrange) = 0;
  // Copies the headers into a new extension record; their addresses there.
  virtual std::vector<uint8_t*> MoveAttributesToNewRecord(
      const std::vector<const uint8_t*>& headers) = 0;
  virtual ~BaseFileRecord() = default;

  // Moves the header out of its record into a new extension record.
  virtual void MoveAttributeOut(uint64_t record_number, uint8_t* record, uint8_t* header) = 0;
  // Moves a tail of the record into a new extension record, so that the growing header (or a new
  // one, for null) finds needed more bytes.
  virtual void SplitRecord(uint64_t record_number, uint8_t* record, uint8_t* header,
                           uint32_t needed) = 0;
  // Whether the header may leave the record that holds it.
  virtual bool IsMovableIn(const uint8_t* record, const uint8_t* header) = 0;
  // A new extension record (base_record set, empty) with its cache reference, and its reference.
  virtual uint8_t* AllocateExtensionRecord(uint64_t& reference) = 0;
  // Frees the extension record and drops its cache reference.
  virtual void FreeExtensionRecord(uint64_t reference) = 0;
};

}  // namespace ntfs
