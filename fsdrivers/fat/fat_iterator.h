#pragma once
// A position in a FAT directory's listing. It keeps its directory in use while it lives.

#include <cstdint>
#include <string>

#include "fsdrivers/fat/fat_driver.h"

class FATDriver::FATIterator : public FileSystemDriver::IteratorObject {
 public:
  static constexpr int32_t kBeforeFirst = -1;
  static constexpr int32_t kPastEnd = -2;

  // slot: a listed slot, or kBeforeFirst.
  FATIterator(FATDirectory* directory, int32_t slot);
  ~FATIterator() override;
  FATIterator(const FATIterator&) = delete;
  FATIterator& operator=(const FATIterator&) = delete;

  void Next() override;
  std::unique_ptr<file_identifier> GetIdentifier() override;
  const char16_t* GetName() override;
  const char16_t* GetShortName() override;
  uint64_t GetSize() override;
  uint64_t GetAllocatedSize() override;
  int32_t GetType() override;
  uint64_t GetWriteTime() override;
  uint64_t GetCreateTime() override;
  uint64_t GetAccessTime() override;
  int32_t GetAttributes() override;
  bool IsHidden() override;

  FATDirectory* directory() const { return directory_; }
  int32_t slot() const { return slot_; }

 private:
  // The slot's 32 bytes, null past the end.
  const uint8_t* Entry() const;

  FATDirectory* directory_;
  int32_t slot_;
  std::u16string long_name_;
  std::u16string short_name_;
  bool long_name_read_ = false;
  bool short_name_read_ = false;
};
