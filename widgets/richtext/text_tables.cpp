// Laying out blocks: nested blocks, tables of rows and columns, vertical centring.
#include <algorithm>
#include <memory>

#include "toolkit/draw/font.h"
#include "widgets/richtext/style_cursor.h"
#include "widgets/richtext/text_layout.h"

using richtext::Clamp16;

namespace {

struct ColumnWidths {
  int32_t minimum = 0;
  int32_t preferred = 0;
};

void setRectangle(FXVTextLayout::block& b, int32_t x, int32_t y, int32_t width, int32_t height) {
  b.x = x;
  b.y = y;
  b.width = width;
  b.height = height;
}

// Each column's share of the space: preferred widths when they fit, minimum ones when not even
// those fit, otherwise the minimum plus a share in proportion to what each wants beyond it.
std::vector<int32_t> fitColumns(const std::vector<ColumnWidths>& columns, int64_t space) {
  int64_t minimum = 0;
  int64_t preferred = 0;
  for (const ColumnWidths& c : columns) {
    minimum += c.minimum;
    preferred += c.preferred;
  }
  std::vector<int32_t> widths;
  for (const ColumnWidths& c : columns) {
    if (preferred <= space) {
      widths.push_back(c.preferred);
    } else if (minimum >= space || minimum >= preferred) {
      widths.push_back(c.minimum);
    } else {
      const int64_t share =
          c.minimum + int64_t{c.preferred - c.minimum} * (space - minimum) / (preferred - minimum);
      widths.push_back(static_cast<int32_t>(std::max<int64_t>(share, c.minimum)));
    }
  }
  return widths;
}

}  // namespace

int32_t FXVTextLayout::layout(int32_t width) {
  if (flags & LayoutMeasure) {
    measure();
    flags &= ~LayoutMeasure;
  }
  lines.clear();
  maxRight = 0;
  lineCount = 0;
  unitX = normalFont->getTextWidth(u"x", 1);
  placingStyles.reset();
  const int32_t bottom = layoutBlock(root, 0, 0, std::clamp(width, 0, int32_t{INT16_MAX}));
  placingStyles.reset();
  lineCount = static_cast<int32_t>(lines.size());
  return bottom;
}

int32_t FXVTextLayout::layoutBlock(block& b, int32_t x, int32_t y, int32_t width) {
  b.firstLine = static_cast<int32_t>(lines.size());
  const int32_t top = y;
  const int32_t xu = xUnit();
  int32_t position = b.firstSegment;
  for (block& child : b.children) {
    y = placeSegments(position, child.firstSegment, x, y, width);
    const int32_t indent = Clamp16(int64_t{child.savedStyle.indent} * xu);
    const int32_t childX = Clamp16(int64_t{x} + indent);
    if (child.kind & KindTable) y = layoutTable(child, childX, y, std::max(width - indent, 0));
    else y = layoutBlock(child, childX, y, width);
    position = child.endSegment;
  }
  y = placeSegments(position, b.endSegment, x, y, width);
  setRectangle(b, x, top, width, y - top);
  b.endLine = static_cast<int32_t>(lines.size());
  return y;
}

int32_t FXVTextLayout::layoutTable(block& table, int32_t x, int32_t y, int32_t width) {
  table.firstLine = static_cast<int32_t>(lines.size());
  const int32_t top = y;
  const int32_t xu = xUnit();
  const int32_t pad = Clamp16(int64_t{table.columnPad} * xu);
  std::vector<ColumnWidths> columns;
  for (block& row : table.children) {
    size_t i = 0;
    for (block& column : row.children) {
      if (columns.size() <= i) columns.emplace_back();
      ColumnWidths wanted;
      if (table.columnWidth != 0) {
        wanted.minimum = wanted.preferred = Clamp16(int64_t{table.columnWidth} * xu);
      } else {
        measureColumn(column, wanted.minimum, wanted.preferred);
      }
      columns[i].minimum = std::max(columns[i].minimum, wanted.minimum);
      columns[i].preferred = std::max(columns[i].preferred, wanted.preferred);
      ++i;
    }
  }
  const int64_t space = int64_t{width} - static_cast<int64_t>(columns.size()) - pad + 1;
  const std::vector<int32_t> widths = fitColumns(columns, space);
  int32_t position = table.firstSegment;
  for (block& child : table.children) {
    y = placeSegments(position, child.firstSegment, x, y, width);
    if (child.kind == KindRow) y = layoutRow(child, widths, pad, x, y, width);
    else
      y = layoutBlock(child, Clamp16(int64_t{x} + int64_t{child.savedStyle.indent} * xu), y, width);
    position = child.endSegment;
  }
  y = placeSegments(position, table.endSegment, x, y, width);
  setRectangle(table, x, top, width, y - top);
  table.endLine = static_cast<int32_t>(lines.size());
  return y;
}

int32_t FXVTextLayout::layoutRow(block& row, const std::vector<int32_t>& widths, int32_t pad,
                                 int32_t x, int32_t y, int32_t width) {
  row.firstLine = static_cast<int32_t>(lines.size());
  int32_t bottom = y;
  int64_t columnX = x;
  size_t i = 0;
  for (block& column : row.children) {
    const int32_t columnWidth = i < widths.size() ? widths[i] : 0;
    bottom = std::max(bottom, layoutBlock(column, Clamp16(columnX), y, columnWidth));
    columnX += int64_t{pad} + columnWidth;
    ++i;
  }
  row.endLine = static_cast<int32_t>(lines.size());
  setRectangle(row, x, y, width, bottom - y);
  centreRow(row);
  return bottom;
}

void FXVTextLayout::measureColumn(const block& column, int32_t& minimum, int32_t& preferred) {
  if (!placingStyles) placingStyles = std::make_unique<StyleCursor>(styleIndex);
  StyleCursor& styles = *placingStyles;
  int64_t run = 0;
  int64_t stretch = 0;
  int64_t widest = 0;
  int64_t longest = 0;
  for (int32_t i = std::max(column.firstSegment, 0); i < column.endSegment; ++i) {
    const segment& s = segments[i];
    const int32_t w = std::max<int32_t>(s.width, 0);
    if (styles.seek(s.start).flags & NoWrap) run += w;
    else run = std::max<int32_t>(s.widthNoBlanks, 0);
    widest = std::max(widest, run);
    stretch += w;
    if (s.flags & SegmentHardEnd) {
      longest = std::max(longest, stretch);
      stretch = 0;
    }
  }
  longest = std::max(longest, stretch);
  minimum = static_cast<int32_t>(std::min<int64_t>(widest, INT16_MAX));
  preferred = static_cast<int32_t>(std::min<int64_t>(longest, INT16_MAX));
}

void FXVTextLayout::centreRow(block& row) {
  if (row.children.empty() || !(row.children.front().blockFlags & BlockCenterY)) return;
  for (block& column : row.children) {
    if (column.endLine <= column.firstLine || column.height >= row.height) continue;
    const int32_t shift = (row.height - column.height) / 2;
    for (int32_t i = column.firstLine; i < column.endLine; ++i)
      lines[i].bottom = richtext::Clamp32(int64_t{lines[i].bottom} + shift);
    column.y = richtext::Clamp32(int64_t{column.y} + shift);
  }
}
