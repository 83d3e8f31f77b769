// The field's selection, clipboard and edits: every change of the text but setText, and the
// verify step that guards insertions.
#include <algorithm>
#include <unicode/uchar.h>

#include "toolkit/app/app.h"
#include "toolkit/app/app_core.h"
#include "toolkit/controls/text_field.h"

namespace {

int32_t unitCount(const char16_t* units) {
  int32_t count = 0;
  while (units[count] != u'\0') ++count;
  return count;
}

bool isAsciiBlank(char16_t unit) {
  return unit == u' ' || (unit >= u'\t' && unit <= u'\r');
}

// ASCII digits and every decimal digit ICU knows, judged on the whole unit.
bool isDecimalDigit(char16_t unit) { return (unit >= u'0' && unit <= u'9') || u_isdigit(unit); }

// Walks a candidate text through the number grammars.
class NumberScan {
 public:
  explicit NumberScan(const FXUnicodeString& text) : text(text) {}
  void blanks() { skip(isAsciiBlank); }
  void digits() { skip(isDecimalDigit); }
  void sign() { optional(u'-', u'+'); }
  bool optional(char16_t one, char16_t other) {
    if (at < text.length() && (text.unitAt(at) == one || text.unitAt(at) == other)) {
      ++at;
      return true;
    }
    return false;
  }
  bool finished() const { return at == text.length(); }

 private:
  void skip(bool (*accepts)(char16_t)) {
    while (at < text.length() && accepts(text.unitAt(at))) ++at;
  }
  const FXUnicodeString& text;
  int32_t at = 0;
};

bool isIntegerText(const FXUnicodeString& text) {
  NumberScan scan(text);
  scan.blanks();
  scan.sign();
  scan.digits();
  scan.blanks();
  return scan.finished();
}

bool isRealText(const FXUnicodeString& text) {
  NumberScan scan(text);
  scan.blanks();
  scan.sign();
  scan.digits();
  scan.optional(u'.', u'.');
  scan.digits();
  if (scan.optional(u'E', u'e')) {
    scan.sign();
    scan.digits();
  }
  scan.blanks();
  return scan.finished();
}

}  // namespace

bool FXTextField::verifyText(const FXUnicodeString& candidate, uint32_t options,
                             int32_t columns) {
  if ((options & TextFieldLimited) && candidate.length() > columns) return false;
  if ((options & TextFieldInteger) && !isIntegerText(candidate)) return false;
  if ((options & TextFieldReal) && !isRealText(candidate)) return false;
  return true;
}

int32_t FXTextField::onVerify(FXObject*, uint32_t, void* data) {
  const auto* units = static_cast<const char16_t*>(data);
  if (!verifyText(FXUnicodeString::fromUtf16(units), options, columns)) return 1;
  return notifyTarget(MsgVerify, data) != 0 ? 1 : 0;
}

int32_t FXTextField::onChanged(FXObject*, uint32_t, void* data) {
  notifyTarget(MsgChanged, data);
  return 1;
}

bool FXTextField::selectUpTo(int32_t position) {
  position = std::clamp(position, 0, contents.length());
  if (position == anchor) {
    if (hasSelection()) releaseSelection();
    if (FXWindow* owner = getApp()->getSelectionOwner()) owner->releaseSelection();
  } else if (!hasSelection()) {
    const uint32_t type = dragTypeString;
    acquireSelection(&type, 1);
  }
  updateInside();
  return true;
}

bool FXTextField::dropSelection() {
  if (!hasSelection()) return false;
  releaseSelection();
  updateInside();
  return true;
}

bool FXTextField::selectWholeText() {
  placeAnchor(0);
  setCursorPos(contents.length());
  return selectUpTo(cursor);
}

bool FXTextField::selectRange(int32_t start, int32_t count) {
  placeAnchor(start);
  setCursorPos(start + count);
  return selectUpTo(cursor);
}

bool FXTextField::isPositionSelected(int32_t position) const {
  return hasSelection() && std::min(anchor, cursor) <= position &&
         position <= std::max(anchor, cursor);
}

FXUnicodeString FXTextField::selectedText() const {
  const int32_t from = std::min(anchor, cursor);
  return deliveredText(contents.mid(from, std::max(anchor, cursor) - from));
}

FXUnicodeString FXTextField::deliveredText(const FXUnicodeString& text) const {
  if ((options & TextFieldPassword) == 0) return text;
  FXUnicodeString masked;
  for (int32_t i = 0; i < text.length(); ++i) masked.appendChar(TextFieldMaskChar);
  return masked;
}

void FXTextField::noteEdit() {
  flags |= FlagChanged | FlagUpdate;
  handle(this, fxsel(MsgChanged, 0), const_cast<char16_t*>(contents.text()));
}

