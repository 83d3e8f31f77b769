#include "operations/pending_titles.h"

#include <algorithm>

#include "disk/fs_kind.h"

namespace DaProcessor {
namespace {

int64_t Span(const PendingState& state) {
  return int64_t{state.end_cylinder} - int64_t{state.start_cylinder};
}

// With equal cylinder sizes a resize shows as a changed span, else as a changed byte size.
bool IsResized(const PendingState& before, const PendingState& after) {
  if (after.cylinder_size == before.cylinder_size) return Span(after) != Span(before);
  return after.size_bytes != before.size_bytes;
}

// A partition edited on its own (code 8 without a second partition).
int SinglePartitionTitle(const PendingState& b, const PendingState& a) {
  auto marked = [&b](int slot, int marked_slot) { return b.query14 ? marked_slot : slot; };
  bool resized = IsResized(b, a);
  bool same_place = a.disk == b.disk &&
                    (a.start_cylinder == b.start_cylinder || a.end_cylinder == b.end_cylinder);
  if (!same_place) {
    if (a.kind == 0) return 1665;
    if (a.kind == b.kind) return resized ? 1663 : 1662;
    return 1664;
  }
  if (a.kind != 0 && a.kind != b.kind) return resized ? 1655 : marked(1654, 1656);
  if (a.kind != 0 && a.kind == b.kind && resized) return a.primary == b.primary ? 1666 : 1655;
  if (a.primary != b.primary) return marked(1654, 1656);
  if (a.query78_size == b.query78_size) return marked(1650, 1651);
  return fs_kind_is_windows(b.kind) ? marked(1652, 1653) : marked(1648, 1649);
}

// Two partitions joined into one (code 8 with a second partition).
int JoinedPartitionTitle(const PendingState& b, const PendingState& s, const PendingState& a) {
  uint32_t lowest_start = std::min(b.start_cylinder, s.start_cylinder);
  uint32_t highest_end = std::max(b.end_cylinder, s.end_cylinder);
  if (b.query78_size != s.query78_size) return 1658;
  bool same_disk = a.disk == b.disk && b.disk == s.disk;
  if (!same_disk || (a.start_cylinder != lowest_start && a.end_cylinder != highest_end)) {
    return 1660;
  }
  if (a.kind != b.kind || b.kind != s.kind) return 1659;
  uint32_t gap =
      std::max(b.start_cylinder, s.start_cylinder) - std::min(b.end_cylinder, s.end_cylinder);
  bool same_cylinders = a.cylinder_size == b.cylinder_size && b.cylinder_size == s.cylinder_size;
  if (!same_cylinders || Span(a) != int64_t{highest_end} - int64_t{lowest_start} || gap > 1) {
    return 1661;
  }
  return b.primary == s.primary && a.primary != b.primary ? 1659 : 1657;
}

// Codes 10 and 72, by B's query-6 value, B's and A's query-14 flags and whether A has a kind.
int FormatTitle(const PendingState& b, const PendingState& a) {
  static constexpr int kSlots[2][2][2][2] = {
      // [query6][B.query14][A.query14][A.kind != 0]
      {{{1671, 1667}, {1672, 1675}}, {{1674, 1677}, {1673, 1676}}},
      {{{1701, 1698}, {1702, 1705}}, {{1704, 1707}, {1703, 1706}}},
  };
  return kSlots[b.query6 != 0][b.query14][a.query14][a.kind != 0];
}

}  // namespace

PendingTitle ChoosePendingTitle(int32_t code, const PendingState& b, const PendingState& a,
                                const PendingState& s, intptr_t query256) {
  auto marked = [&b](int slot, int marked_slot) { return b.query14 ? marked_slot : slot; };
  switch (code) {
    case 2:
      return {1640, kFormFull};
    case 3:
      return {1641, kFormShortest};
    case 8:
      return {s.is_partition ? JoinedPartitionTitle(b, s, a) : SinglePartitionTitle(b, a),
              kFormFull};
    case 10:
    case 72:
      return {s.is_partition ? 1670 : FormatTitle(b, a), kFormFull};
    case 11:
    case 12:
      return {1678, kFormFull};
    case 13:
      return {1679, kFormFull};
    case 35:
      return {query256 != 0 ? 1711 : 1647, kFormShort};
    case 38:
      return {b.query6 != 0 ? 1699 : 1668, kFormShort};
    case 40:
      return {b.query6 != 0 ? 1700 : 1669, kFormShort};
    case 49:
      return {a.query49 == 2 ? 1685 : a.query49 == 0 ? 1686 : 1684, kFormFull};
    case 52:
      return {marked(1688, 1689), kFormFull};
    case 53:
      return {a.type != 0 ? 1691 : 1690, kFormShort};
    case 54:
      return {marked(1692, 1693), kFormFull};
    case 65:
      return {1709, kFormFull};
    case 68:
      return {b.type != 0 ? 1712 : 1713, kFormFull};
    case 70:
      return {1687, kFormFull};
    case 73:
      return {marked(1682, 1683), kFormFull};
    case 94:
      return {1710, kFormFull};
    case 99:
      return {1643, kFormShortest};
    case 101:
      return {1644, kFormShort};
    case 104:
      return {marked(1645, 1646), kFormFull};
    default:
      return {0, kFormFull};
  }
}

}  // namespace DaProcessor
