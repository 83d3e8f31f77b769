// The text widget's construction, its stream form, its text operations and its message map.

#include "toolkit/controls/text/text.h"

#include <algorithm>
#include <cstring>

#include "toolkit/app/app.h"
#include "toolkit/core/diagnostics.h"
#include "toolkit/core/memory.h"
#include "toolkit/draw/font.h"
#include "toolkit/io/stream.h"
#include "toolkit/layout/colour_items.h"
#include "toolkit/windows/composite.h"

namespace {

using T = FXText;

// clang-format off
constexpr FXMapEntry textMap[] = {
    fxmapentry<&T::onUpdate>(MsgUpdate, 0),
    fxmapentry<&T::onQueryTip>(MsgUpdate, FXWindow::IdQueryTip),
    fxmapentry<&T::onQueryHelp>(MsgUpdate, FXWindow::IdQueryHelp),
    fxmaprange<&T::onUpdHaveSelection>(MsgUpdate, T::IdCutSel, T::IdCopySel),
    fxmapentry<&T::onUpdHaveSelection>(MsgUpdate, T::IdDeleteSel),
    fxmaprange<&T::onUpdHaveSelection>(MsgUpdate, T::IdUpperCase, T::IdLowerCase),
    fxmapentry<&T::onUpdShowAndEnable>(MsgUpdate, T::IdPasteSel),
    fxmapentry<&T::onUpdIsEditable>(MsgUpdate, T::IdToggleEditable),
    fxmapentry<&T::onUpdOverstrike>(MsgUpdate, T::IdToggleOverstrike),
    fxmapentry<&T::onUpdCursorRow>(MsgUpdate, T::IdCursorRow),
    fxmapentry<&T::onUpdCursorColumn>(MsgUpdate, T::IdCursorColumn),
    fxmapentry<&T::onUpdWrapColumns>(MsgUpdate, T::IdWrapColumns),
    fxmapentry<&T::onUpdTabColumns>(MsgUpdate, T::IdTabColumns),
    fxmaprange<&T::onUpdColor>(MsgUpdate, T::IdTextColor, T::IdCursorColor),
    fxmapentry<&T::onUpdInsertTabs>(MsgUpdate, T::IdToggleTabSpaces),
    fxmapentry<&T::onUpdAutoIndent>(MsgUpdate, T::IdToggleAutoIndent),
    fxmapentry<&T::onCmdSetStringValue>(MsgCommand, FXWindow::IdSetStringValue),
    fxmapentry<&T::onCmdGetStringValue>(MsgCommand, FXWindow::IdGetStringValue),
    fxmapentry<&T::onKeyPress>(MsgKeyPress, 0),
    fxmapentry<&T::onKeyRelease>(MsgKeyRelease, 0),
    fxmapentry<&T::onLeftBtnPress>(MsgLeftButtonPress, 0),
    fxmapentry<&T::onLeftBtnRelease>(MsgLeftButtonRelease, 0),
    fxmapentry<&T::onMiddleBtnPress>(MsgMiddleButtonPress, 0),
    fxmapentry<&T::onMiddleBtnRelease>(MsgMiddleButtonRelease, 0),
    fxmapentry<&T::onRightBtnPress>(MsgRightButtonPress, 0),
    fxmapentry<&T::onRightBtnRelease>(MsgRightButtonRelease, 0),
    fxmapentry<&T::onMotion>(MsgMotion, 0),
    fxmapentry<&T::onFocusIn>(MsgFocusIn, 0),
    fxmapentry<&T::onFocusOut>(MsgFocusOut, 0),
    fxmapentry<&T::onUngrabbed>(MsgUngrabbed, 0),
    fxmapentry<&T::onSelectionLost>(MsgSelectionLost, 0),
    fxmapentry<&T::onSelectionGained>(MsgSelectionGained, 0),
    fxmapentry<&T::onSelectionRequest>(MsgSelectionRequest, 0),
    fxmapentry<&T::onBeginDrag>(MsgBeginDrag, 0),
    fxmapentry<&T::onEndDrag>(MsgEndDrag, 0),
    fxmapentry<&T::onDragged>(MsgDragged, 0),
    fxmapentry<&T::onAutoScroll>(MsgTimeout, FXWindow::IdAutoScroll),
    fxmapentry<&T::onBlink>(MsgTimeout, FXWindow::IdBlink),
    fxmapentry<&T::onClipboardLost>(MsgClipboardLost, 0),
    fxmapentry<&T::onClipboardGained>(MsgClipboardGained, 0),
    fxmapentry<&T::onClipboardRequest>(MsgClipboardRequest, 0),
    fxmapentry<&T::onDndEnter>(MsgDndEnter, 0),
    fxmapentry<&T::onDndLeave>(MsgDndLeave, 0),
    fxmapentry<&T::onDndDrop>(MsgDndDrop, 0),
    fxmapentry<&T::onDndMotion>(MsgDndMotion, 0),
    fxmapentry<&T::onDndRequest>(MsgDndRequest, 0),
    fxmaprange<&T::onCmdCursorMove>(MsgCommand, T::IdCursorTop, T::IdCursorPageUp),
    fxmaprange<&T::onCmdView>(MsgCommand, T::IdCursorScreenTop, T::IdScrollDown),
    fxmapentry<&T::onCmdMark>(MsgCommand, T::IdMark),
    fxmapentry<&T::onCmdExtend>(MsgCommand, T::IdExtend),
    fxmapentry<&T::onCmdOverstString>(MsgCommand, T::IdOverstString),
    fxmapentry<&T::onCmdInsertString>(MsgCommand, T::IdInsertString),
    fxmapentry<&T::onCmdInsertNewline>(MsgCommand, T::IdInsertNewline),
    fxmapentry<&T::onCmdInsertTab>(MsgCommand, T::IdInsertTab),
    fxmapentry<&T::onCmdCutSel>(MsgCommand, T::IdCutSel),
    fxmapentry<&T::onCmdCopySel>(MsgCommand, T::IdCopySel),
    fxmapentry<&T::onCmdPasteSel>(MsgCommand, T::IdPasteSel),
    fxmapentry<&T::onCmdDeleteSel>(MsgCommand, T::IdDeleteSel),
    fxmaprange<&T::onCmdSelect>(MsgCommand, T::IdSelectChar, T::IdSelectAll),
    fxmapentry<&T::onCmdSelectMatching>(MsgCommand, T::IdSelectMatching),
    fxmaprange<&T::onCmdSelectBlock>(MsgCommand, T::IdSelectBrace, T::IdSelectAngle),
    fxmapentry<&T::onCmdDeselectAll>(MsgCommand, T::IdDeselectAll),
    fxmaprange<&T::onCmdDelete>(MsgCommand, T::IdBackspace, T::IdDeleteRow),
    fxmaprange<&T::onCmdToggle>(MsgCommand, T::IdToggleEditable, T::IdToggleOverstrike),
    fxmapentry<&T::onCmdCursorRow>(MsgCommand, T::IdCursorRow),
    fxmapentry<&T::onCmdCursorColumn>(MsgCommand, T::IdCursorColumn),
    fxmaprange<&T::onCmdColumns>(MsgCommand, T::IdWrapColumns, T::IdTabColumns),
    fxmaprange<&T::onCmdColor>(MsgCommand, T::IdTextColor, T::IdCursorColor),
    fxmaprange<&T::onCmdToggle>(MsgCommand, T::IdToggleTabSpaces, T::IdToggleAutoIndent),
    fxmaprange<&T::onCmdShiftText>(MsgCommand, T::IdCleanIndent, T::IdShiftTabRight),
    fxmaprange<&T::onCmdChangeCase>(MsgCommand, T::IdUpperCase, T::IdLowerCase),
    fxmapentry<&T::onCmdGotoMatching>(MsgCommand, T::IdGotoMatching),
    fxmapentry<&T::onCmdGotoSelected>(MsgCommand, T::IdGotoSelected),
    fxmapentry<&T::onCmdNothing>(MsgCommand, T::IdGotoRow),
    fxmaprange<&T::onCmdSearchSel>(MsgCommand, T::IdSearchForwardSel, T::IdSearchBackwardSel),
    fxmaprange<&T::onCmdNothing>(MsgCommand, T::IdSearchForward, T::IdSearchBackward),
    fxmaprange<&T::onCmdBlockStart>(MsgCommand, T::IdLeftBrace, T::IdLeftAngle),
    fxmaprange<&T::onCmdBlockEnd>(MsgCommand, T::IdRightBrace, T::IdRightAngle),
};
// clang-format on

constexpr char16_t kDelimiters[] = u"~.,/\\`'!@#$%^&*()-=+{}|[]\":;<>?";

}  // namespace

