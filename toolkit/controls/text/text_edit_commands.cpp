// The text widget's commands that change the text: typing, type-over, new lines and tabs,
// deleting, the clipboard, re-indentation and case change. In a read-only widget they do nothing
// unless a bell is due.

#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>

#include "toolkit/app/app.h"
#include "toolkit/app/app_core.h"
#include "toolkit/controls/text/text.h"

namespace {

int32_t nextColumn(char16_t unit, int32_t column, int32_t tabColumns) {
  return unit == u'\t' ? column + tabColumns - column % tabColumns : column + 1;
}

FXUnicodeString textOfData(void* data) {
  return data != nullptr ? FXUnicodeString::fromUtf16(static_cast<const char16_t*>(data))
                         : FXUnicodeString();
}

FXUnicodeString repeated(char16_t unit, int32_t count) {
  FXUnicodeString text;
  for (int32_t i = 0; i < count; ++i) text.appendChar(unit);
  return text;
}

}  // namespace

void FXText::editAndSettle(int32_t position, int32_t removed, const FXUnicodeString& text,
                           bool flash) {
  replaceText(position, removed, text, true);
  settleCursor(cursor, flash);
}

int32_t FXText::onCmdInsertString(FXObject*, uint32_t, void* data) {
  if (!canEdit()) return 1;
  editAndSettle(cursor, 0, textOfData(data), true);
  return 1;
}

int32_t FXText::onCmdOverstString(FXObject*, uint32_t, void* data) {
  if (!canEdit()) return 1;
  const FXUnicodeString text = textOfData(data);
  int32_t column = 0;
  for (int32_t p = lineStart(cursor); p < cursor; ++p)
    column = nextColumn(rawUnit(p), column, tabColumns);
  int32_t target = column;
  for (int32_t i = 0; i < text.length(); ++i) target = nextColumn(text.unitAt(i), target, tabColumns);
  int32_t taken = 0;
  for (int32_t p = cursor; p < length && column < target; ++p) {
    const char16_t unit = rawUnit(p);
    if (unit == u'\n') break;
    column = nextColumn(unit, column, tabColumns);
    if (column > target && unit == u'\t') break;
    ++taken;
  }
  editAndSettle(cursor, taken, text, true);
  return 1;
}

int32_t FXText::onCmdInsertNewline(FXObject*, uint32_t, void*) {
  if (!canEdit()) return 1;
  FXUnicodeString text = FXUnicodeString::fromChar(u'\n');
  if (options & TextAutoIndent) {
    const int32_t start = lineStart(cursor);
    int32_t end = start;
    while (end < cursor && rawUnit(end) != u'\n' && u_isspace(rawUnit(end))) ++end;
    text.append(extractText(start, end - start));
  }
  editAndSettle(cursor, 0, text, false);
  return 1;
}

int32_t FXText::onCmdInsertTab(FXObject*, uint32_t, void*) {
  if (!canEdit()) return 1;
  if (!(options & TextNoTabs)) {
    editAndSettle(cursor, 0, FXUnicodeString::fromChar(u'\t'), false);
    return 1;
  }
  int32_t column = 0;
  for (int32_t p = lineStart(cursor); p < cursor; ++p)
    column = nextColumn(rawUnit(p), column, tabColumns);
  editAndSettle(cursor, 0, repeated(u' ', tabColumns - column % tabColumns), false);
  return 1;
}

int32_t FXText::onCmdDeleteSel(FXObject*, uint32_t, void*) {
  if (!canEdit() || !hasSelection()) return 1;
  removeText(selectionStart, selectionEnd - selectionStart, true);
  dropSelection(true);
  settleCursor(cursor, false);
  return 1;
}

int32_t FXText::onCmdDelete(FXObject*, uint32_t selector, void*) {
  if (!canEdit()) return 1;
  int32_t from = cursor;
  int32_t to = cursor;
  switch (fxselid(selector)) {
    case IdBackspace:
      if (cursor == 0) return ringBell();
      from = cursor - 1;
      break;
    case IdBackspaceWord:
      from = wordLeftPosition(cursor);
      break;
    case IdBackspaceRowStart:
      from = rowStart(cursor);
      break;
    case IdDeleteChar:
      if (cursor == length) return ringBell();
      to = cursor + 1;
      break;
    case IdDeleteWord:
      to = wordRightPosition(cursor);
      break;
    case IdDeleteRowEnd:
      to = rowEnd(cursor);
      break;
    default:
      from = rowStart(cursor);
      to = nextRow(cursor, 1);
      break;
  }
  from = clampPosition(std::min(from, cursor));
  to = clampPosition(std::max(to, cursor));
  editAndSettle(from, to - from, FXUnicodeString(), false);
  return 1;
}

