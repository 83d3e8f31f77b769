// The text widget's commands that move the cursor, scroll, select, match brackets and change
// the settings. Every command answers handled.

#include <unicode/numfmt.h>

#include <algorithm>
#include <memory>

#include "toolkit/app/app.h"
#include "toolkit/app/app_core.h"
#include "toolkit/controls/text/text.h"
#include "toolkit/core/utilities.h"

namespace {

constexpr char16_t kOpeners[] = u"{[(";
constexpr char16_t kClosers[] = u"}])";
constexpr int32_t kBracketKinds = 3;
// The kind past the bracket strings matches no unit of a text.
constexpr char16_t kNoBracket = 0xFFFF;

char16_t openerOf(int32_t kind) { return kind < kBracketKinds ? kOpeners[kind] : kNoBracket; }
char16_t closerOf(int32_t kind) { return kind < kBracketKinds ? kClosers[kind] : kNoBracket; }

}  // namespace

void FXText::settleCursor(int32_t position, bool flash) {
  setCursorPos(position, true);
  // An edit erased the cursor and may have left it where it was: show it again at once.
  if (hasFocus()) drawCursor(FlagCaret);
  scrollToPosition(cursor);
  if (flash) flashMatchingBracket();
}

int32_t FXText::onCmdCursorMove(FXObject*, uint32_t selector, void*) {
  const uint32_t id = fxselid(selector);
  switch (id) {
    case IdCursorTop:
      settleCursor(0, true);
      break;
    case IdCursorBottom:
      settleCursor(length, true);
      break;
    case IdCursorHome:
      settleCursor(rowStart(cursor), true);
      break;
    case IdCursorEnd:
      settleCursor(rowEnd(cursor), true);
      break;
    case IdCursorRight:
      if (cursor < length) settleCursor(cursor + 1, true);
      break;
    case IdCursorLeft:
      if (cursor > 0) settleCursor(cursor - 1, true);
      break;
    case IdCursorUp:
    case IdCursorDown: {
      const int32_t column = preferredColumn >= 0 ? preferredColumn : cursorColumn;
      const int32_t start = id == IdCursorUp ? prevRow(cursor, 1) : nextRow(cursor, 1);
      settleCursor(std::min(rowEnd(start), start + column), true);
      preferredColumn = column;
      break;
    }
    case IdCursorWordLeft:
      settleCursor(wordLeftPosition(cursor), true);
      break;
    case IdCursorWordRight:
      settleCursor(wordRightPosition(cursor), true);
      break;
    default: {
      const int32_t rows = std::max(getViewportHeight() / lineHeight(), 1);
      const int32_t column = preferredColumn >= 0 ? preferredColumn : cursorColumn;
      const bool down = id == IdCursorPageDown;
      const int32_t start = down ? nextRow(cursor, rows) : prevRow(cursor, rows);
      const int32_t topShown = down ? nextRow(topPosition, rows) : prevRow(topPosition, rows);
      showRowAtTop(topShown);
      settleCursor(std::min(rowEnd(start), start + column), false);
      preferredColumn = column;
      break;
    }
  }
  return 1;
}

int32_t FXText::onCmdView(FXObject*, uint32_t selector, void*) {
  switch (fxselid(selector)) {
    case IdCursorScreenTop:
      showRowAtTop(cursor);
      break;
    case IdCursorScreenBottom:
      showRowAtBottom(cursor);
      break;
    case IdCursorScreenCenter:
      showRowAtCentre(cursor);
      break;
    case IdCursorLineStart:
      settleCursor(lineStart(cursor), false);
      break;
    case IdCursorLineEnd:
      settleCursor(lineEnd(cursor), false);
      break;
    case IdScrollUp:
      setPosition(positionX, positionY + lineHeight());
      break;
    default:
      setPosition(positionX, positionY - lineHeight());
      break;
  }
  return 1;
}

int32_t FXText::onCmdMark(FXObject*, uint32_t, void*) {
  placeAnchor(cursor);
  return 1;
}

int32_t FXText::onCmdExtend(FXObject*, uint32_t, void*) {
  selectUpTo(cursor, SelectChars, true);
  return 1;
}