FX_REGISTER_CLASS(FXText, FXScrollArea, textMap);

FXText::FXText() {
  allocateEmpty();
  flags |= FlagEnabled | FlagDropTarget;
}

// An empty text: the gap fills the buffer, every visible row starts at 0.
void FXText::allocateEmpty() {
  if (!fxmalloc(&buffer, sizeof(char16_t) * gapSlack) ||
      !fxmalloc(&visibleStarts, sizeof(int32_t) * size_t(visibleRowCount + 1)))
    fxfatal("%s::FXText: out of memory.\n", getClassName());
  std::fill(visibleStarts, visibleStarts + visibleRowCount + 1, 0);
}

FXText::FXText(FXComposite* parent, FXObject* target, uint32_t selector, uint32_t options,
               int32_t x, int32_t y, int32_t width, int32_t height)
    : FXScrollArea(parent, options, x, y, width, height) {
  allocateEmpty();
  flags |= FlagEnabled | FlagDropTarget | FlagKeepsReturn;
  setTarget(target);
  setSelector(selector);
  if (!(this->options & TextReadOnly)) this->options &= ~TextShowCursorOnlyScrolling;
  font = getApp()->getFont(0);
  textColor = getApp()->getColor(6);
  selectionBackColor = getApp()->getColor(7);
  selectionTextColor = getApp()->getColor(8);
  cursorColor.setColor(0xff0000c0);
  fxcharset(delimiters, kDelimiters);
  defaultCursor = getApp()->getCursor(2);
  dragCursor = getApp()->getCursor(2);
}

