#include "imaging/archive/append_mark.h"

#include <zlib.h>

#include <algorithm>
#include <functional>

#include "core/byte_order.h"

namespace resizer {

namespace {

// signature (8) | own position (u64) | state end (u64) | zero (u32) | CRC-32 of the 28 before
constexpr std::array<uint8_t, 8> kSignature = {'V', 'R', 'A', 'P', 'P', 'E', 'N', 'D'};
constexpr size_t kPositionAt = 8;
constexpr size_t kStateEndAt = 16;
constexpr size_t kReservedAt = 24;
constexpr size_t kChecksumAt = 28;

uint32_t Checksum(const uint8_t* bytes) {
  return uint32_t(crc32_z(crc32_z(0, nullptr, 0), bytes, kChecksumAt));
}

}  // namespace

std::array<uint8_t, kAppendMarkSize> EncodeAppendMark(const AppendMark& mark) {
  std::array<uint8_t, kAppendMarkSize> bytes{};
  std::copy(kSignature.begin(), kSignature.end(), bytes.begin());
  Processor::StoreLe(&bytes[kPositionAt], mark.position);
  Processor::StoreLe(&bytes[kStateEndAt], mark.stateEnd);
  Processor::StoreLe(&bytes[kReservedAt], uint32_t(0));
  Processor::StoreLe(&bytes[kChecksumAt], Checksum(bytes.data()));
  return bytes;
}

std::optional<AppendMark> DecodeAppendMark(std::span<const uint8_t, kAppendMarkSize> bytes,
                                           uint64_t position) {
  if (!std::equal(kSignature.begin(), kSignature.end(), bytes.begin())) return std::nullopt;
  if (Processor::LoadLe<uint32_t>(&bytes[kChecksumAt]) != Checksum(bytes.data()))
    return std::nullopt;
  AppendMark mark{Processor::LoadLe<uint64_t>(&bytes[kPositionAt]),
                  Processor::LoadLe<uint64_t>(&bytes[kStateEndAt])};
  if (mark.position != position || mark.stateEnd > position ||
      Processor::LoadLe<uint32_t>(&bytes[kReservedAt]) != 0)
    return std::nullopt;
  return mark;
}

bool IsStartMarkPrefix(std::span<const uint8_t> bytes, uint64_t position) {
  const std::array<uint8_t, kAppendMarkSize> mark = EncodeAppendMark({position, position});
  return bytes.size() <= mark.size() && std::equal(bytes.begin(), bytes.end(), mark.begin());
}

std::vector<size_t> AppendMarkCandidates(std::span<const uint8_t> bytes) {
  std::vector<size_t> found;
  if (bytes.size() < kAppendMarkSize) return found;
  const auto* first = bytes.data();
  const auto* last = first + (bytes.size() - kAppendMarkSize + kSignature.size());
  const std::boyer_moore_horspool_searcher searcher(kSignature.begin(), kSignature.end());
  for (const uint8_t* at = first;;) {
    at = std::search(at, last, searcher);
    if (at == last) break;
    found.push_back(size_t(at - first));
    ++at;
  }
  std::reverse(found.begin(), found.end());
  return found;
}

}  // namespace resizer
