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

using Widget = FXText;

// clang-format off
constexpr FXMapEntry textMap[] = {
    fxmapentry<&Widget::onUpdate>(MsgUpdate, 0),
    fxmapentry<&Widget::onQueryTip>(MsgUpdate, FXWindow::IdQueryTip),
    fxmapentry<&Widget::onQueryHelp>(MsgUpdate, FXWindow::IdQueryHelp),
    fxmaprange<&Widget::onUpdHaveSelection>(MsgUpdate, Widget::IdCutSel, Widget::IdCopySel),
    fxmapentry<&Widget::onUpdHaveSelection>(MsgUpdate, Widget::IdDeleteSel),
    fxmaprange<&Widget::onUpdHaveSelection>(MsgUpdate, Widget::IdUpperCase, Widget::IdLowerCase),
    fxmapentry<&Widget::onUpdShowAndEnable>(MsgUpdate, Widget::IdPasteSel),
    fxmapentry<&Widget::onUpdIsEditable>(MsgUpdate, Widget::IdToggleEditable),
    fxmapentry<&Widget::onUpdOverstrike>(MsgUpdate, Widget::IdToggleOverstrike),
    fxmapentry<&Widget::onUpdCursorRow>(MsgUpdate, Widget::IdCursorRow),
    fxmapentry<&Widget::onUpdCursorColumn>(MsgUpdate, Widget::IdCursorColumn),
    fxmapentry<&Widget::onUpdWrapColumns>(MsgUpdate, Widget::IdWrapColumns),
    fxmapentry<&Widget::onUpdTabColumns>(MsgUpdate, Widget::IdTabColumns),
    fxmaprange<&Widget::onUpdColor>(MsgUpdate, Widget::IdTextColor, Widget::IdCursorColor),
    fxmapentry<&Widget::onUpdInsertTabs>(MsgUpdate, Widget::IdToggleTabSpaces),
    fxmapentry<&Widget::onUpdAutoIndent>(MsgUpdate, Widget::IdToggleAutoIndent),
    fxmapentry<&Widget::onCmdSetStringValue>(MsgCommand, FXWindow::IdSetStringValue),
    fxmapentry<&Widget::onCmdGetStringValue>(MsgCommand, FXWindow::IdGetStringValue),
    fxmapentry<&Widget::onKeyPress>(MsgKeyPress, 0),
    fxmapentry<&Widget::onKeyRelease>(MsgKeyRelease, 0),
    fxmapentry<&Widget::onLeftBtnPress>(MsgLeftButtonPress, 0),
    fxmapentry<&Widget::onLeftBtnRelease>(MsgLeftButtonRelease, 0),
    fxmapentry<&Widget::onMiddleBtnPress>(MsgMiddleButtonPress, 0),
    fxmapentry<&Widget::onMiddleBtnRelease>(MsgMiddleButtonRelease, 0),
    fxmapentry<&Widget::onRightBtnPress>(MsgRightButtonPress, 0),
    fxmapentry<&Widget::onRightBtnRelease>(MsgRightButtonRelease, 0),
    fxmapentry<&Widget::onMotion>(MsgMotion, 0),
    fxmapentry<&Widget::onFocusIn>(MsgFocusIn, 0),
    fxmapentry<&Widget::onFocusOut>(MsgFocusOut, 0),
    fxmapentry<&Widget::onUngrabbed>(MsgUngrabbed, 0),
    fxmapentry<&Widget::onSelectionLost>(MsgSelectionLost, 0),
    fxmapentry<&Widget::onSelectionGained>(MsgSelectionGained, 0),
    fxmapentry<&Widget::onSelectionRequest>(MsgSelectionRequest, 0),
    fxmapentry<&Widget::onBeginDrag>(MsgBeginDrag, 0),
    fxmapentry<&Widget::onEndDrag>(MsgEndDrag, 0),
    fxmapentry<&Widget::onDragged>(MsgDragged, 0),
    fxmapentry<&Widget::onAutoScroll>(MsgTimeout, FXWindow::IdAutoScroll),
    fxmapentry<&Widget::onBlink>(MsgTimeout, FXWindow::IdBlink),
    fxmapentry<&Widget::onClipboardLost>(MsgClipboardLost, 0),
    fxmapentry<&Widget::onClipboardGained>(MsgClipboardGained, 0),
    fxmapentry<&Widget::onClipboardRequest>(MsgClipboardRequest, 0),
    fxmapentry<&Widget::onDndEnter>(MsgDndEnter, 0),
    fxmapentry<&Widget::onDndLeave>(MsgDndLeave, 0),
    fxmapentry<&Widget::onDndDrop>(MsgDndDrop, 0),
    fxmapentry<&Widget::onDndMotion>(MsgDndMotion, 0),
    fxmapentry<&Widget::onDndRequest>(MsgDndRequest, 0),
    fxmaprange<&Widget::onCmdCursorMove>(MsgCommand, Widget::IdCursorTop, Widget::IdCursorPageUp),
    fxmaprange<&Widget::onCmdView>(MsgCommand, Widget::IdCursorScreenTop, Widget::IdScrollDown),
    fxmapentry<&Widget::onCmdMark>(MsgCommand, Widget::IdMark),
    fxmapentry<&Widget::onCmdExtend>(MsgCommand, Widget::IdExtend),
    fxmapentry<&Widget::onCmdOverstString>(MsgCommand, Widget::IdOverstString),
    fxmapentry<&Widget::onCmdInsertString>(MsgCommand, Widget::IdInsertString),
    fxmapentry<&Widget::onCmdInsertNewline>(MsgCommand, Widget::IdInsertNewline),
    fxmapentry<&Widget::onCmdInsertTab>(MsgCommand, Widget::IdInsertTab),
    fxmapentry<&Widget::onCmdCutSel>(MsgCommand, Widget::IdCutSel),
    fxmapentry<&Widget::onCmdCopySel>(MsgCommand, Widget::IdCopySel),
    fxmapentry<&Widget::onCmdPasteSel>(MsgCommand, Widget::IdPasteSel),
    fxmapentry<&Widget::onCmdDeleteSel>(MsgCommand, Widget::IdDeleteSel),
    fxmaprange<&Widget::onCmdSelect>(MsgCommand, Widget::IdSelectChar, Widget::IdSelectAll),
    fxmapentry<&Widget::onCmdSelectMatching>(MsgCommand, Widget::IdSelectMatching),
    fxmaprange<&Widget::onCmdSelectBlock>(MsgCommand, Widget::IdSelectBrace, Widget::IdSelectAngle),
    fxmapentry<&Widget::onCmdDeselectAll>(MsgCommand, Widget::IdDeselectAll),
    fxmaprange<&Widget::onCmdDelete>(MsgCommand, Widget::IdBackspace, Widget::IdDeleteRow),
    fxmaprange<&Widget::onCmdToggle>(MsgCommand, Widget::IdToggleEditable, Widget::IdToggleOverstrike),
    fxmapentry<&Widget::onCmdCursorRow>(MsgCommand, Widget::IdCursorRow),
    fxmapentry<&Widget::onCmdCursorColumn>(MsgCommand, Widget::IdCursorColumn),
    fxmaprange<&Widget::onCmdColumns>(MsgCommand, Widget::IdWrapColumns, Widget::IdTabColumns),
    fxmaprange<&Widget::onCmdColor>(MsgCommand, Widget::IdTextColor, Widget::IdCursorColor),
    fxmaprange<&Widget::onCmdToggle>(MsgCommand, Widget::IdToggleTabSpaces, Widget::IdToggleAutoIndent),
    fxmaprange<&Widget::onCmdShiftText>(MsgCommand, Widget::IdCleanIndent, Widget::IdShiftTabRight),
    fxmaprange<&Widget::onCmdChangeCase>(MsgCommand, Widget::IdUpperCase, Widget::IdLowerCase),
    fxmapentry<&Widget::onCmdGotoMatching>(MsgCommand, Widget::IdGotoMatching),
    fxmapentry<&Widget::onCmdGotoSelected>(MsgCommand, Widget::IdGotoSelected),
    fxmapentry<&Widget::onCmdNothing>(MsgCommand, Widget::IdGotoRow),
    fxmaprange<&Widget::onCmdSearchSel>(MsgCommand, Widget::IdSearchForwardSel, Widget::IdSearchBackwardSel),
    fxmaprange<&Widget::onCmdNothing>(MsgCommand, Widget::IdSearchForward, Widget::IdSearchBackward),
    fxmaprange<&Widget::onCmdBlockStart>(MsgCommand, Widget::IdLeftBrace, Widget::IdLeftAngle),
    fxmaprange<&Widget::onCmdBlockEnd>(MsgCommand, Widget::IdRightBrace, Widget::IdRightAngle),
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
bool countFitsStream(const FXStream& stream, int32_t count, uint32_t itemSize) {
  return count >= 0 && uint64_t(count) * itemSize <= stream.bytesLeft();
}

}  // namespace

void FXText::loadText(FXStream& stream) {
  int32_t loadedLength = 0;
  stream.load32(loadedLength);
  if (!countFitsStream(stream, loadedLength, 2)) {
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
  if (rows < 1 || !countFitsStream(stream, rows + 1, 4)) {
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
