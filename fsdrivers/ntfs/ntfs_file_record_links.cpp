// Hard links ($FILE_NAME attributes) and the index flags of a file's base record.
#include <cstring>

#include "files/file_error.h"
#include "fsdrivers/ntfs/ntfs_attr.h"
#include "fsdrivers/ntfs/ntfs_driver.h"
#include "fsdrivers/ntfs/ntfs_file_record.h"
#include "fsdrivers/ntfs/ntfs_headers.h"
#include "fsdrivers/ntfs/ntfs_holders.h"

namespace ntfs {

using namespace resizer::ntfs_fields;

namespace {

constexpr uint8_t kNamespacePosix = 0;
constexpr uint8_t kNamespaceWin32 = 1;
constexpr uint8_t kNamespaceWin32AndDos = 3;
constexpr uint32_t kIndexRootMinimum = 48;
constexpr uint16_t kRecViewIndex = 0x0008;

std::u16string NameOf(const uint8_t* value) {
  return ReadName(value + kNameText, value[kNameLength]);
}

bool IsShortLongPair(uint8_t a, uint8_t b) {
  return (a == kNamespaceWin32 && b == kNamespaceDos) ||
         (a == kNamespaceDos && b == kNamespaceWin32);
}

}  // namespace

void BaseFileRecordImpl::AddName(const uint8_t* value, uint32_t length) {
  AttributeHolder name(NewAttribute(kFileName, u"", true), this);
  if (name->Write(0, length, value) != length) throw fe_write;
  name->MarkIndexed();
  ChangeLinkCount(+1);
}

std::pair<std::u16string, std::u16string> BaseFileRecordImpl::RemoveName(const uint8_t* value) {
  const std::u16string wanted = NameOf(value);
  const uint8_t wanted_space = value[kNameNamespace];
  AttributeHolder link;
  AttributeHolder partner;
  std::pair<std::u16string, std::u16string> names;
  bool link_ends_search = false;
  AttributeHolder current(NextAttribute(nullptr), this);
  while (current && !(link && (partner || link_ends_search))) {
    Attribute* examined = current.get();
    if (HeaderType(examined->GetHeader()) == kFileName) {
      const uint64_t size = current->GetSize();
      std::vector<uint8_t> here(size);
      if (current->Read(0, static_cast<uint32_t>(size), here.data()) != size) throw fe_read;
      if (size > kNameText && std::memcmp(here.data(), value, 8) == 0) {
        const uint8_t space = here[kNameNamespace];
        if (!link && space == wanted_space &&
            NamesEqualUpcased(volume_, NameOf(here.data()), wanted)) {
          names.first = NameOf(here.data());
          link_ends_search = space == kNamespacePosix || space == kNamespaceWin32AndDos;
          link.Assign(current.Release(), this);
        } else if (!partner && IsShortLongPair(space, wanted_space)) {
          names.second = NameOf(here.data());
          partner.Assign(current.Release(), this);
        }
      }
    }
    Attribute* next = NextAttribute(examined);
    current.Assign(next, this);
  }
  current.Reset();
  if (!link && !partner) throw fe_corrupted;
  for (AttributeHolder* found : {&link, &partner}) {
    if (!*found) continue;
    if (DeleteAttribute(found->get(), true) != nullptr) throw fe_ntfs_refused;
    found->Release();
  }
  return names;
}

void BaseFileRecordImpl::SetIndexFlag(std::u16string_view index_name, uint32_t indexed_type) {
  AttributeHolder root(OpenAttribute(kIndexRoot, 0, index_name), this);
  if (!root || root->GetSize() < kIndexRootMinimum) throw fe_corrupted;
  const uint64_t size = root->GetSize();
  std::vector<uint8_t> value(size);
  if (root->Read(0, static_cast<uint32_t>(size), value.data()) != size) throw fe_read;
  if (U32(value.data(), 0) != indexed_type) throw fe_corrupted;
  const uint16_t flag = indexed_type == kFileName ? kRecDirectory : kRecViewIndex;
  const uint16_t flags = U16(base_, kRecFlags);
  if (flags & flag) return;
  Put16(base_, kRecFlags, static_cast<uint16_t>(flags | flag));
  WriteRecord(number_);
}

}  // namespace ntfs