int32_t FXText::onCmdSelect(FXObject*, uint32_t selector, void*) {
  switch (fxselid(selector)) {
    case IdSelectChar:
      placeAnchor(cursor);
      selectUpTo(cursor + 1, SelectChars, true);
      break;
    case IdSelectWord:
      placeAnchor(cursor);
      selectUpTo(cursor, SelectWords, true);
      break;
    case IdSelectRow:
      placeAnchor(cursor);
      selectUpTo(cursor, SelectRows, true);
      break;
    default:
      placeAnchor(0);
      selectUpTo(length, SelectChars, true);
      break;
  }
  return 1;
}

int32_t FXText::onCmdDeselectAll(FXObject*, uint32_t, void*) {
  dropSelection(true);
  return 1;
}

int32_t FXText::onCmdToggle(FXObject*, uint32_t selector, void*) {
  switch (fxselid(selector)) {
    case IdToggleEditable:
      options ^= TextReadOnly;
      break;
    case IdToggleOverstrike:
      options ^= TextOverstrike;
      break;
    case IdToggleTabSpaces:
      options ^= TextNoTabs;
      break;
    default:
      options ^= TextAutoIndent;
      break;
  }
  return 1;
}

namespace {

// Asks the sender for an integer, pre-set to `value`.
int32_t askInteger(FXObject* self, FXObject* sender, int32_t value) {
  if (sender != nullptr)
    sender->handle(self, fxsel(MsgCommand, FXWindow::IdGetIntValue), &value);
  return value;
}

}  // namespace

int32_t FXText::onCmdCursorRow(FXObject* sender, uint32_t, void*) {
  const int32_t row = askInteger(this, sender, cursorRow + 1);
  moveCursorToRow(row - 1, true);
  scrollToPosition(cursor);
  return 1;
}

int32_t FXText::onCmdCursorColumn(FXObject* sender, uint32_t, void*) {
  const int32_t column = askInteger(this, sender, cursorColumn);
  moveCursorToColumn(column, true);
  scrollToPosition(cursor);
  return 1;
}

int32_t FXText::onCmdColumns(FXObject* sender, uint32_t selector, void*) {
  if (fxselid(selector) == IdWrapColumns)
    setWrapColumnCount(askInteger(this, sender, wrapColumns));
  else
    setTabColumnCount(askInteger(this, sender, tabColumns));
  return 1;
}

int32_t FXText::onCmdColor(FXObject*, uint32_t selector, void* data) {
  const FXColorValue colour(uint32_t(reinterpret_cast<uintptr_t>(data)));
  switch (fxselid(selector)) {
    case IdTextColor:
      setForeColor(colour);
      break;
    case IdBackColor:
      setBackColor(colour);
      break;
    case IdSelTextColor:
      setSelectionForeColor(colour);
      break;
    case IdSelBackColor:
      setSelectionBackColor(colour);
      break;
    default:
      setCursorColor(colour);
      break;
  }
  return 1;
}

int32_t FXText::onCmdNothing(FXObject*, uint32_t, void*) { return 1; }

// Brackets.

int32_t FXText::findCloserForward(int32_t position, int32_t high, char16_t opener,
                                  char16_t closer, int32_t level) const {
  const int32_t end = std::min(high, length);
  for (int32_t p = std::max(position, 0); p < end; ++p) {
    const char16_t unit = rawUnit(p);
    if (unit == closer) {
      if (--level <= 0) return p;
    } else if (unit == opener) {
      ++level;
    }
  }
  return -1;
}

int32_t FXText::findOpenerBackward(int32_t position, int32_t low, char16_t opener,
                                   char16_t closer, int32_t level) const {
  for (int32_t p = std::min(position, length - 1); p >= std::max(low, 0); --p) {
    const char16_t unit = rawUnit(p);
    if (unit == opener) {
      if (--level <= 0) return p;
    } else if (unit == closer) {
      ++level;
    }
  }
  return -1;
}

int32_t FXText::findMatchingBracket(int32_t position, int32_t low, int32_t high, char16_t unit,
                                    int32_t level) const {
  for (int32_t kind = 0; kind < kBracketKinds; ++kind) {
    if (unit == kOpeners[kind])
      return findCloserForward(position + 1, high, kOpeners[kind], kClosers[kind], level);
    if (unit == kClosers[kind])
      return findOpenerBackward(position - 1, low, kOpeners[kind], kClosers[kind], level);
  }
  return -1;
}

