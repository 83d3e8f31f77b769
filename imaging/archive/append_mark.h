#pragma once
// The mark an appender leaves in a plain archive file: where the backup run it is writing
// started, which is the end of the archive as it was before. It is written where the run starts
// and again at least every kAppendMarkSpacing bytes of its chunks, as filler that no map
// references, so every reader skips it. When a run is cut short (a kill, a crash, a power cut)
// the file no longer ends in a trailer; an opener then reads back from the end only as far as
// the latest mark, and from it finds the earlier end, where the last whole state's trailer sits.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace resizer {

inline constexpr size_t kAppendMarkSize = 32;
// Marks are this close in the chunk stream; a single chunk map or digest table may stretch a gap.
inline constexpr uint64_t kAppendMarkSpacing = uint64_t(1) << 20;

struct AppendMark {
  uint64_t position;  // where the mark itself lies: a copy of it elsewhere is no mark
  uint64_t stateEnd;  // the archive's length before the run, at most position
};

std::array<uint8_t, kAppendMarkSize> EncodeAppendMark(const AppendMark& mark);

// The mark found at position, or none when the bytes there are not one written for that place.
std::optional<AppendMark> DecodeAppendMark(std::span<const uint8_t, kAppendMarkSize> bytes,
                                           uint64_t position);

// Whether bytes begin the mark that starts a run at position: what a run cut short inside its
// first mark leaves.
bool IsStartMarkPrefix(std::span<const uint8_t> bytes, uint64_t position);

// Offsets within bytes at which a whole mark's signature begins, the last first.
std::vector<size_t> AppendMarkCandidates(std::span<const uint8_t> bytes);

}  // namespace resizer
