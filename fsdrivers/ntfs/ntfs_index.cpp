#include "fsdrivers/ntfs/ntfs_index.h"

#include "files/file_error.h"
#include "fsdrivers/ntfs/ntfs_base_file_record.h"
#include "fsdrivers/ntfs/ntfs_driver.h"

namespace ntfs {

Index::Index(NTFSDriver& volume, BaseFileRecord* record, const std::vector<char16_t>& upcase,
             uint32_t indexed_type)
    : volume_(volume), record_(record), upcase_(upcase), indexed_type_(indexed_type) {}

Index::~Index() = default;

std::unique_ptr<Index> Index::Create(NTFSDriver& volume, BaseFileRecord* record,
                                     std::u16string_view, uint32_t indexed_type,
                                     const std::vector<char16_t>& upcase) {
  return std::unique_ptr<Index>(new Index(volume, record, upcase, indexed_type));
}

std::unique_ptr<Index> Index::Open(NTFSDriver& volume, BaseFileRecord* record, std::u16string_view,
                                   const std::vector<char16_t>& upcase) {
  return std::unique_ptr<Index>(new Index(volume, record, upcase, 0));
}

std::unique_ptr<IndexCursor> Index::Find(const uint8_t*) { return nullptr; }
std::unique_ptr<IndexCursor> Index::Begin() { throw fe_end_of_data; }
std::unique_ptr<IndexCursor> Index::Insert(const uint8_t*) { throw fe_not_supported; }
void Index::Remove(std::unique_ptr<IndexCursor>) { throw fe_not_supported; }
void Index::Replace(const IndexPosition&, const uint8_t*) { throw fe_not_supported; }
void Index::ResetRoot() { throw fe_not_supported; }
bool IndexCursor::Next() { return false; }
bool IndexCursor::Seek(const uint8_t*) { return false; }

}  // namespace ntfs