FXText::~FXText() {
  if (blinkTimer) getApp()->removeTimeout(blinkTimer);
  fxfree(&buffer);
  fxfree(&visibleStarts);
  fxfree(&patternElements);
  fxfree(&shiftTable);
  font = nullptr;
}

void FXText::save(FXStream& stream) const {
  FXScrollArea::save(stream);
  saveText(stream);
}

void FXText::load(FXStream& stream) {
  FXScrollArea::load(stream);
  loadText(stream);
}

void FXText::saveText(FXStream& stream) const {
  stream.save32(length);
  stream.save16(buffer, uint32_t(gapStart));
  stream.save16(buffer + gapEnd, uint32_t(length - gapStart));
  stream.save32(visibleRowCount);
  stream.save32(reinterpret_cast<const uint32_t*>(visibleStarts), uint32_t(visibleRowCount + 1));
  for (int32_t value :
       {wrapColumns, tabColumns, marginTop, marginBottom, marginLeft, marginRight})
    stream.save32(value);
  delimiters.save(stream);
  stream.saveObject(font);
  fxsavecolouritem(stream, textColor);
  fxsavecolouritem(stream, selectionBackColor);
  fxsavecolouritem(stream, selectionTextColor);
  fxsavecolouritem(stream, cursorColor);
  FXUnicodeString::save(stream, helpText);
  FXUnicodeString::save(stream, tipText);
  stream.save32(matchTime);
}

namespace {

// A count read from a stream, refused when the medium cannot hold that many items.
bool plausibleCount(const FXStream& stream, int32_t count, uint32_t itemSize) {
  return count >= 0 && uint64_t(count) * itemSize <= stream.bytesLeft();
}

}  // namespace

void FXText::loadText(FXStream& stream) {
  int32_t loadedLength = 0;
  stream.load32(loadedLength);
  if (!plausibleCount(stream, loadedLength, 2)) {
    stream.setError(StreamBadFormat);
    return;
  }
  fxfree(&buffer);
  if (!fxmalloc(&buffer, sizeof(char16_t) * (size_t(loadedLength) + gapSlack)))
    fxfatal("%s::load: out of memory.\n", getClassName());
  stream.load16(buffer, uint32_t(loadedLength));
  length = loadedLength;
  gapStart = length;
  gapEnd = length + gapSlack;
  int32_t rows = 0;
  stream.load32(rows);
  if (rows < 1 || !plausibleCount(stream, rows + 1, 4)) {
    stream.setError(StreamBadFormat);
    rows = 1;
  }
  fxfree(&visibleStarts);
  if (!fxmalloc(&visibleStarts, sizeof(int32_t) * size_t(rows + 1)))
    fxfatal("%s::load: out of memory.\n", getClassName());
  std::fill(visibleStarts, visibleStarts + rows + 1, 0);
  visibleRowCount = rows;
  if (stream.status() == StreamGood)
    stream.load32(reinterpret_cast<uint32_t*>(visibleStarts), uint32_t(rows + 1));
  for (int32_t i = 0; i <= visibleRowCount; ++i)
    visibleStarts[i] = std::clamp(visibleStarts[i], 0, length);
  for (int32_t* value :
       {&wrapColumns, &tabColumns, &marginTop, &marginBottom, &marginLeft, &marginRight})
    stream.load32(*value);
  delimiters.load(stream);
  FXObject* object = nullptr;
  stream.loadObject(object);
  font = static_cast<FXFont*>(object);
  fxloadcolouritem(stream, textColor);
  fxloadcolouritem(stream, selectionBackColor);
  fxloadcolouritem(stream, selectionTextColor);
  fxloadcolouritem(stream, cursorColor);
  helpText.clear();
  tipText.clear();
  FXUnicodeString::load(stream, helpText);
  FXUnicodeString::load(stream, tipText);
  stream.load32(matchTime);
  textChanged();
  flags |= FlagNeedsLayout | FlagRecalc;
}

