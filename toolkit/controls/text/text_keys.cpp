// Keys, focus, the cursor's blink and the update queries of the text widget: the key table turns
// keys into the command messages, which do the work.

#include <algorithm>

#include "toolkit/app/app.h"
#include "toolkit/app/event.h"
#include "toolkit/controls/label.h"
#include "toolkit/controls/text/text.h"
#include "toolkit/core/diagnostics.h"
#include "toolkit/layout/scrollbar.h"

namespace {

// Keys of the table, main block and keypad alike.
bool isTableKey(uint32_t code, uint32_t main, uint32_t keypad) { return code == main || code == keypad; }

bool isShiftOrControlKey(uint32_t code) { return code >= 0xFFE1 && code <= 0xFFE4; }

// Keys outside the table that the widget leaves to others: shortcuts with Control or Alt,
// function and navigation keys, and texts that begin with a control character.
bool leftToOthers(const FXEvent* event) {
  if (event->state & (FXStateControl | FXStateAlt)) return true;
  const uint32_t code = event->code;
  const bool typedKeypad = code >= 0xFF1D && code <= 0xFF4F;
  if ((code & 0x8000) && !(code & 0x80000000) && !typedKeypad) return true;
  return !event->text.empty() && event->text.unitAt(0) < 0x20;
}

}  // namespace

bool FXText::canFocus() const {
  const bool hiddenCursor = (options & TextShowCursorOnlyScrolling) && !vertical->isShown() &&
                            !horizontal->isShown();
  return !hiddenCursor;
}

void FXText::setFocus() {
  FXScrollArea::setFocus();
  setDefault(1);
}

void FXText::killFocus() {
  FXScrollArea::killFocus();
  setDefault(2);
}

int32_t FXText::onFocusIn(FXObject* sender, uint32_t selector, void* data) {
  FXWindow::onFocusIn(sender, selector, data);
  if (!blinkTimer) blinkTimer = getApp()->addTimeout(getApp()->getBlinkSpeed(), this, IdBlink);
  drawCursor(FlagCaret);
  return 1;
}

int32_t FXText::onFocusOut(FXObject* sender, uint32_t selector, void* data) {
  FXWindow::onFocusOut(sender, selector, data);
  if (blinkTimer) getApp()->removeTimeout(blinkTimer);
  blinkTimer = FXTimer{};
  drawCursor(0);
  flags |= FlagUpdate;
  return 1;
}

int32_t FXText::onBlink(FXObject*, uint32_t, void*) {
  drawCursor(flags ^ FlagCaret);
  blinkTimer = getApp()->addTimeout(getApp()->getBlinkSpeed(), this, IdBlink);
  return 0;
}

int32_t FXText::runCommand(uint32_t command, void* data) {
  handle(this, fxsel(MsgCommand, command), data);
  return 1;
}

int32_t FXText::ringBell() {
  getApp()->beep();
  return 1;
}

void FXText::clearBeforeMove(uint32_t state) {
  if (!(state & FXStateShift)) handle(this, fxsel(MsgCommand, IdDeselectAll), nullptr);
}

void FXText::markAfterMove(uint32_t state) {
  handle(this, fxsel(MsgCommand, (state & FXStateShift) ? IdExtend : IdMark), nullptr);
}

void FXText::deleteSelectionUnderCursor() {
  if (isPositionSelected(cursor)) handle(this, fxsel(MsgCommand, IdDeleteSel), nullptr);
}

// A movement key: "clear", the command, "mark".
int32_t FXText::moveByKey(uint32_t state, uint32_t command) {
  clearBeforeMove(state);
  handle(this, fxsel(MsgCommand, command), nullptr);
  markAfterMove(state);
  return 1;
}

// Keys that edit: a bell in a read-only widget, else the command.
int32_t FXText::editByKey(uint32_t command, void* data) {
  if (!canEdit()) return ringBell();
  return runCommand(command, data);
}

int32_t FXText::deleteByKey(uint32_t state, uint32_t plain, uint32_t withShift,
                            uint32_t withControl) {
  if (!canEdit()) return ringBell();
  if (isPositionSelected(cursor)) return runCommand(IdDeleteSel);
  handle(this, fxsel(MsgCommand, IdDeselectAll), nullptr);
  const uint32_t command =
      (state & FXStateControl) ? withControl : (state & FXStateShift) ? withShift : plain;
  return runCommand(command);
}

