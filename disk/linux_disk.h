#pragma once
// The disks of the local machine: local_disk ties a disk to the local computer, and disk_u is a
// disk on a Linux block device node, probed through the kernel's block-device requests, opened
// for direct synchronous I/O where the kernel allows it (through a raw binding when one is free)
// and read and written with positioned I/O. Transfers may come from several threads at once; the
// bounce buffer and reopening the node are under the request lock.

#include <cstdint>
#include <memory>
#include <string>

#include "disk/plain_disk.h"

struct device_record;

class local_disk : public plain_disk {
 public:
  local_disk();
  ~local_disk() override;
};

class disk_u : public local_disk {
 public:
  // Probes the node; ok tells whether the disk is usable.
  disk_u(const std::string& path, bool& ok);
  // Closes the node, releases the raw binding and lets go of the disk's device record.
  ~disk_u() override;

  uint64_t get_device_id() override;
  int32_t get_number() override;
  // Op 2 read, 3 write, 5 ask the kernel to re-read the partition table; others fail.
  bool device_op(int32_t op, uint32_t first, void* buffer, uint32_t count, uint32_t& done) override;
  // fsync of the node: direct I/O bypasses the page cache, not the drive's own write cache.
  bool flush() override;
  const uint8_t* get_identify_block() override;
  bool is_writable() override;
  // Takes over the record the discovery found for the disk; the caller writes it back.
  virtual void attach_device_record(uint32_t number, device_record& record);
  virtual uint32_t get_device_number();

  // Opens the node (or its raw device) in the strongest mode that passes a test read; -1 when
  // none does.
  int open_device(const std::string& path);

  int fd = -1;
  uint8_t writable = 1;
  std::unique_ptr<uint8_t[]> identify_block;
  int32_t raw_binding = -1;
  uint8_t* bounce_buffer = nullptr;
  uint8_t* bounce_aligned = nullptr;
  uint32_t disk_number = 0;
  // Whether the open descriptor moves data around the page cache, so buffers must be aligned.
  uint8_t direct_io = 0;

 private:
  bool probe(const std::string& path);
  void read_geometry();
  void read_identity();
  int open_in_first_working_mode(const std::string& path);
  bool reopen_if_closed();
  bool transfer(int32_t op, uint32_t first, void* buffer, uint32_t count, uint32_t& done);
  bool bounced_transfer(int32_t op, uint32_t first, uint8_t* buffer, uint32_t count,
                        uint32_t& done);
  bool reread_partition_table();
  void take_inquiry_identity(device_record& record);
};

// A disk for the node at path (the system's own path), or null when it cannot be probed.
std::unique_ptr<disk_u> make_linux_disk(const std::string& path);

// The model text as the engine shows it: one space for each run of control characters and
// blanks, none at either end.
std::string fold_model_text(const char* bytes, size_t length);
