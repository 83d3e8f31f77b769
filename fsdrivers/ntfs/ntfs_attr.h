#pragma once
// An open attribute value of an NTFS file: the interface through which the record layer and every
// user of a file read, write and resize one attribute. The file object that opened the attribute
// owns the object and tells it when its header moves inside or between records.

#include <cstdint>
#include <memory>

namespace ntfs {

class NTFSDriver;
class BaseFileRecord;

class Attribute {
 public:
  // The sector that holds the value's byte at offset.
  virtual uint64_t SectorOf(uint64_t offset) = 0;
  // Bytes read into destination.
  virtual uint32_t Read(uint64_t offset, uint32_t length, void* destination) = 0;
  // Bytes written; a null source writes zeros.
  virtual uint32_t Write(uint64_t offset, uint32_t length, const void* source) = 0;
  // The size reached.
  virtual uint64_t SetSize(uint64_t size, bool allow_rearrange) = 0;
  virtual uint64_t GetSize() = 0;
  virtual uint64_t GetAllocatedSize() = 0;
  virtual uint8_t* GetHeader() = 0;
  virtual void MarkIndexed() = 0;
  virtual ~Attribute() = default;
  // The header now lives at header.
  virtual void Relocate(uint8_t* header) = 0;
  // Non-resident values: the object of the next extent, or null.
  virtual Attribute* NextExtent() = 0;
};

// The object of the right kind for the header (resident, non-resident, compressed or sparse).
std::unique_ptr<Attribute> MakeAttribute(NTFSDriver& volume, BaseFileRecord& file, uint8_t* header);

}  // namespace ntfs
