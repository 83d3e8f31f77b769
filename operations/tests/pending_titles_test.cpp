// The titles and forms of pending operations chosen from the states before (B), after (A) and
// beside (S) the operation, case by case.

#include "operations/pending_titles.h"

#include <gtest/gtest.h>

#include <functional>

namespace DaProcessor {
namespace VELMORA_TEST_FILE {
namespace {

constexpr uint64_t kCylinderBytes = 255 * 63 * 512;

// A primary ext2 partition on disk 1 over the cylinders first to last.
PendingState Partition(uint32_t first, uint32_t last) {
  PendingState state;
  state.disk = 1;
  state.kind = 4;
  state.primary = 1;
  state.cylinder_size = kCylinderBytes;
  state.start_cylinder = first;
  state.end_cylinder = last;
  state.size_bytes = static_cast<double>((last - first + 1) * kCylinderBytes);
  state.query78_size = 4096;
  state.is_partition = true;
  return state;
}

using Edit = std::function<void(PendingState& b, PendingState& a, PendingState& s)>;

struct Case {
  const char* name;
  int code;
  Edit edit;
  int slot;
  PendingForm form = kFormFull;
  intptr_t query256 = 0;
};

void Check(const Case& c, const PendingState& b, const PendingState& a, const PendingState& s) {
  PendingState before = b, after = a, second = s;
  if (c.edit) c.edit(before, after, second);
  PendingTitle title = ChoosePendingTitle(c.code, before, after, second, c.query256);
  EXPECT_EQ(title.slot, c.slot) << c.name;
  EXPECT_EQ(title.form, c.form) << c.name;
}

// Code 8 on one partition: B over cylinders 0-99, A by default the same partition; S no partition.
TEST(PendingTitleTest, OnePartitionEdited) {
  const PendingState b = Partition(0, 99);
  PendingState s;
  auto grown = [](PendingState& state) {
    state.end_cylinder = 199;
    state.size_bytes *= 2;
  };
  auto marked = [](PendingState& b) { b.query14 = true; };
  const Case cases[] = {
      {"resized, kind and primary kept", 8, [&](auto&, auto& a, auto&) { grown(a); }, 1666},
      {"resized, primary changed", 8,
       [&](auto&, auto& a, auto&) {
         grown(a);
         a.primary = 0;
       },
       1655},
      {"converted and resized", 8,
       [&](auto&, auto& a, auto&) {
         grown(a);
         a.kind = 9;
       },
       1655},
      {"converted", 8, [](auto&, auto& a, auto&) { a.kind = 9; }, 1654},
      {"converted, marked", 8,
       [&](auto& b, auto& a, auto&) {
         a.kind = 9;
         marked(b);
       },
       1656},
      {"made logical", 8, [](auto&, auto& a, auto&) { a.primary = 0; }, 1654},
      {"unchanged", 8, nullptr, 1650},
      {"unchanged, marked", 8, [&](auto& b, auto&, auto&) { marked(b); }, 1651},
      {"blocks changed", 8, [](auto&, auto& a, auto&) { a.query78_size = 1024; }, 1648},
      {"blocks changed, marked", 8,
       [&](auto& b, auto& a, auto&) {
         a.query78_size = 1024;
         marked(b);
       },
       1649},
      {"blocks changed on a Windows kind", 8,
       [](auto& b, auto& a, auto&) {
         b.kind = a.kind = 6;
         a.query78_size = 1024;
       },
       1652},
      {"blocks changed on a Windows kind, marked", 8,
       [&](auto& b, auto& a, auto&) {
         b.kind = a.kind = 6;
         a.query78_size = 1024;
         marked(b);
       },
       1653},
      {"resized in bytes on other cylinders", 8,
       [](auto&, auto& a, auto&) {
         a.cylinder_size = kCylinderBytes / 2;
         a.size_bytes /= 2;
       },
       1666},
      {"same bytes on other cylinders", 8,
       [](auto&, auto& a, auto&) {
         a.cylinder_size = kCylinderBytes / 2;
         a.end_cylinder = 199;
       },
       1650},
      {"moved, both ends", 8,
       [](auto&, auto& a, auto&) {
         a.start_cylinder = 10;
         a.end_cylinder = 109;
       },
       1662},
      {"moved to another disk", 8, [](auto&, auto& a, auto&) { a.disk = 2; }, 1662},
      {"moved to another disk and resized", 8,
       [&](auto&, auto& a, auto&) {
         a.disk = 2;
         grown(a);
       },
       1663},
      {"moved to another disk, no kind", 8,
       [](auto&, auto& a, auto&) {
         a.disk = 2;
         a.kind = 0;
       },
       1665},
      {"moved to another disk and converted", 8,
       [](auto&, auto& a, auto&) {
         a.disk = 2;
         a.kind = 9;
       },
       1664},
  };
  for (const Case& c : cases) Check(c, b, b, s);
}

// Code 8 with a second partition: B over cylinders 0-99 and S over 100-199 joined into A, 0-199.
TEST(PendingTitleTest, TwoPartitionsJoined) {
  const PendingState b = Partition(0, 99);
  const PendingState s = Partition(100, 199);
  const PendingState a = Partition(0, 199);
  const Case cases[] = {
      {"joined", 8, nullptr, 1657},
      {"block sizes differ", 8, [](auto&, auto&, auto& s) { s.query78_size = 1024; }, 1658},
      {"S on another disk", 8, [](auto&, auto&, auto& s) { s.disk = 2; }, 1660},
      {"A neither at the lowest start nor at the highest end", 8,
       [](auto&, auto& a, auto&) {
         a.start_cylinder = 5;
         a.end_cylinder = 190;
       },
       1660},
      {"kinds differ", 8, [](auto&, auto&, auto& s) { s.kind = 9; }, 1659},
      {"A short of the end", 8, [](auto&, auto& a, auto&) { a.end_cylinder = 150; }, 1661},
      {"a gap between B and S", 8,
       [](auto&, auto& a, auto& s) {
         s.start_cylinder = 150;
         s.end_cylinder = a.end_cylinder = 249;
       },
       1661},
      {"one cylinder between B and S", 8, [](auto&, auto&, auto& s) { s.start_cylinder = 101; },
       1661},
      {"B and S overlap", 8, [](auto&, auto&, auto& s) { s.start_cylinder = 50; }, 1661},
      {"S from B's last cylinder on", 8, [](auto&, auto&, auto& s) { s.start_cylinder = 99; },
       1657},
      {"cylinder sizes differ", 8,
       [](auto&, auto&, auto& s) { s.cylinder_size = kCylinderBytes / 2; }, 1661},
      {"A alone made logical", 8, [](auto&, auto& a, auto&) { a.primary = 0; }, 1659},
      {"B and S differ, A logical", 8, [](auto& b, auto& a, auto&) { b.primary = a.primary = 0; },
       1657},
      {"formatted with a second partition", 10, nullptr, 1670},
  };
  for (const Case& c : cases) Check(c, b, a, s);
}

TEST(PendingTitleTest, FormattedByQuerySixAndTheMarks) {
  struct Row {
    bool query6, b_marked, a_marked;
    int with_kind, without_kind;
  } rows[] = {
      {false, false, false, 1667, 1671}, {false, false, true, 1675, 1672},
      {false, true, false, 1677, 1674},  {false, true, true, 1676, 1673},
      {true, false, false, 1698, 1701},  {true, false, true, 1705, 1702},
      {true, true, false, 1707, 1704},   {true, true, true, 1706, 1703},
  };
  PendingState s;
  for (int code : {10, 72}) {
    for (const Row& row : rows) {
      PendingState b = Partition(0, 99);
      b.query6 = row.query6;
      b.query14 = row.b_marked;
      PendingState a = b;
      a.query14 = row.a_marked;
      EXPECT_EQ(ChoosePendingTitle(code, b, a, s, 0).slot, row.with_kind) << code;
      a.kind = 0;
      EXPECT_EQ(ChoosePendingTitle(code, b, a, s, 0).slot, row.without_kind) << code;
    }
  }
}

TEST(PendingTitleTest, TheOtherCommands) {
  const PendingState b = Partition(0, 99);
  PendingState s;
  auto marked = [](PendingState& b, PendingState&, PendingState&) { b.query14 = true; };
  auto query6 = [](PendingState& b, PendingState&, PendingState&) { b.query6 = 1; };
  auto a_query49 = [](intptr_t value) {
    return [value](PendingState&, PendingState& a, PendingState&) { a.query49 = value; };
  };
  auto typed = [](PendingState& b, PendingState& a, PendingState&) { b.type = a.type = 0x83; };
  const Case cases[] = {
      {"2", 2, nullptr, 1640},
      {"3", 3, nullptr, 1641, kFormShortest},
      {"11", 11, nullptr, 1678},
      {"12", 12, nullptr, 1678},
      {"13", 13, nullptr, 1679},
      {"35", 35, nullptr, 1647, kFormShort},
      {"35 with query 256", 35, nullptr, 1711, kFormShort, 1},
      {"38", 38, nullptr, 1668, kFormShort},
      {"38 with query 6", 38, query6, 1699, kFormShort},
      {"40", 40, nullptr, 1669, kFormShort},
      {"40 with query 6", 40, query6, 1700, kFormShort},
      {"49 query 49 is 2", 49, a_query49(2), 1685},
      {"49 query 49 is 0", 49, a_query49(0), 1686},
      {"49 query 49 is 1", 49, a_query49(1), 1684},
      {"52", 52, nullptr, 1688},
      {"52 marked", 52, marked, 1689},
      {"53", 53, nullptr, 1690, kFormShort},
      {"53 typed", 53, typed, 1691, kFormShort},
      {"54", 54, nullptr, 1692},
      {"54 marked", 54, marked, 1693},
      {"65", 65, nullptr, 1709},
      {"68", 68, nullptr, 1713},
      {"68 typed", 68, typed, 1712},
      {"70", 70, nullptr, 1687},
      {"73", 73, nullptr, 1682},
      {"73 marked", 73, marked, 1683},
      {"94", 94, nullptr, 1710},
      {"99", 99, nullptr, 1643, kFormShortest},
      {"101", 101, nullptr, 1644, kFormShort},
      {"104", 104, nullptr, 1645},
      {"104 marked", 104, marked, 1646},
      {"a code with no title", 9, nullptr, 0},
      {"beyond the table", 105, nullptr, 0},
  };
  for (const Case& c : cases) Check(c, b, b, s);
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
}  // namespace DaProcessor