void FXText::create() {
  FXScrollArea::create();
  font->create();
  if (!dragTypeDelete) dragTypeDelete = getApp()->registerDragType(deleteTypeName);
  if (!dragTypeText) dragTypeText = getApp()->registerDragType(textTypeName);
  prepareFont();
  requestLayout();
}

void FXText::detach() {
  FXScrollArea::detach();
  font->detach();
  dragTypeDelete = 0;
  dragTypeText = 0;
}

// Tab stops and the fixed wrap width follow the width of a space.
void FXText::prepareFont() {
  tabWidth = spaceWidth() * tabColumns;
  if (options & TextFixedWrap) wrapWidth = spaceWidth() * wrapColumns;
}

int32_t FXText::lineHeight() const { return font->getFontHeight(); }

int32_t FXText::spaceWidth() const { return font->getTextWidth(u" ", 1); }

void FXText::setText(const FXUnicodeString& text) {
  const int32_t n = text.length();
  if (!fxresize(&buffer, sizeof(char16_t) * (size_t(n) + gapSlack)))
    fxfatal("%s::setText: out of memory.\n", getClassName());
  if (n > 0) std::memcpy(buffer, text.array(), sizeof(char16_t) * size_t(n));
  length = n;
  gapStart = n;
  gapEnd = n + gapSlack;
  topPosition = keepPosition = topRow = 0;
  selectionStart = selectionEnd = anchor = 0;
  cursor = cursorRow = cursorColumn = 0;
  preferredColumn = -1;
  positionX = positionY = 0;
  textChanged();
  requestLayout();
  update();
}

FXUnicodeString FXText::getText() const { return extractText(0, length); }

FXUnicodeString FXText::extractText(int32_t position, int32_t count) const {
  const int32_t from = clampPosition(position);
  const int32_t to = clampPosition(from + std::max(count, 0));
  FXUnicodeString result;
  if (to <= from) return result;
  char16_t* out = result.getBuffer(to - from);
  for (int32_t p = from; p < to; ++p) out[p - from] = rawUnit(p);
  result.releaseBuffer(to - from);
  return result;
}

int32_t FXText::appendText(const FXUnicodeString& text, bool notify) {
  return replaceText(length, 0, text, notify);
}

int32_t FXText::insertText(int32_t position, const FXUnicodeString& text, bool notify) {
  return replaceText(position, 0, text, notify);
}

int32_t FXText::removeText(int32_t position, int32_t count, bool notify) {
  return replaceText(position, count, FXUnicodeString(), notify);
}

char16_t FXText::unitAt(int32_t position) const {
  if (position < 0 || position >= length)
    fxfatal("%s::unitAt: index out of range.\n", getClassName());
  return rawUnit(position);
}

void FXText::setUnitAt(int32_t position, char16_t unit) {
  if (position < 0 || position >= length)
    fxfatal("%s::setUnitAt: index out of range.\n", getClassName());
  buffer[position < gapStart ? position : position + gapEnd - gapStart] = unit;
  textChanged();
}

int32_t FXText::clampPosition(int32_t position) const { return std::clamp(position, 0, length); }

void FXText::allowEditing(bool allow) {
  options = allow ? (options & ~TextReadOnly) : (options | TextReadOnly);
}

void FXText::setEditorStyle(uint32_t style) {
  const uint32_t changed = (options & ~TextEditorStyleMask) | (style & TextEditorStyleMask);
  if (changed == options) return;
  options = changed;
  requestLayout();
  update();
}
