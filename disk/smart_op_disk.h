#pragma once
// A sector device with the robust transfer: a request goes to the device in one call, and only
// when that fails is it retried sector by sector, each failed sector put to the application as
// an I/O-error question (abort, retry, skip, or skip this and every later failure). Devices that
// use it implement device_op and call robust_transfer from their sector_op.
//
// Several threads may transfer at once to disjoint sectors (a restore's writers): device_op runs
// unlocked, so a device keeps whatever its requests share under request_lock, and the
// per-sector fallback holds it too, so that questions come one at a time and the skip counts
// stay exact.

#include <cstdint>
#include <memory>

#include "core/mutex.h"
#include "disk/simpledisk.h"

// The answers of the I/O-error question; every other value skips the sector.
enum io_error_answer : int32_t {
  kIoErrorAbort = 1,
  kIoErrorSkip = 2,
  kIoErrorIgnoreAll = 3,
  kIoErrorRetry = 5,
};

class smart_op_disk : public simpledisk {
 public:
  smart_op_disk() = default;
  ~smart_op_disk() override;

  virtual uint8_t* get_aux_block();
  // The id the I/O-error question reports for this device.
  virtual int32_t get_error_id() = 0;
  virtual uint64_t get_device_id();
  // 1-based number of the device on its computer; 0 when it has none.
  virtual int32_t get_number();
  // Handle of the partition a volume is bound to; 0 when none.
  virtual int32_t get_owner_handle();
  virtual uint8_t* get_aux_block2();
  // The device's own transfer, without fallback or questions. The default has no device behind
  // it and fails, leaving done untouched.
  virtual bool device_op(int32_t op, uint32_t first, void* buffer, uint32_t count, uint32_t& done);
  // First sector of this device on the disk below it.
  virtual uint32_t get_base_sector() = 0;
  // Polled before every sector of the per-sector fallback.
  virtual bool is_cancelled();

  // Sectors given up by a skip answer (or under ignore-all) since the device was made or the
  // counts were last cleared. A skipped read leaves zeros in the caller's buffer and a skipped
  // write leaves the disk sector as it was, yet the transfer reports success: the command that
  // ran reads these to warn about lost reads and fail on lost writes.
  uint64_t skipped_reads() const { return skipped_reads_; }
  uint64_t skipped_writes() const { return skipped_writes_; }
  void clear_skipped() { skipped_reads_ = skipped_writes_ = 0; }

  // Owned; filled by the device classes.
  std::unique_ptr<uint8_t[]> aux_block;
  std::unique_ptr<uint8_t[]> aux_block2;
  // Once set, the per-sector fallback refuses to go on, for the rest of the device's life.
  uint8_t cancelled = 0;
  // Set by an ignore-all answer; later failed sectors are skipped without asking.
  uint8_t ignore_errors = 0;

 protected:
  // Over the state the device's requests share. Recursive: a request may start another.
  Mutex request_lock;

  // The body of sector_op for robust devices: true when every sector was transferred or skipped,
  // false on abort, cancel or an unknown op.
  bool robust_transfer(int32_t op, uint32_t first, void* buffer, uint32_t count, uint32_t& done);

 private:
  enum class SectorOutcome { kDone, kSkipped, kStop };
  SectorOutcome transfer_one_sector(int32_t op, uint32_t sector, uint8_t* sector_bytes);
  int32_t answer_for_failed_sector(int32_t op, uint32_t sector);
  void count_skip(int32_t op);

  uint64_t skipped_reads_ = 0;
  uint64_t skipped_writes_ = 0;
};
