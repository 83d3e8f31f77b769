#include "fsdrivers/ntfs/ntfs_restart_page.h"

#include <algorithm>
#include <bit>

#include "core/byte_order.h"

namespace ntfs::restart {

namespace {

// Header fields.
constexpr uint32_t kUsaOffset = 0x04;
constexpr uint32_t kSystemPageSize = 0x10;
constexpr uint32_t kLogPageSize = 0x14;
constexpr uint32_t kAreaOffset = 0x18;
constexpr uint32_t kMinorVersion = 0x1A;
constexpr uint32_t kMajorVersion = 0x1C;
// Restart area fields, from its start.
constexpr uint32_t kCurrentLsn = 0x00;
constexpr uint32_t kClientCount = 0x08;
constexpr uint32_t kFreeList = 0x0A;
constexpr uint32_t kInUseList = 0x0C;
constexpr uint32_t kSequenceBits = 0x10;
constexpr uint32_t kAreaLength = 0x14;
constexpr uint32_t kClientArrayOffset = 0x16;
constexpr uint32_t kFileSize = 0x18;
constexpr uint32_t kRecordHeaderLength = 0x24;
constexpr uint32_t kPageDataOffset = 0x26;
constexpr uint32_t kPlainClientArray = 0x28;
// Client record fields.
constexpr uint32_t kOldestLsn = 0x00;
constexpr uint32_t kRestartLsn = 0x08;
constexpr uint32_t kPreviousClient = 0x10;
constexpr uint32_t kNextClient = 0x12;
constexpr uint32_t kNameBytes = 0x1C;
constexpr uint32_t kName = 0x20;

constexpr uint32_t kMaxAreaOffset = 486;
// The last two bytes of the first stride belong to the update sequence.
constexpr uint32_t kFirstStrideEnd = 510;
constexpr uint32_t kSequenceBitsBase = 67;
constexpr char16_t kNtfsClient[] = u"NTFS";

// A field past the buffer reads as 0; the checks refuse what that leaves.
template <class T>
T Get(std::span<const uint8_t> page, uint64_t offset) {
  if (offset + sizeof(T) > page.size()) return 0;
  return Processor::LoadLe<T>(page.data() + offset);
}

bool PowerOfTwo(uint32_t v) { return std::has_single_bit(v); }
bool Aligned8(uint64_t v) { return v % 8 == 0; }

bool Version11(std::span<const uint8_t> page) {
  return Get<uint16_t>(page, kMajorVersion) == 1 && Get<uint16_t>(page, kMinorVersion) != 0;
}

uint16_t AreaField16(std::span<const uint8_t> page, uint32_t field) {
  return Get<uint16_t>(page, uint64_t{AreaOffset(page)} + field);
}

uint16_t ClientCount(std::span<const uint8_t> page) { return AreaField16(page, kClientCount); }

bool ListHeadValid(uint16_t head, uint16_t count) { return head == kNoClient || head < count; }

// The client record of index, or an empty span when it lies past the page.
std::span<const uint8_t> Client(std::span<const uint8_t> page, uint16_t index) {
  const uint64_t at = ClientArray(page) + uint64_t{index} * kClientBytes;
  if (at + kClientBytes > page.size()) return {};
  return page.subspan(at, kClientBytes);
}

bool ListValid(std::span<const uint8_t> page, uint16_t head) {
  const uint16_t count = ClientCount(page);
  uint32_t length = 0;
  for (uint16_t index = head; index != kNoClient;) {
    if (index >= count || ++length > count) return false;
    const std::span<const uint8_t> client = Client(page, index);
    if (client.empty()) return false;
    if (index == head && Get<uint16_t>(client, kPreviousClient) != kNoClient) return false;
    index = Get<uint16_t>(client, kNextClient);
  }
  return true;
}

bool IsNtfsClient(std::span<const uint8_t> client) {
  if (Get<uint32_t>(client, kNameBytes) != 8) return false;
  for (uint32_t i = 0; i < 4; ++i) {
    if (Get<uint16_t>(client, kName + 2 * i) != kNtfsClient[i]) return false;
  }
  return true;
}

// Clears one client's LSNs; true when one was set.
bool ResetClient(uint8_t* client, uint8_t* current_lsn) {
  const auto oldest = Processor::LoadLe<uint64_t>(client + kOldestLsn);
  const auto restart = Processor::LoadLe<uint64_t>(client + kRestartLsn);
  if (oldest == 0 && restart == 0) return false;
  const uint64_t earliest = std::min(oldest, restart);
  if (earliest != 0) Processor::StoreLe(current_lsn, earliest);
  Processor::StoreLe(client + kOldestLsn, uint64_t{0});
  Processor::StoreLe(client + kRestartLsn, uint64_t{0});
  return true;
}

}  // namespace

uint32_t Magic(std::span<const uint8_t> page) { return Get<uint32_t>(page, 0); }
uint32_t SystemPageSize(std::span<const uint8_t> page) {
  return Get<uint32_t>(page, kSystemPageSize);
}
uint32_t AreaOffset(std::span<const uint8_t> page) { return Get<uint16_t>(page, kAreaOffset); }
uint16_t InUseList(std::span<const uint8_t> page) { return AreaField16(page, kInUseList); }

uint32_t ClientArray(std::span<const uint8_t> page) {
  const uint32_t offset =
      Version11(page) ? AreaField16(page, kClientArrayOffset) : kPlainClientArray;
  return AreaOffset(page) + offset;
}

bool HeaderValid(std::span<const uint8_t> page, uint64_t position) {
  const uint32_t magic = Magic(page);
  if (magic != kRstr && magic != kChkd) return false;
  const uint32_t system_page = SystemPageSize(page);
  const uint32_t log_page = Get<uint32_t>(page, kLogPageSize);
  if (!PowerOfTwo(system_page) || system_page < 512) return false;
  if (!PowerOfTwo(log_page) || log_page <= 511) return false;
  const uint32_t area = AreaOffset(page);
  const uint32_t usa_end = Get<uint16_t>(page, kUsaOffset) + 2 * (system_page / 512) + 2;
  if (!Aligned8(area) || area > system_page || area < usa_end || area > kMaxAreaOffset) {
    return false;
  }
  if (Get<uint16_t>(page, kMajorVersion) >= 2) return false;
  return position == 0 || position == system_page;
}

bool AreaValid(std::span<const uint8_t> page) {
  const uint64_t area = AreaOffset(page);
  const uint16_t count = ClientCount(page);
  const uint64_t clients_end = ClientArray(page) - area + uint64_t{count} * kClientBytes;
  if (!Aligned8(ClientArray(page) - area) || ClientArray(page) > kFirstStrideEnd) return false;
  if (SystemPageSize(page) < clients_end) return false;
  if (!ListHeadValid(AreaField16(page, kFreeList), count)) return false;
  if (!ListHeadValid(InUseList(page), count)) return false;
  const uint64_t file_size = Get<uint64_t>(page, area + kFileSize);
  const auto bits = static_cast<uint32_t>(std::bit_width(file_size));
  if (Get<uint32_t>(page, area + kSequenceBits) != kSequenceBitsBase - bits) return false;
  if (!Version11(page)) return true;
  const uint16_t length = AreaField16(page, kAreaLength);
  return area + length <= SystemPageSize(page) && length >= clients_end &&
         Aligned8(AreaField16(page, kRecordHeaderLength)) &&
         Aligned8(AreaField16(page, kPageDataOffset));
}

bool ClientListsValid(std::span<const uint8_t> page) {
  return ListValid(page, AreaField16(page, kFreeList)) && ListValid(page, InUseList(page));
}

bool AreaInFirstStride(std::span<const uint8_t> page) {
  return AreaOffset(page) + AreaField16(page, kAreaLength) <= kFirstStrideEnd;
}

bool ResetClients(std::span<uint8_t> page) {
  uint8_t* current_lsn = page.data() + AreaOffset(page) + kCurrentLsn;
  bool changed = false;
  uint32_t visited = 0;
  for (uint16_t index = InUseList(page); index != kNoClient && visited++ < ClientCount(page);) {
    const std::span<const uint8_t> client = Client(page, index);
    if (client.empty()) break;
    auto* bytes = const_cast<uint8_t*>(client.data());
    if (IsNtfsClient(client)) changed |= ResetClient(bytes, current_lsn);
    index = Get<uint16_t>(client, kNextClient);
  }
  return changed;
}

}  // namespace ntfs::restart
