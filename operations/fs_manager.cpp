#include "operations/fs_manager.h"

#include <cassert>

namespace DaProcessor {
namespace {

// NTFS, FAT32, FAT12/16, ext2, ext3, ReiserFS, XFS, JFS, Linux swap, none.
constexpr int32_t kDisplayOrder[] = {6, 9, 8, 4, 3, 1, 5, 2, 10, 0};
constexpr int kFat32 = 9;

}  // namespace

FsManager::FsManager()
    : kinds_(kDisplayOrder), count_(sizeof(kDisplayOrder) / sizeof(kDisplayOrder[0])) {}

bool FsManager::Offers(int /*kind*/) const { return true; }

int FsManager::DefaultKind() const { return kFat32; }

uint32_t FsManager::IndexOf(int kind) const {
  for (uint32_t i = 0; i < count_; ++i) {
    if (kinds_[i] == kind) return i;
  }
  return 0;
}

uint32_t FsManager::Count() const { return count_; }

int FsManager::KindAt(uint32_t index) const {
  assert(index < count_);
  return kinds_[index];
}

}  // namespace DaProcessor
