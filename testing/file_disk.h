#pragma once
// The disk of the tests, a plain_disk whose sector n is the bytes at n x sector size of an
// image, either a host file (an image or a loop device the test made, opened under the device
// guard) or a byte vector in memory. Any sector size the engine accepts can be emulated over the
// same bytes. Faults are injected per sector and per direction, optionally for a number of
// attempts only; a failed read can scribble into the caller's buffer as a real device may; a
// cancel request can be raised after a number of transferred sectors; and every device_op call is
// logged. Faults and the log sit below the robust transfer, so sector_op shows the engine's own
// fallback, questions and skip counting on top of them. Requests from several threads are taken
// one at a time: the image file has one position.

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "disk/plain_disk.h"
#include "files/file_object.h"
#include "testing/mem_file.h"

namespace vtest {

class FileDisk : public plain_disk {
 public:
  static constexpr uint32_t kAlways = std::numeric_limits<uint32_t>::max();
  // The byte a scribbling failed read leaves in the first half of the failed sector.
  static constexpr uint8_t kScribble = 0xA5;

  // Null when the file cannot be opened, the sector size is refused, or the image holds no whole
  // sector or more than 2^32 sectors; a partial last sector is not part of the disk.
  static std::unique_ptr<FileDisk> OpenImage(const std::string& path, uint32_t sector_size = 512,
                                             bool read_only = false);
  // A zero-filled disk of sectors sectors in memory.
  static std::unique_ptr<FileDisk> InMemory(uint32_t sectors, uint32_t sector_size = 512);

  // Reads and writes whole sectors of the image; op 5 succeeds and is counted. A request that
  // reaches beyond the last sector fails.
  bool device_op(int32_t op, uint32_t first, void* buffer, uint32_t count, uint32_t& done) override;
  bool is_cancelled() override;
  // Flushes the host file (fsync) and counts the call; fails while FailFlushes is set.
  bool flush() override;

  // Every device_op attempt that touches the sector fails, the first `times` attempts only
  // unless kAlways. A failing request transfers the sectors before the bad one and stops there.
  void FailReads(uint32_t sector, uint32_t times = kAlways);
  void FailWrites(uint32_t sector, uint32_t times = kAlways);
  // A failed read fills the first half of the failed sector with kScribble.
  void set_scribble_on_failure(bool scribble) { scribble_on_failure_ = scribble; }
  // Every flush fails from now on (or works again).
  void FailFlushes(bool fail) { fail_flushes_ = fail; }
  // is_cancelled answers true once this many sectors were transferred by device_op.
  void CancelAfter(uint64_t sectors) { cancel_after_ = sectors; }

  struct Call {
    int32_t op;
    uint32_t first;
    uint32_t count;
    bool operator==(const Call&) const = default;
  };
  const std::vector<Call>& calls() const { return calls_; }
  void ClearCalls() { calls_.clear(); }
  uint32_t reread_requests() const { return reread_requests_; }
  // Flushes asked for; sectors written by device_op in all, and before the last flush.
  uint32_t flushes() const { return flushes_; }
  uint64_t sectors_written() const { return written_; }
  uint64_t written_before_last_flush() const { return written_at_flush_; }
  // Sees each call, and the caller's buffer as it is, before the device acts on it.
  std::function<void(const Call&, const void* buffer)> on_device_op;

  // The image bytes, past faults and log.
  std::vector<uint8_t> Peek(uint32_t first, uint32_t count = 1);
  void Poke(uint32_t first, const std::vector<uint8_t>& bytes);
  // The bytes of an in-memory disk; null over a host file.
  MemFile* memory() { return memory_; }

 private:
  FileDisk(std::unique_ptr<rio_file> file, MemFile* memory);
  bool Open(uint32_t sector_size);
  // The first faulty sector of the range for op, its fault consumed; kAlways when none.
  uint32_t TakeFault(int32_t op, uint32_t first, uint32_t count);
  bool Transfer(int32_t op, uint32_t first, void* buffer, uint32_t count);

  std::unique_ptr<rio_file> file_;
  MemFile* memory_;
  std::map<uint32_t, uint32_t> read_faults_;  // sector -> attempts left to fail
  std::map<uint32_t, uint32_t> write_faults_;
  bool scribble_on_failure_ = false;
  uint64_t cancel_after_ = std::numeric_limits<uint64_t>::max();
  uint64_t transferred_ = 0;
  std::vector<Call> calls_;
  uint32_t reread_requests_ = 0;
  bool fail_flushes_ = false;
  uint32_t flushes_ = 0;
  uint64_t written_ = 0;
  uint64_t written_at_flush_ = 0;
};

}  // namespace vtest
