#pragma once
// $LogFile as a read-write file object over the unnamed $DATA of record 2, with the search for
// the log's restart pages and their write-back that the log reset uses. Errors of the file object
// itself go to last_error (17 without record 2, 13 without its $DATA, 2 for a read past the end);
// file_errors of the record and attribute layers pass through to the caller, so that a log that
// cannot be read or written stops the change that wanted it reset. Used under the volume's
// operation lock.

#include <cstdint>
#include <vector>

#include "files/file_object.h"
#include "fsdrivers/ntfs/ntfs_holders.h"

namespace ntfs {

class NTFSDriver;

class LogFile : public rio_file {
 public:
  explicit LogFile(NTFSDriver& volume);
  ~LogFile() override;

  void read(void* buffer, uint32_t length, uint32_t& done) override;
  void write(const void* buffer, uint32_t length, uint32_t& done) override;
  uint64_t get_size() override;
  uint64_t seek(uint64_t position) override;
  uint64_t seek_relative(int64_t offset) override;
  uint64_t seek_from_end(int64_t offset) override;
  // The log keeps its size: 14.
  void set_size(uint64_t size) override;

  // The first usable restart page from position on (candidates position, then doubled; 0, 512,
  // 1024, ... from 0); page receives its bytes, whole or, for a "CHKD" page that is not usable
  // whole, its first 512. position ends at the page found. False at an "RCRD" page or the end.
  bool FindRestartPage(uint64_t& position, std::vector<uint8_t>& page);
  // Writes a restart page (update sequence undone) back at position after checking it again;
  // false when it is refused or not written whole.
  bool WriteRestartPage(const std::vector<uint8_t>& page, uint64_t position);

 private:
  // The candidate's page, or false to go on with the next.
  bool TakePage(uint64_t position, std::vector<uint8_t>& page);
  bool ReadAt(uint64_t position, uint8_t* into, uint32_t length);

  RecordHolder record_;
  AttributeHolder data_;
  uint64_t position_ = 0;
};

}  // namespace ntfs
