#pragma once
// Crafted NTFS log restart pages for the log tests: a valid version 1.1 "RSTR" page with clients,
// protected by its update sequence, whose fields a test then spoils one at a time.

#include <cstdint>
#include <vector>

namespace vtest {

struct LogClient {
  uint64_t oldest_lsn = 0;
  uint64_t restart_lsn = 0;
  const char16_t* name = u"NTFS";
};

struct RestartPageLayout {
  uint32_t magic = 0x52545352;  // "RSTR"
  uint32_t system_page = 4096;
  uint32_t log_page = 4096;
  uint16_t area_offset = 0;  // 0: just after the update sequence array
  uint16_t major = 1;
  uint16_t minor = 1;
  uint64_t current_lsn = 0x1000;
  uint64_t file_size = 0x400000;
  std::vector<LogClient> clients{LogClient{}};
};

class RestartPage {
 public:
  // Area fields, from the restart area's start.
  static constexpr uint32_t kCurrentLsn = 0x00;
  static constexpr uint32_t kInUseList = 0x0C;
  static constexpr uint32_t kClientArray = 0x30;       // from the area, in version 1.1 pages
  static constexpr uint32_t kPlainClientArray = 0x28;  // from the area, in the others
  static constexpr uint32_t kClientBytes = 160;

  explicit RestartPage(const RestartPageLayout& layout = {});

  // The in-memory page, update sequence undone.
  std::vector<uint8_t>& bytes() { return bytes_; }
  // The page as it lies on disk: update sequence applied (strides of 512 bytes).
  std::vector<uint8_t> Protected() const;
  uint32_t area() const { return area_; }
  uint32_t ClientAt(uint32_t index) const { return area_ + clients_ + index * kClientBytes; }

  void Put16(uint32_t offset, uint16_t v);
  void Put64(uint32_t offset, uint64_t v);
  uint64_t Get64(uint32_t offset) const;

 private:
  std::vector<uint8_t> bytes_;
  uint32_t area_;
  uint32_t clients_;
};

// The page bytes read back from disk with the update sequence undone (strides of 512 bytes).
std::vector<uint8_t> Unprotected(std::vector<uint8_t> page);

}  // namespace vtest
