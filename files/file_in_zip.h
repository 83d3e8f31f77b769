#pragma once
// One member of a zip_file as a readable stream: stored members are copied, deflated ones
// inflated through one 32 KiB input buffer. The local header is checked when the member is
// opened, the CRC-32 at the first read after the last byte. A refused member (unsupported method
// 14, damaged header 13, unreadable header 1, no memory 6) keeps its error and reads nothing.
// It reads through the zip_file's archive stream, seeking before every read, so several members
// may be read in turn; the zip_file must outlive it.

#include <zlib.h>

#include <cstdint>
#include <memory>

#include "files/file_object.h"

class zip_file;

class file_in_zip : public si_file {
 public:
  // entry: the member's central-directory entry inside the zip_file's copy.
  file_in_zip(zip_file& zip, const uint8_t* entry);
  ~file_in_zip() override;
  file_in_zip(const file_in_zip&) = delete;
  file_in_zip& operator=(const file_in_zip&) = delete;

  void read(void* buffer, uint32_t length, uint32_t& done) override;
  // Members cannot go back: error 14, the position stays.
  uint64_t rewind() override;
  uint64_t get_size() override { return size_; }

 private:
  int32_t Open();
  int32_t StartInflating();
  uint32_t ReadStored(uint8_t* buffer, uint32_t length);
  uint32_t ReadDeflated(uint8_t* buffer, uint32_t length);
  bool RefillInput();

  zip_file& zip_;
  const uint8_t* entry_;
  z_stream inflater_{};
  bool inflating_ = false;
  std::unique_ptr<uint8_t[]> input_buffer_;
  uint64_t header_position_ = 0;
  uint64_t read_position_ = 0;
  uint32_t crc_ = 0;
  uint32_t packed_left_ = 0;
  uint32_t unpacked_left_ = 0;
  uint64_t size_ = 0;
};
