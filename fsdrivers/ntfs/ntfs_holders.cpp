#include "fsdrivers/ntfs/ntfs_holders.h"

#include "fsdrivers/ntfs/ntfs_base_file_record.h"
#include "fsdrivers/ntfs/ntfs_driver.h"
#include "fsdrivers/ntfs/ntfs_mft.h"

namespace ntfs {

void RecordHolder::Assign(BaseFileRecord* record, bool owned) {
  BaseFileRecord* old = record_;
  const bool old_owned = owned_;
  record_ = record;
  owned_ = owned;
  if (old && old_owned) volume_.file_records->Release(old);
}

void AttributeHolder::Assign(Attribute* attribute, BaseFileRecord* file, bool owned) {
  Attribute* old = attribute_;
  BaseFileRecord* old_file = file_;
  const bool old_owned = owned_;
  attribute_ = attribute;
  file_ = file;
  owned_ = owned;
  if (old && old_owned) old_file->CloseAttribute(old);
}

Attribute* AttributeHolder::Release() {
  Attribute* held = attribute_;
  attribute_ = nullptr;
  owned_ = false;
  return held;
}

}  // namespace ntfs
