#pragma once
// Walks the central directory of a zip_file. Every entry is a regular file, also a name that
// ends in "/". The iterator points into the zip_file's copy of the directory, which must
// outlive it.

#include <cstdint>
#include <string>

#include "files/dir_object.h"

class zip_iterator : public i_dir::iterator {
 public:
  // Stands on the first of count entries (at least one); the zip_file has checked that they all
  // lie inside its directory copy.
  zip_iterator(const uint8_t* first_entry, uint32_t count);

  void next() override;
  std::unique_ptr<file_identifier> get_identifier() override { return nullptr; }
  const char16_t* get_name() override;
  uint64_t get_size() override;
  // The compressed size.
  uint64_t get_allocated_size() override;
  int32_t get_type() override { return 0; }

  // The current central-directory entry.
  const uint8_t* entry() const { return entry_; }

 private:
  void TakeName();

  const uint8_t* entry_;
  uint32_t remaining_;
  std::u16string name_;
};
