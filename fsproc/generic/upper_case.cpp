#include "fsproc/generic/upper_case.h"

#include <iterator>

namespace resizer {

namespace {

struct CaseRange {
  std::uint16_t first;
  std::uint16_t count;
  std::int16_t delta;  // -1 marks alternating lower/upper pairs: every other unit maps
};

constexpr CaseRange kCaseRanges[] = {
    {0x61, 26, -32},   {0xE0, 23, -32},  {0xF8, 7, -32},   {0xFF, 1, 121},    {0x101, 24, -1},
    {0x133, 3, -1},    {0x13A, 8, -1},   {0x14B, 23, -1},  {0x17A, 3, -1},    {0x183, 2, -1},
    {0x188, 1, -1},    {0x18C, 1, -1},   {0x192, 1, -1},   {0x199, 1, -1},    {0x1A1, 3, -1},
    {0x1A8, 1, -1},    {0x1AD, 1, -1},   {0x1B0, 1, -1},   {0x1B4, 2, -1},    {0x1B9, 1, -1},
    {0x1BD, 1, -1},    {0x1C6, 1, -2},   {0x1C9, 1, -2},   {0x1CC, 1, -2},    {0x1CE, 8, -1},
    {0x1DD, 1, -79},   {0x1DF, 9, -1},   {0x1F3, 1, -2},   {0x1F5, 1, -1},    {0x1FB, 15, -1},
    {0x253, 1, -210},  {0x254, 1, -206}, {0x256, 2, -205}, {0x259, 1, -202},  {0x25B, 1, -203},
    {0x260, 1, -205},  {0x263, 1, -207}, {0x268, 1, -209}, {0x269, 1, -211},  {0x26F, 1, -211},
    {0x272, 1, -213},  {0x275, 1, -214}, {0x283, 1, -218}, {0x288, 1, -218},  {0x28A, 2, -217},
    {0x292, 1, -219},  {0x3AC, 1, -38},  {0x3AD, 3, -37},  {0x3B1, 17, -32},  {0x3C2, 1, -31},
    {0x3C3, 9, -32},   {0x3CC, 1, -64},  {0x3CD, 2, -63},  {0x3E3, 7, -1},    {0x430, 32, -32},
    {0x451, 12, -80},  {0x45E, 2, -80},  {0x461, 17, -1},  {0x491, 24, -1},   {0x4C2, 2, -1},
    {0x4C8, 1, -1},    {0x4CC, 1, -1},   {0x4D1, 14, -1},  {0x4EF, 4, -1},    {0x4F9, 1, -1},
    {0x561, 38, -48},  {0x1E01, 75, -1}, {0x1EA1, 45, -1}, {0x1F00, 8, 8},    {0x1F10, 6, 8},
    {0x1F20, 8, 8},    {0x1F30, 8, 8},   {0x1F40, 6, 8},   {0x1F51, 1, 8},    {0x1F53, 1, 8},
    {0x1F55, 1, 8},    {0x1F57, 1, 8},   {0x1F60, 8, 8},   {0x1F70, 2, 74},   {0x1F72, 4, 86},
    {0x1F76, 2, 100},  {0x1F78, 2, 128}, {0x1F7A, 2, 112}, {0x1F7C, 2, 126},  {0x1FB0, 2, 8},
    {0x1FD0, 2, 8},    {0x1FE0, 2, 8},   {0x1FE5, 1, 7},   {0x2170, 16, -16}, {0x24D0, 26, -26},
    {0xFF41, 26, -32},
};
static_assert(std::size(kCaseRanges) == 91);

}  // namespace

void BuildUpcaseTable(std::span<std::uint16_t, 65536> table) {
  for (std::uint32_t unit = 0; unit < table.size(); ++unit)
    table[unit] = static_cast<std::uint16_t>(unit);
  for (const CaseRange& range : kCaseRanges) {
    const std::uint32_t step = range.delta == -1 ? 2 : 1;
    for (std::uint32_t k = 0; k < range.count; ++k) {
      const std::uint32_t unit = range.first + k * step;
      table[unit] = static_cast<std::uint16_t>(unit + range.delta);
    }
  }
}

}  // namespace resizer
