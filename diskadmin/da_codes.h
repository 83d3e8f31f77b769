#pragma once
// Engine codes and window values that several parts of the disk-administration layer share.

#include <cstdint>

namespace diskadmin {

// Engine command and query 107: the cancel request (the replay stops after its current command).
inline constexpr int kCancelRequest = 107;
// The pending dialog: its caption, its options (0x100000 is its cancel button, which also keeps
// the wait cursor untouched) and the placement of the layer's dialogs.
inline constexpr int kPendingCaption = 2385;
inline constexpr uint32_t kPendingOptions = 0x320000;
inline constexpr uint32_t kPendingCancelOption = 0x100000;
inline constexpr uint32_t kPlaceCentred = 4;

}  // namespace diskadmin
