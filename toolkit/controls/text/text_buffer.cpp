// The gap buffer and the one road of every change: replaceText and spliceText, with the row
// bookkeeping that keeps the row count and the visible row starts current without a recount.

#include <algorithm>
#include <cstring>

#include "toolkit/controls/text/text.h"
#include "toolkit/core/diagnostics.h"
#include "toolkit/core/memory.h"

void FXText::moveGap(int32_t position) {
  const int32_t gap = gapEnd - gapStart;
  if (position > gapStart) {
    std::memmove(buffer + gapStart, buffer + gapEnd, sizeof(char16_t) * size_t(position - gapStart));
  } else if (position < gapStart) {
    std::memmove(buffer + position + gap, buffer + position,
                 sizeof(char16_t) * size_t(gapStart - position));
  }
  gapEnd = position + gap;
  gapStart = position;
}

void FXText::sizegap(int32_t units) {
  if (units < gapEnd - gapStart) return;
  const int32_t newGapEnd = gapStart + units + gapSlack;
  const int32_t after = length - gapStart;
  if (!fxresize(&buffer, sizeof(char16_t) * (size_t(length) + size_t(units) + gapSlack)))
    fxfatal("%s::sizegap: out of memory.\n", getClassName());
  std::memmove(buffer + newGapEnd, buffer + gapEnd, sizeof(char16_t) * size_t(after));
  gapEnd = newGapEnd;
}

void FXText::squeezeGap() {
  if (gapStart != length) moveGap(length);
}

int32_t FXText::replaceText(int32_t position, int32_t removed, const FXUnicodeString& text,
                            bool notify) {
  const int32_t n = text.length();
  if (n < 0 || removed < 0 || position < 0 || position + removed > length)
    fxfatal("%s::replaceText: bad argument range.\n", getClassName());
  if (notify) {
    int32_t what[3] = {position, removed, n};
    FXWindow::notifyTarget(MsgReplaced, what);
  }
  spliceText(position, removed, text);
  if (notify) FXWindow::notifyTarget(MsgChanged, reinterpret_cast<void*>(intptr_t(cursor)));
  return n;
}

namespace {

// How a stored position follows an edit of [p, e) replaced by n units.
int32_t adjustedPosition(int32_t position, int32_t p, int32_t e, int32_t n, int32_t m) {
  if (position >= e) return position + n - m;
  if (position >= p) return p + n;
  return position;
}

}  // namespace

void FXText::spliceText(int32_t p, int32_t m, const FXUnicodeString& s) {
  const int32_t n = s.length();
  drawCursor(0);
  const int32_t sp = editRowStart(p);
  const int32_t e = p + m;
  const int32_t ep = editLineEnd(e);
  int32_t wd = 0, hd = 0, wi = 0, hi = 0;
  const int32_t rd = measureText(sp, ep, wd, hd, 0);
  sizegap(n - m);
  moveGap(p);
  if (n > 0) std::memcpy(buffer + p, s.array(), sizeof(char16_t) * size_t(n));
  gapStart += n;
  gapEnd += m;
  length += n - m;
  textChanged();
  const int32_t newEnd = ep + n - m;
  const int32_t ri = measureText(sp, newEnd, wi, hi, 0);
  updateRowsAfterEdit(sp, newEnd - sp, ep - sp, ri, rd);
  textHeight += hi - hd;
  textWidth = std::max(textWidth, wi);
  anchor = adjustedPosition(anchor, p, e, n, m);
  selectionStart = adjustedPosition(selectionStart, p, e, n, m);
  selectionEnd = adjustedPosition(selectionEnd, p, e, n, m);
  if (cursor >= ep) {
    cursor += n - m;
    cursorRow += ri - rd;
  } else if (cursor >= sp) {
    cursor = adjustedPosition(cursor, p, e, n, m);
    recomputeCursorRow();
  }
  if (width > 1 && height > 0) layout();
  preferredColumn = -1;
}

// The cursor's row from the top row and the rows between the top position and its row start.
void FXText::recomputeCursorRow() {
  const int32_t start = rowStart(cursor);
  cursorColumn = cursor - start;
  int32_t w = 0, h = 0;
  if (start >= topPosition)
    cursorRow = topRow + measureText(topPosition, start, w, h, 0);
  else
    cursorRow = topRow - measureText(start, topPosition, w, h, 0);
}

void FXText::updateRowsAfterEdit(int32_t sp, int32_t ci, int32_t cd, int32_t ri, int32_t rd) {
  const int32_t dr = ri - rd;
  const int32_t dc = ci - cd;
  const int32_t last = visibleRowCount;
  int32_t* v = visibleStarts;
  const int32_t fh = lineHeight();
  rowCount += dr;
  if (v[last] < sp) return;
  if (sp + cd <= v[0]) {
    topRow += dr;
    topPosition += dc;
    keepPosition = topPosition;
    for (int32_t i = 0; i <= last; ++i) v[i] += dc;
    positionY -= dr * fh;
    return;
  }
  if (sp < v[0]) {
    auto resetToTop = [&] {
      if (topRow < rowCount) {
        topPosition = keepPosition = nextRow(0, topRow);
      } else {
        topRow = topPosition = keepPosition = 0;
        positionY = 0;
      }
      fillVisibleRows(0, last);
      update();
    };
    if (sp + cd >= v[last - 1]) {
      resetToTop();
      return;
    }
    int32_t r = 1;
    while (r < last && v[r] < sp + cd) ++r;
    if (topRow + dr <= r) {
      resetToTop();
      return;
    }
    topRow += dr;
    topPosition = keepPosition = prevRow(v[r] + dc, r);
    positionY -= dr * fh;
    fillVisibleRows(0, last);
    updateRect(0, 0, width, marginTop + positionY + (topRow + r + 1) * fh);
    return;
  }
  const int32_t k = visibleRowOf(sp);
  if (dr > 0) {
    for (int32_t i = last; i >= k + dr + 1; --i) v[i] = v[i - dr] + dc;
  } else if (dr < 0) {
    for (int32_t i = k + 1; i <= last + dr; ++i) v[i] = v[i - dr] + dc;
  } else {
    for (int32_t i = k + 1; i <= last; ++i) v[i] += dc;
  }
  fillVisibleRows(k + 1, std::min(k + ri, last));
  // The entries that the rows moving up left free at the bottom.
  if (dr < 0) fillVisibleRows(std::max(k + ri + 1, last + dr + 1), last);
  const int32_t rowTop = marginTop + positionY + (topRow + k) * fh;
  if (dr != 0)
    updateRect(0, rowTop, width, height - rowTop);
  else if (ri > 0)
    updateRect(0, rowTop, width, ri * fh);
  else
    updateRect(xOfPosition(sp) + positionX, rowTop, width, fh);
}

void FXText::fillVisibleRows(int32_t first, int32_t last) {
  if (first <= 0) {
    visibleStarts[0] = topPosition;
    first = 1;
  }
  const bool wraps = (options & TextWordWrap) != 0;
  for (int32_t i = first; i <= last; ++i) {
    const int32_t previous = visibleStarts[i - 1];
    if (previous >= length)
      visibleStarts[i] = length;
    else
      visibleStarts[i] = wraps ? wrapRowEnd(previous, 0) : nextLine(previous, 1);
  }
}
