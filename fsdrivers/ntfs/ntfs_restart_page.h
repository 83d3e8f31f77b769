#pragma once
// The restart pages of an NTFS log ("RSTR", or "CHKD" when a disk check left them): the checks a
// page must pass before the log reset trusts its restart area and client records, and the field
// accessors the reset uses. Pure functions over page bytes; the page buffer is never read past
// its length.

#include <cstdint>
#include <span>

namespace ntfs::restart {

inline constexpr uint32_t kRstr = 0x52545352;  // "RSTR"
inline constexpr uint32_t kRcrd = 0x44524352;  // "RCRD"
inline constexpr uint32_t kChkd = 0x444B4843;  // "CHKD"

// The first read of a candidate page; also the length a "CHKD" page is taken with when the rest
// of it cannot be trusted.
inline constexpr uint32_t kFirstBytes = 512;
// Log pages may start their update sequence array this early.
inline constexpr uint32_t kUsaMinimumOffset = 30;
inline constexpr uint32_t kClientBytes = 160;
inline constexpr uint16_t kNoClient = 0xFFFF;

uint32_t Magic(std::span<const uint8_t> page);
uint32_t SystemPageSize(std::span<const uint8_t> page);
uint32_t AreaOffset(std::span<const uint8_t> page);
uint16_t InUseList(std::span<const uint8_t> page);
// The client array's offset from the page start.
uint32_t ClientArray(std::span<const uint8_t> page);

// The header's checks; a page found at a nonzero position must lie at its system page size.
bool HeaderValid(std::span<const uint8_t> page, uint64_t position);
// The restart area's checks (the header's first).
bool AreaValid(std::span<const uint8_t> page);
// Both lists walk from their first index along the next links within the client count, none
// longer than the count, and each list's first client has no previous one.
bool ClientListsValid(std::span<const uint8_t> page);
// The restart area ends within the first 510 bytes, the part no update sequence word covers.
bool AreaInFirstStride(std::span<const uint8_t> page);

// Clears the LSNs of the in-use clients named "NTFS", moving the smaller nonzero one into the
// current LSN; true when a client changed. The lists must have passed their checks.
bool ResetClients(std::span<uint8_t> page);

}  // namespace ntfs::restart