void FXText::flashMatchingBracket() {
  if (matchTime == 0 || cursor <= 0) return;
  const int32_t match = findMatchingBracket(cursor - 1, visibleStarts[0],
                                            visibleStarts[visibleRowCount], rawUnit(cursor - 1), 1);
  if (match < 0) return;
  const int32_t back = cursor;
  repaint();
  setCursorPos(match + 1, false);
  getApp()->flushInputEvents();
  fxsleep(uint32_t(matchTime));
  setCursorPos(back, false);
  getApp()->flushInputEvents();
}

int32_t FXText::onCmdGotoMatching(FXObject*, uint32_t, void*) {
  if (cursor > 0) {
    const int32_t match = findMatchingBracket(cursor - 1, 0, length, rawUnit(cursor - 1), 1);
    if (match >= 0) {
      setCursorPos(match + 1, false);
      scrollToPosition(cursor);
      return 1;
    }
  }
  getApp()->beep();
  return 1;
}

int32_t FXText::onCmdSelectMatching(FXObject*, uint32_t, void*) {
  if (cursor > 0) {
    const int32_t match = findMatchingBracket(cursor - 1, 0, length, rawUnit(cursor - 1), 1);
    if (match >= 0) {
      if (cursor < match) {
        placeAnchor(cursor - 1);
        selectUpTo(match + 1, SelectChars, true);
      } else {
        placeAnchor(match);
        selectUpTo(cursor, SelectChars, true);
      }
      return 1;
    }
  }
  getApp()->beep();
  return 1;
}

int32_t FXText::onCmdSelectBlock(FXObject*, uint32_t selector, void*) {
  const int32_t kind = int32_t(fxselid(selector) - IdSelectBrace);
  const char16_t opener = openerOf(kind);
  const char16_t closer = closerOf(kind);
  for (int32_t level = 1;; ++level) {
    const int32_t o = findOpenerBackward(cursor - 1, 0, opener, closer, level);
    const int32_t c = findCloserForward(cursor, length, opener, closer, level);
    if (o < 0 || o >= c) {
      getApp()->beep();
      return 1;
    }
    if (isPositionSelected(o) && isPositionSelected(c + 1)) continue;
    placeAnchor(o);
    selectUpTo(c + 1, SelectChars, true);
    return 1;
  }
}

int32_t FXText::onCmdBlockStart(FXObject*, uint32_t selector, void*) {
  const int32_t kind = int32_t(fxselid(selector) - IdLeftBrace);
  const char16_t opener = openerOf(kind);
  if (cursor >= 2) {
    const int32_t from = rawUnit(cursor - 1) == opener ? cursor - 2 : cursor - 1;
    const int32_t found = findOpenerBackward(from, 0, opener, closerOf(kind), 1);
    if (found >= 0) {
      setCursorPos(found + 1, false);
      scrollToPosition(cursor);
      return 1;
    }
  }
  getApp()->beep();
  return 1;
}

int32_t FXText::onCmdBlockEnd(FXObject*, uint32_t selector, void*) {
  const int32_t kind = int32_t(fxselid(selector) - IdRightBrace);
  const char16_t closer = closerOf(kind);
  if (cursor < length) {
    const int32_t from = rawUnit(cursor) == closer ? cursor + 1 : cursor;
    const int32_t found = findCloserForward(from, length, openerOf(kind), closer, 1);
    if (found >= 0) {
      setCursorPos(found, false);
      scrollToPosition(cursor);
      return 1;
    }
  }
  getApp()->beep();
  return 1;
}

int32_t FXText::onCmdGotoSelected(FXObject*, uint32_t, void*) {
  FXUnicodeString text;
  if (getDNDText(FXChannelSelection, dragTypeString, text) && !text.empty()) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::NumberFormat> format(icu::NumberFormat::createInstance(status));
    icu::Formattable number;
    if (U_SUCCESS(status)) format->parse(text.unicodeString(), number, status);
    if (U_SUCCESS(status)) {
      const int32_t row = number.getLong(status);
      if (U_SUCCESS(status)) {
        moveCursorToRow(row - 1, true);
        scrollToPosition(cursor);
        return 1;
      }
    }
  }
  getApp()->beep();
  return 1;
}