void FXTextField::afterRemoval() {
  layout();
  scrollToPosition(cursor);
  updateInside();
  noteEdit();
}

int32_t FXTextField::onCmdCursorHome(FXObject*, uint32_t, void*) {
  setCursorPos(0);
  scrollToPosition(0);
  return 1;
}

int32_t FXTextField::onCmdCursorEnd(FXObject*, uint32_t, void*) {
  setCursorPos(contents.length());
  scrollToPosition(cursor);
  return 1;
}

int32_t FXTextField::onCmdCursorRight(FXObject*, uint32_t, void*) {
  setCursorPos(cursor + 1);
  scrollToPosition(cursor);
  return 1;
}

int32_t FXTextField::onCmdCursorLeft(FXObject*, uint32_t, void*) {
  setCursorPos(cursor - 1);
  scrollToPosition(cursor);
  return 1;
}

int32_t FXTextField::onCmdMark(FXObject*, uint32_t, void*) {
  placeAnchor(cursor);
  return 1;
}

int32_t FXTextField::onCmdExtend(FXObject*, uint32_t, void*) {
  selectUpTo(cursor);
  return 1;
}

int32_t FXTextField::onCmdSelectAll(FXObject*, uint32_t, void*) {
  selectWholeText();
  scrollToPosition(cursor);
  return 1;
}

int32_t FXTextField::onCmdDeselectAll(FXObject*, uint32_t, void*) {
  dropSelection();
  return 1;
}

bool FXTextField::takeClipboard() {
  const uint32_t type = dragTypeString;
  if (!acquireClipboard(&type, 1)) return false;
  // Masked in a password field: the real units never leave it.
  clipboard = selectedText();
  return true;
}

int32_t FXTextField::onCmdCutSel(FXObject*, uint32_t, void*) {
  if (!hasSelection()) return 1;
  if (!canEdit()) {
    getApp()->beep();
    return 1;
  }
  if (takeClipboard()) command(IdDeleteSel);
  return 1;
}

int32_t FXTextField::onCmdCopySel(FXObject*, uint32_t, void*) {
  if (hasSelection()) takeClipboard();
  return 1;
}

int32_t FXTextField::onCmdPasteSel(FXObject*, uint32_t, void*) {
  if (!canEdit()) {
    getApp()->beep();
    return 1;
  }
  if (hasSelection()) command(IdDeleteSel);
  FXUnicodeString pasted;
  if (getDNDText(FXChannelClipboard, dragTypeString, pasted))
    command(IdInsertString, const_cast<char16_t*>(pasted.text()));
  return 1;
}

int32_t FXTextField::onCmdDeleteSel(FXObject*, uint32_t, void*) {
  if (!hasSelection()) return 1;
  const int32_t from = std::min(anchor, cursor);
  const int32_t to = std::max(anchor, cursor);
  setCursorPos(from);
  anchor = cursor;
  contents.remove(from, to - from);
  layout();
  scrollToPosition(from);
  dropSelection();
  noteEdit();
  return 1;
}

int32_t FXTextField::onCmdOverstString(FXObject*, uint32_t, void* data) {
  return editWith(static_cast<const char16_t*>(data), true);
}

int32_t FXTextField::onCmdInsertString(FXObject*, uint32_t, void* data) {
  return editWith(static_cast<const char16_t*>(data), false);
}

int32_t FXTextField::editWith(const char16_t* units, bool overstrike) {
  const int32_t count = unitCount(units);
  FXUnicodeString candidate = contents;
  if (overstrike)
    candidate.replaceUtf16N(cursor, count, units, count);
  else
    candidate.insertUtf16N(cursor, units, count);
  if (handle(this, fxsel(MsgVerify, 0), const_cast<char16_t*>(candidate.text())) != 0) {
    getApp()->beep();
    return 1;
  }
  contents = candidate;
  layout();
  setCursorPos(cursor + count);
  anchor = cursor;
  scrollToPosition(cursor);
  updateInside();
  noteEdit();
  return 1;
}

int32_t FXTextField::onCmdBackspace(FXObject*, uint32_t, void*) {
  if (cursor < 1) {
    getApp()->beep();
    return 1;
  }
  setCursorPos(cursor - 1);
  anchor = cursor;
  contents.remove(cursor, 1);
  afterRemoval();
  return 1;
}

int32_t FXTextField::onCmdDelete(FXObject*, uint32_t, void*) {
  if (cursor >= contents.length()) {
    getApp()->beep();
    return 1;
  }
  contents.remove(cursor, 1);
  anchor = cursor;
  afterRemoval();
  return 1;
}
