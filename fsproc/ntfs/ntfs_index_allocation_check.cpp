// An index root rescaled for another cluster size that names no subnode although its index is
// large: before the copy relies on the index's blocks, their allocation and bitmap must describe
// whole blocks.

#include <cstring>
#include <vector>

#include "fsproc/generic/bitmap.h"
#include "fsproc/generic/error.h"
#include "fsproc/ntfs/ntfs_attribute_enumerator.h"
#include "fsproc/ntfs/ntfs_copy_checks.h"
#include "fsproc/ntfs/ntfs_fields.h"
#include "fsproc/ntfs/ntfs_file_record.h"
#include "fsproc/ntfs/ntfs_processor.h"

namespace resizer {

using namespace ntfs_fields;

namespace {

const char kAllocationCorrupted[] = "\001Internal error: index allocation corrupted";
const char kAllocationSize[] = "\001Internal error: invalid index allocation size";
const char kBitmapSize[] = "\001Internal error: invalid index bitmap size";
const char kBitmapCorrupted[] = "\001Internal error: index bitmap corrupted";

// The bytes an attribute's value holds.
uint64_t ValueBytes(const uint8_t* attribute) {
  if (AttributeIsNonResident(attribute)) return U64(attribute, kAttrDataSize);
  uint32_t length = 0;
  ResidentValue(attribute, &length);
  return length;
}

}  // namespace

void ValidateIndexAllocation(NTFSProcessor& volume, FileRecord& record, const uint8_t* root) {
  uint32_t rootLength = 0;
  const uint8_t* value = ResidentValue(root, &rootLength);
  const uint32_t blockBytes = U32(value, kRootBlockSize);
  const uint32_t nameLength = AttributeNameLength(root);
  std::vector<char16_t> name(nameLength);
  for (uint32_t i = 0; i < nameLength; ++i) name[i] = U16(AttributeName(root), 2 * i);

  // In the record when it holds them; else wherever the file's attribute list says.
  uint8_t* allocation = record.FindAttr(kIndexAllocation, 0, name.data(), nameLength);
  uint8_t* bitmap = record.FindAttr(kBitmapAttribute, 0, name.data(), nameLength);
  AttributeEnumerator file(volume);
  if ((!allocation || !bitmap) && record.FindAttr(kAttributeList)) {
    file.Open(record.BaseRecord());
    allocation = file.Find(kIndexAllocation, 0, name.data(), nameLength);
    bitmap = file.Find(kBitmapAttribute, 0, name.data(), nameLength);
  }
  if (!allocation ||
      Checked(CopyPlanValue::kIndexAllocationStored, AttributeIsNonResident(allocation)) == 0)
    throw Error(kAllocationCorrupted);
  const uint64_t bytes = Checked(CopyPlanValue::kIndexAllocationBytes, ValueBytes(allocation));
  if (blockBytes == 0 || bytes == 0 || bytes % blockBytes != 0 ||
      bytes > U64(allocation, kAttrAllocatedSize)) {
    throw Error(kAllocationSize);
  }
  const uint64_t blocks = bytes / blockBytes;
  if (!bitmap) throw Error(kBitmapCorrupted);
  const uint64_t bitmapBytes = Checked(CopyPlanValue::kIndexBitmapBytes, ValueBytes(bitmap));
  if (bitmapBytes * 8 < blocks || bitmapBytes > 0xFFFFFFFFu / 8) throw Error(kBitmapSize);
  Bitmap inUse;
  volume.LoadAttributeBitmap(inUse, static_cast<uint32_t>(bitmapBytes * 8), true, bitmap,
                             kBitmapCorrupted);
  // Bits past the last block name blocks the allocation does not hold.
  for (uint64_t bit = blocks; bit < bitmapBytes * 8; ++bit)
    if (inUse.Test(static_cast<uint32_t>(bit))) throw Error(kBitmapCorrupted);
}

}  // namespace resizer
