// The volume's upcase table, loaded from record 10 and checked before names are compared with it.
#include "files/file_error.h"
#include "fsdrivers/ntfs/ntfs_attr.h"
#include "fsdrivers/ntfs/ntfs_driver.h"
#include "fsdrivers/ntfs/ntfs_file_record.h"
#include "fsdrivers/ntfs/ntfs_holders.h"
#include "fsdrivers/ntfs/ntfs_mft.h"
#include "fsproc/ntfs/ntfs_fields.h"

namespace ntfs {

using namespace resizer::ntfs_fields;

bool IsSoundUpcaseTable(const std::vector<char16_t>& table) {
  const size_t size = table.size();
  for (size_t i = 0; i < size; ++i) {
    const char16_t entry = table[i];
    if (entry != i && (entry >= size || table[entry] != entry)) return false;
    if (i < 128) {
      const auto ascii = static_cast<char16_t>(i >= 'a' && i <= 'z' ? i - 'a' + 'A' : i);
      if (entry != ascii) return false;
    }
    if (i != 0 && entry == 0) return false;
  }
  return true;
}

std::vector<char16_t> LoadUpcaseTable(NTFSDriver& volume) {
  RecordHolder record(volume, volume.file_records->Open(kUpcaseRecord));
  AttributeHolder data(record->OpenAttribute(kData, 0, u""), record.get());
  if (!data) throw fe_corrupted;
  const uint64_t size = data->GetSize();
  std::vector<uint8_t> bytes(size);
  if (size != 0 && data->Read(0, static_cast<uint32_t>(size), bytes.data()) != size) throw fe_read;
  std::vector<char16_t> table(size / 2);
  for (size_t i = 0; i < table.size(); ++i) {
    table[i] = static_cast<char16_t>(U16(bytes.data(), static_cast<uint32_t>(2 * i)));
  }
  if (!IsSoundUpcaseTable(table)) throw fe_corrupted;
  return table;
}

}  // namespace ntfs