int32_t FXText::onKeyPress(FXObject*, uint32_t, void* data) {
  const FXEvent* event = static_cast<const FXEvent*>(data);
  flags &= ~FlagTip;
  if (!isEnabled()) return 0;
  if (FXWindow::notifyTarget(MsgKeyPress, data)) return 1;
  flags &= ~FlagUpdate;
  const uint32_t state = event->state;
  const bool control = (state & FXStateControl) != 0;
  const bool shift = (state & FXStateShift) != 0;
  const uint32_t code = event->code;
  if (control && code == 0x61) return runCommand(IdSelectAll);
  if (control && code == 0x63) return runCommand(IdCopySel);
  if (control && code == 0x76) return editByKey(IdPasteSel, nullptr);
  if (control && code == 0x78) return editByKey(IdCutSel, nullptr);
  if (isTableKey(code, 0xFF09, 0x7F89) || isTableKey(code, 0xFF0D, 0x7F8D)) {
    if (!canEdit()) return ringBell();
    deleteSelectionUnderCursor();
    if (code == 0xFF0D || code == 0x7F8D) return editByKey(IdInsertNewline, nullptr);
    if (control) return editByKey(IdInsertString, const_cast<char16_t*>(u"\t"));
    return editByKey(IdInsertTab, nullptr);
  }
  if (isTableKey(code, 0xFF50, 0x7F95)) return moveByKey(state, control ? IdCursorTop : IdCursorHome);
  if (isTableKey(code, 0xFF57, 0x7F9C)) return moveByKey(state, control ? IdCursorBottom : IdCursorEnd);
  if (isTableKey(code, 0xFF51, 0x7F96))
    return moveByKey(state, control ? IdCursorWordLeft : IdCursorLeft);
  if (isTableKey(code, 0xFF53, 0x7F98))
    return moveByKey(state, control ? IdCursorWordRight : IdCursorRight);
  if (isTableKey(code, 0xFF52, 0x7F97)) {
    if (control) return runCommand(IdScrollUp);
    return moveByKey(state, IdCursorUp);
  }
  if (isTableKey(code, 0xFF54, 0x7F99)) {
    if (control) return runCommand(IdScrollDown);
    return moveByKey(state, IdCursorDown);
  }
  if (isTableKey(code, 0xFF55, 0x7F9A)) return moveByKey(state, IdCursorPageUp);
  if (isTableKey(code, 0xFF56, 0x7F9B)) return moveByKey(state, IdCursorPageDown);
  if (isTableKey(code, 0xFF63, 0x7F9E)) {
    if (control) return runCommand(IdCopySel);
    if (shift) return editByKey(IdPasteSel, nullptr);
    return runCommand(IdToggleOverstrike);
  }
  if (isTableKey(code, 0xFF1C, 0x7F9F))
    return deleteByKey(state, IdDeleteChar, IdDeleteRowEnd, IdDeleteWord);
  if (code == 0xFF08) return deleteByKey(state, IdBackspace, IdBackspaceRowStart, IdBackspaceWord);
  if (isShiftOrControlKey(code)) {
    if (mouseMode == MouseDrag) handle(this, fxsel(MsgDragged, 0), data);
    return 1;
  }
  if (leftToOthers(event)) return 0;
  if (!canEdit()) return ringBell();
  if (event->text.empty()) return 1;
  deleteSelectionUnderCursor();
  const uint32_t command = (options & TextOverstrike) ? IdOverstString : IdInsertString;
  handle(this, fxsel(MsgCommand, command), const_cast<char16_t*>(event->text.text()));
  return 1;
}

int32_t FXText::onKeyRelease(FXObject*, uint32_t, void* data) {
  const FXEvent* event = static_cast<const FXEvent*>(data);
  if (!isEnabled()) return 0;
  if (FXWindow::notifyTarget(MsgKeyRelease, data)) return 1;
  if (!isShiftOrControlKey(event->code)) return 0;
  if (mouseMode == MouseDrag) handle(this, fxsel(MsgDragged, 0), data);
  return 1;
}