int32_t FXText::onCmdCutSel(FXObject*, uint32_t, void*) {
  if (!hasSelection()) return 1;
  if (!canEdit()) return ringBell();
  if (!acquireClipboard(&dragTypeString, 1)) return 1;
  clipboardText = extractText(selectionStart, selectionEnd - selectionStart);
  handle(this, fxsel(MsgCommand, IdDeleteSel), nullptr);
  return 1;
}

int32_t FXText::onCmdCopySel(FXObject*, uint32_t, void*) {
  if (!hasSelection() || !acquireClipboard(&dragTypeString, 1)) return 1;
  clipboardText = extractText(selectionStart, selectionEnd - selectionStart);
  return 1;
}

int32_t FXText::onCmdPasteSel(FXObject*, uint32_t, void*) {
  if (!canEdit()) return ringBell();
  if (hasSelection()) handle(this, fxsel(MsgCommand, IdDeleteSel), nullptr);
  FXUnicodeString text;
  if (getDNDText(FXChannelClipboard, dragTypeString, text))
    handle(this, fxsel(MsgCommand, IdInsertString), const_cast<char16_t*>(text.text()));
  return 1;
}

int32_t FXText::onCmdChangeCase(FXObject*, uint32_t selector, void*) {
  if (!canEdit() || !hasSelection()) return 1;
  const int32_t start = selectionStart;
  icu::UnicodeString units = extractText(start, selectionEnd - start).unicodeString();
  if (fxselid(selector) == IdUpperCase)
    units.toUpper();
  else
    units.toLower();
  const FXUnicodeString changed = FXUnicodeString::fromUnicodeString(units);
  editAndSettle(start, selectionEnd - start, changed, false);
  selectRange(start, changed.length(), true);
  return 1;
}

int32_t FXText::onCmdShiftText(FXObject*, uint32_t selector, void*) {
  if (!canEdit()) return 1;
  const int32_t amounts[] = {0, -1, 1, -tabColumns, tabColumns};
  const int32_t amount = amounts[fxselid(selector) - IdCleanIndent];
  int32_t from = 0;
  int32_t to = 0;
  if (hasSelection() && selectionStart < selectionEnd) {
    from = lineStart(selectionStart);
    to = selectionEnd;
    if (to > 0 && rawUnit(to - 1) != u'\n') to = nextLine(to, 1);
  } else {
    from = lineStart(cursor);
    to = lineEnd(cursor);
    if (to < length) ++to;
  }
  shiftIndent(from, to, amount, true);
  return 1;
}

int32_t FXText::shiftIndent(int32_t from, int32_t to, int32_t amount, bool notify) {
  const int32_t b = clampPosition(from);
  const int32_t e = clampPosition(std::max(to, b));
  FXUnicodeString result;
  for (int32_t p = b; p < e;) {
    int32_t indent = 0;
    int32_t q = p;
    for (; q < e && (rawUnit(q) == u' ' || rawUnit(q) == u'\t'); ++q)
      indent = nextColumn(rawUnit(q), indent, tabColumns);
    if (q >= e) break;
    if (rawUnit(q) == u'\n') {
      result.appendChar(u'\n');
      p = q + 1;
      continue;
    }
    const int32_t wanted = std::max(0, indent + amount);
    const int32_t tabs = (options & TextNoTabs) ? 0 : wanted / tabColumns;
    result.append(repeated(u'\t', tabs));
    result.append(repeated(u' ', wanted - tabs * tabColumns));
    int32_t r = q;
    while (r < e && rawUnit(r) != u'\n') ++r;
    if (r < e) ++r;
    result.append(extractText(q, r - q));
    p = r;
  }
  replaceText(b, e - b, result, notify);
  placeAnchor(b);
  selectUpTo(b + result.length(), SelectChars, notify);
  setCursorPos(b, notify);
  return 1;
}