// Update queries: every answer goes to the asker.

namespace {

void answerAsker(FXObject* self, FXObject* sender, uint32_t command, void* data = nullptr) {
  if (sender != nullptr) sender->handle(self, fxsel(MsgCommand, command), data);
}

void answerWithInteger(FXObject* self, FXObject* sender, int32_t value) {
  answerAsker(self, sender, FXWindow::IdSetIntValue, &value);
}

void answerWithCheck(FXObject* self, FXObject* sender, bool checked) {
  answerAsker(self, sender, FXWindow::IdShow);
  answerAsker(self, sender, FXWindow::IdEnable);
  answerAsker(self, sender, checked ? FXWindow::IdCheck : FXWindow::IdUncheck);
}

}  // namespace

int32_t FXText::onUpdate(FXObject* sender, uint32_t selector, void* data) {
  FXWindow::onUpdate(sender, selector, data);
  return 1;
}

int32_t FXText::onQueryTip(FXObject* sender, uint32_t, void*) {
  return fxanswerquery(this, sender, tipText, (flags & FlagTip) != 0);
}

int32_t FXText::onQueryHelp(FXObject* sender, uint32_t, void*) {
  return fxanswerquery(this, sender, helpText, (flags & FlagHelp) != 0);
}

int32_t FXText::onUpdHaveSelection(FXObject* sender, uint32_t, void*) {
  answerAsker(this, sender, hasSelection() ? IdEnable : IdDisable);
  return 1;
}

int32_t FXText::onUpdShowAndEnable(FXObject* sender, uint32_t, void*) {
  answerAsker(this, sender, IdEnable);
  answerAsker(this, sender, IdShow);
  return 1;
}

int32_t FXText::onUpdIsEditable(FXObject* sender, uint32_t, void*) {
  answerWithCheck(this, sender, canEdit());
  return 1;
}

int32_t FXText::onUpdOverstrike(FXObject* sender, uint32_t, void*) {
  answerWithCheck(this, sender, (options & TextOverstrike) != 0);
  return 1;
}

int32_t FXText::onUpdCursorRow(FXObject* sender, uint32_t, void*) {
  answerWithInteger(this, sender, cursorRow + 1);
  return 1;
}

int32_t FXText::onUpdCursorColumn(FXObject* sender, uint32_t, void*) {
  answerWithInteger(this, sender, cursorColumn);
  return 1;
}

int32_t FXText::onUpdWrapColumns(FXObject* sender, uint32_t, void*) {
  answerWithInteger(this, sender, wrapColumns);
  return 1;
}

int32_t FXText::onUpdTabColumns(FXObject* sender, uint32_t, void*) {
  answerWithInteger(this, sender, tabColumns);
  return 1;
}

int32_t FXText::onUpdColor(FXObject* sender, uint32_t selector, void*) {
  const FXColorValue* colours[] = {&textColor, &backColor, &selectionTextColor,
                                   &selectionBackColor, &cursorColor};
  const uint32_t colour = colours[fxselid(selector) - IdTextColor]->getColor();
  answerAsker(this, sender, IdSetValue, reinterpret_cast<void*>(uintptr_t(colour)));
  return 1;
}

int32_t FXText::onUpdInsertTabs(FXObject* sender, uint32_t, void*) {
  answerAsker(this, sender, (options & TextNoTabs) ? IdUncheck : IdCheck);
  return 1;
}

int32_t FXText::onUpdAutoIndent(FXObject* sender, uint32_t, void*) {
  answerAsker(this, sender, (options & TextAutoIndent) ? IdCheck : IdUncheck);
  return 1;
}

int32_t FXText::onCmdSetStringValue(FXObject*, uint32_t, void* data) {
  if (data == nullptr) fxfatal("%s::onCmdSetStringValue: NULL pointer.\n", getClassName());
  setText(*static_cast<const FXUnicodeString*>(data));
  return 1;
}

int32_t FXText::onCmdGetStringValue(FXObject*, uint32_t, void* data) {
  if (data == nullptr) fxfatal("%s::onCmdGetStringValue: NULL pointer.\n", getClassName());
  *static_cast<FXUnicodeString*>(data) = getText();
  return 1;
}
