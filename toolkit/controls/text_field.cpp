// The text field's record: construction, the stream form, setters, focus and the value commands.
#include "toolkit/controls/text_field.h"

#include <cstdio>

#include "toolkit/app/app.h"
#include "toolkit/app/app_core.h"
#include "toolkit/app/event.h"
#include "toolkit/controls/label.h"
#include "toolkit/core/diagnostics.h"
#include "toolkit/draw/font.h"
#include "toolkit/io/stream.h"
#include "toolkit/layout/colour_items.h"
#include "toolkit/windows/composite.h"

namespace {

constexpr FXMapEntry textFieldMap[] = {
    fxmapentry<&FXTextField::onKeyPress>(MsgKeyPress, 0),
    fxmapentry<&FXTextField::onKeyRelease>(MsgKeyRelease, 0),
    fxmapentry<&FXTextField::onLeftButtonPress>(MsgLeftButtonPress, 0),
    fxmapentry<&FXTextField::onLeftButtonRelease>(MsgLeftButtonRelease, 0),
    fxmapentry<&FXTextField::onMiddleButtonPress>(MsgMiddleButtonPress, 0),
    fxmapentry<&FXTextField::onMiddleButtonRelease>(MsgMiddleButtonRelease, 0),
    fxmapentry<&FXTextField::onMotion>(MsgMotion, 0),
    fxmapentry<&FXTextField::onFocusIn>(MsgFocusIn, 0),
    fxmapentry<&FXTextField::onFocusOut>(MsgFocusOut, 0),
    fxmapentry<&FXTextField::onSelectionLost>(MsgSelectionLost, 0),
    fxmapentry<&FXTextField::onSelectionGained>(MsgSelectionGained, 0),
    fxmapentry<&FXTextField::onSelectionRequest>(MsgSelectionRequest, 0),
    fxmapentry<&FXTextField::onChanged>(MsgChanged, 0),
    fxmapentry<&FXTextField::onVerify>(MsgVerify, 0),
    fxmapentry<&FXTextField::onAutoScroll>(MsgTimeout, FXTextField::IdAutoScrollTimer),
    fxmapentry<&FXTextField::onBlink>(MsgTimeout, FXTextField::IdBlinkTimer),
    fxmapentry<&FXTextField::onClipboardLost>(MsgClipboardLost, 0),
    fxmapentry<&FXTextField::onClipboardGained>(MsgClipboardGained, 0),
    fxmapentry<&FXTextField::onClipboardRequest>(MsgClipboardRequest, 0),
    fxmapentry<&FXTextField::onFocusSelf>(MsgFocusSelf, 0),
    fxmapentry<&FXTextField::onQueryTip>(MsgUpdate, FXWindow::IdQueryTip),
    fxmapentry<&FXTextField::onQueryHelp>(MsgUpdate, FXWindow::IdQueryHelp),
    fxmapentry<&FXTextField::onUpdToggleEditable>(MsgUpdate, FXTextField::IdToggleEditable),
    fxmapentry<&FXTextField::onUpdToggleOverstrike>(MsgUpdate, FXTextField::IdToggleOverstrike),
    fxmapentry<&FXTextField::onCmdSetValue>(MsgCommand, FXWindow::IdSetValue),
    fxmapentry<&FXTextField::onCmdSetIntValue>(MsgCommand, FXWindow::IdSetIntValue),
    fxmapentry<&FXTextField::onCmdSetRealValue>(MsgCommand, FXWindow::IdSetRealValue),
    fxmapentry<&FXTextField::onCmdSetStringValue>(MsgCommand, FXWindow::IdSetStringValue),
    fxmapentry<&FXTextField::onCmdGetIntValue>(MsgCommand, FXWindow::IdGetIntValue),
    fxmapentry<&FXTextField::onCmdGetRealValue>(MsgCommand, FXWindow::IdGetRealValue),
    fxmapentry<&FXTextField::onCmdGetStringValue>(MsgCommand, FXWindow::IdGetStringValue),
    fxmapentry<&FXTextField::onCmdCursorHome>(MsgCommand, FXTextField::IdCursorHome),
    fxmapentry<&FXTextField::onCmdCursorEnd>(MsgCommand, FXTextField::IdCursorEnd),
    fxmapentry<&FXTextField::onCmdCursorRight>(MsgCommand, FXTextField::IdCursorRight),
    fxmapentry<&FXTextField::onCmdCursorLeft>(MsgCommand, FXTextField::IdCursorLeft),
    fxmapentry<&FXTextField::onCmdMark>(MsgCommand, FXTextField::IdMark),
    fxmapentry<&FXTextField::onCmdExtend>(MsgCommand, FXTextField::IdExtend),
    fxmapentry<&FXTextField::onCmdSelectAll>(MsgCommand, FXTextField::IdSelectAll),
    fxmapentry<&FXTextField::onCmdDeselectAll>(MsgCommand, FXTextField::IdDeselectAll),
    fxmapentry<&FXTextField::onCmdCutSel>(MsgCommand, FXTextField::IdCutSel),
    fxmapentry<&FXTextField::onCmdCopySel>(MsgCommand, FXTextField::IdCopySel),
    fxmapentry<&FXTextField::onCmdPasteSel>(MsgCommand, FXTextField::IdPasteSel),
    fxmapentry<&FXTextField::onCmdDeleteSel>(MsgCommand, FXTextField::IdDeleteSel),
    fxmapentry<&FXTextField::onCmdOverstString>(MsgCommand, FXTextField::IdOverstString),
    fxmapentry<&FXTextField::onCmdInsertString>(MsgCommand, FXTextField::IdInsertString),
    fxmapentry<&FXTextField::onCmdBackspace>(MsgCommand, FXTextField::IdBackspace),
    fxmapentry<&FXTextField::onCmdDelete>(MsgCommand, FXTextField::IdDelete),
    fxmapentry<&FXTextField::onCmdToggleEditable>(MsgCommand, FXTextField::IdToggleEditable),
    fxmapentry<&FXTextField::onCmdToggleOverstrike>(MsgCommand, FXTextField::IdToggleOverstrike),
};

// Application colours: back, text, selection back, selection text.
constexpr int32_t FieldBackColour = 5;
constexpr int32_t FieldTextColour = 6;
constexpr int32_t FieldSelectionBack = 7;
constexpr int32_t FieldSelectionText = 8;
// The standard I-beam cursor.
constexpr uint32_t FieldTextCursor = 2;

int32_t clampToText(int32_t position, int32_t length) {
  if (position < 0) return 0;
  return position > length ? length : position;
}

// The selection request's drag type, from the event the core passes along.
uint32_t requestedDragType(void* data) {
  const auto* event = static_cast<const FXEvent*>(data);
  return event != nullptr ? event->requestedType : 0;
}

}  // namespace

FX_REGISTER_CLASS(FXTextField, FXFrame, textFieldMap);

FXUnicodeString fxplaindecimal(int32_t value) {
  char digits[16];
  const int count = snprintf(digits, sizeof digits, "%d", value);
  FXUnicodeString text;
  for (int i = 0; i < count; ++i) text.appendChar(char16_t(digits[i]));
  return text;
}

FXTextField::FXTextField()
    : textColor(0, FXColorValue::OwnedCell),
      selectionBackColor(0, FXColorValue::OwnedCell),
      selectionTextColor(0, FXColorValue::OwnedCell) {
  flags |= FlagEnabled;
}

FXTextField::FXTextField(FXComposite* parent, int32_t count, FXObject* target, uint32_t selector,
                         uint32_t options, int32_t x, int32_t y, int32_t width, int32_t height,
                         int32_t padLeft, int32_t padRight, int32_t padTop, int32_t padBottom)
    : FXFrame(parent, options & ~uint32_t(FrameDouble), x, y, width, height, padLeft, padRight,
              padTop, padBottom),
      textColor(0, FXColorValue::OwnedCell),
      selectionBackColor(0, FXColorValue::OwnedCell),
      selectionTextColor(0, FXColorValue::OwnedCell),
      columns(count < 0 ? 0 : count) {
  flags |= FlagEnabled;
  setTarget(target);
  setSelector(selector);
  FXApp* app = getApp();
  backColor = app->getColor(FieldBackColour);
  textColor = app->getColor(FieldTextColour);
  selectionBackColor = app->getColor(FieldSelectionBack);
  selectionTextColor = app->getColor(FieldSelectionText);
  font = app->getFont(0);
  chooseCursors();
}

FXTextField::~FXTextField() {
  stopBlink();
  stopAutoScroll();
  textColor.release();
  selectionBackColor.release();
  selectionTextColor.release();
  font = nullptr;
}

void FXTextField::chooseCursors() {
  const bool textCursor = (options & (TextFieldNoFocus | TextFieldNoClickEdit)) == 0;
  FXCursor* shape = getApp()->getCursor(textCursor ? FieldTextCursor : 0);
  setDefaultCursor(shape);
  setDragCursor(shape);
}

void FXTextField::save(FXStream& stream) const {
  FXFrame::save(stream);
  // A password never reaches a stream in the clear.
  FXUnicodeString::save(stream, (options & TextFieldPassword) ? FXUnicodeString() : contents);
  stream.saveObject(font);
  fxsavecolouritem(stream, textColor);
  fxsavecolouritem(stream, selectionBackColor);
  fxsavecolouritem(stream, selectionTextColor);
  stream.save32(columns);
  FXUnicodeString::save(stream, help);
  FXUnicodeString::save(stream, tip);
}

void FXTextField::load(FXStream& stream) {
  FXFrame::load(stream);
  // Strings load by appending.
  contents.clear();
  help.clear();
  tip.clear();
  FXUnicodeString::load(stream, contents);
  FXObject* object = nullptr;
  stream.loadObject(object);
  font = static_cast<FXFont*>(object);
  fxloadcolouritem(stream, textColor);
  fxloadcolouritem(stream, selectionBackColor);
  fxloadcolouritem(stream, selectionTextColor);
  stream.load32(columns);
  FXUnicodeString::load(stream, help);
  FXUnicodeString::load(stream, tip);
}

void FXTextField::create() {
  FXFrame::create();
  font->create();
}

bool FXTextField::canFocus() const { return (options & TextFieldNoFocus) == 0; }

void FXTextField::setFocus() {
  FXFrame::setFocus();
  flags &= ~uint32_t(FlagUpdate);
}

void FXTextField::killFocus() {
  FXFrame::killFocus();
  flags |= FlagUpdate;
  flushChange();
}

void FXTextField::enable() {
  if (flags & FlagEnabled) return;
  FXFrame::enable();
  update();
}

void FXTextField::disable() {
  if ((flags & FlagEnabled) == 0) return;
  FXFrame::disable();
  update();
}

void FXTextField::flushChange() {
  if ((flags & FlagChanged) == 0) return;
  flags &= ~uint32_t(FlagChanged);
  if ((options & TextFieldNoFocusCommand) == 0) sendCommand();
}

void FXTextField::sendCommand() {
  notifyTarget(MsgCommand, const_cast<char16_t*>(contents.text()));
}

void FXTextField::setText(const FXUnicodeString& text) {
  if (text == contents) return;
  flags &= ~uint32_t(FlagChanged);
  contents = text;
  const int32_t length = contents.length();
  if (anchor > length) anchor = length;
  if (cursor > length) cursor = length;
  if (anchor == cursor && hasSelection()) releaseSelection();
  layout();
  scrollToPosition(cursor);
  updateInside();
}

void FXTextField::setFont(FXFont* newFont) {
  if (newFont == nullptr) fxfatal("%s::setFont: NULL font specified.\n", getClassName());
  if (newFont == font) return;
  font = newFont;
  requestLayout();
  update();
}

void FXTextField::setCursorPos(int32_t position) {
  position = clampToText(position, contents.length());
  if (position == cursor) return;
  drawCursor(0);
  cursor = position;
  if (canEdit() && hasFocus()) drawCursor(FlagCaret);
}

void FXTextField::placeAnchor(int32_t position) {
  anchor = clampToText(position, contents.length());
}

void FXTextField::setColumnCount(int32_t count) {
  if (count < 0) count = 0;
  if (count == columns) return;
  columns = count;
  shift = 0;
  layout();
  requestLayout();
  update();
}

void FXTextField::setForeColor(uint32_t colour) {
  textColor.setColor(colour);
  update();
}

void FXTextField::setSelectionBackColor(uint32_t colour) {
  selectionBackColor.setColor(colour);
  update();
}

void FXTextField::setSelectionForeColor(uint32_t colour) {
  selectionTextColor.setColor(colour);
  update();
}

void FXTextField::allowEditing(bool editable) {
  options = editable ? (options & ~TextFieldReadOnly) : (options | TextFieldReadOnly);
  chooseCursors();
}

void FXTextField::replaceOptionBits(uint32_t mask, uint32_t bits) {
  const uint32_t changed = (options & ~mask) | (bits & mask);
  if (changed == options) return;
  options = changed;
  shift = 0;
  requestLayout();
  update();
}

void FXTextField::setFieldStyle(uint32_t style) { replaceOptionBits(TextFieldStyleMask, style); }

void FXTextField::setAlignment(uint32_t alignment) {
  replaceOptionBits(TextFieldAlignmentMask, alignment);
}

int32_t FXTextField::onKeyRelease(FXObject*, uint32_t, void* data) {
  if (!isEnabled() || getTarget() == nullptr) return 0;
  return notifyTarget(MsgKeyRelease, data);
}

int32_t FXTextField::onFocusIn(FXObject* sender, uint32_t selector, void* data) {
  FXFrame::onFocusIn(sender, selector, data);
  if (canEdit()) {
    if (!blinkTimer) startBlink();
    drawCursor(FlagCaret);
  }
  if (hasSelection()) updateInside();
  return 1;
}

int32_t FXTextField::onFocusOut(FXObject* sender, uint32_t selector, void* data) {
  FXFrame::onFocusOut(sender, selector, data);
  stopBlink();
  drawCursor(0);
  if (hasSelection()) updateInside();
  return 1;
}

int32_t FXTextField::onFocusSelf(FXObject* sender, uint32_t selector, void* data) {
  if (FXFrame::onFocusSelf(sender, selector, data) == 0) return 0;
  const auto* event = static_cast<const FXEvent*>(data);
  // Arriving by the keyboard selects the text, so typing replaces it.
  if (event != nullptr && (event->type == MsgKeyPress || event->type == MsgKeyRelease))
    handle(this, fxsel(MsgCommand, IdSelectAll), nullptr);
  return 1;
}

void FXTextField::startBlink() {
  blinkTimer = getApp()->addTimeout(getApp()->getBlinkSpeed(), this, IdBlinkTimer);
}

void FXTextField::stopBlink() {
  if (!blinkTimer) return;
  getApp()->removeTimeout(blinkTimer);
  blinkTimer = FXTimer{};
}

int32_t FXTextField::onBlink(FXObject*, uint32_t, void*) {
  // The handle named the timer that just fired.
  blinkTimer = FXTimer{};
  drawCursor((flags & FlagCaret) ? 0u : uint32_t(FlagCaret));
  startBlink();
  return 0;
}

int32_t FXTextField::onSelectionLost(FXObject* sender, uint32_t selector, void* data) {
  FXFrame::onOwnershipChange(sender, selector, data);
  update();
  return 1;
}

int32_t FXTextField::onSelectionGained(FXObject* sender, uint32_t selector, void* data) {
  FXFrame::onOwnershipChange(sender, selector, data);
  update();
  return 1;
}

int32_t FXTextField::onSelectionRequest(FXObject* sender, uint32_t selector, void* data) {
  if (FXFrame::onToTarget(sender, selector, data) != 0) return 1;
  if (requestedDragType(data) != dragTypeString) return 0;
  setDNDText(FXChannelSelection, dragTypeString, selectedText());
  return 1;
}

int32_t FXTextField::onClipboardLost(FXObject* sender, uint32_t selector, void* data) {
  FXFrame::onOwnershipChange(sender, selector, data);
  clipboard.clear();
  return 1;
}

int32_t FXTextField::onClipboardGained(FXObject* sender, uint32_t selector, void* data) {
  return FXFrame::onOwnershipChange(sender, selector, data);
}

int32_t FXTextField::onClipboardRequest(FXObject* sender, uint32_t selector, void* data) {
  if (FXFrame::onToTarget(sender, selector, data) != 0) return 1;
  if (requestedDragType(data) != dragTypeString) return 0;
  setDNDText(FXChannelClipboard, dragTypeString, clipboard);
  return 1;
}

int32_t FXTextField::onQueryTip(FXObject* sender, uint32_t, void*) {
  return fxanswerquery(this, sender, tip, (flags & FlagTip) != 0);
}

int32_t FXTextField::onQueryHelp(FXObject* sender, uint32_t, void*) {
  return fxanswerquery(this, sender, help, (flags & FlagHelp) != 0);
}

namespace {

// Check or uncheck, show and enable the sender (a menu command or a toggle button).
int32_t answerToggle(FXObject* self, FXObject* sender, bool on) {
  sender->handle(self, fxsel(MsgCommand, on ? FXWindow::IdCheck : FXWindow::IdUncheck), nullptr);
  sender->handle(self, fxsel(MsgCommand, FXWindow::IdShow), nullptr);
  sender->handle(self, fxsel(MsgCommand, FXWindow::IdEnable), nullptr);
  return 1;
}

}  // namespace

int32_t FXTextField::onUpdToggleEditable(FXObject* sender, uint32_t, void*) {
  return answerToggle(this, sender, canEdit());
}

int32_t FXTextField::onUpdToggleOverstrike(FXObject* sender, uint32_t, void*) {
  return answerToggle(this, sender, (options & TextFieldOverstrike) != 0);
}

int32_t FXTextField::onCmdSetValue(FXObject*, uint32_t, void* data) {
  setText(FXUnicodeString::fromUtf16(static_cast<const char16_t*>(data)));
  return 1;
}

int32_t FXTextField::onCmdSetIntValue(FXObject*, uint32_t, void* data) {
  const int32_t number = *static_cast<const int32_t*>(data);
  // An integer field takes no group separators back, so it is never shown any.
  setText((options & TextFieldInteger) ? fxplaindecimal(number) : FXUnicodeString::fromInt(number));
  return 1;
}

int32_t FXTextField::onCmdSetRealValue(FXObject*, uint32_t, void* data) {
  setText(FXUnicodeString::fromDouble(*static_cast<const double*>(data), 6, 2));
  return 1;
}

int32_t FXTextField::onCmdSetStringValue(FXObject*, uint32_t, void* data) {
  setText(*static_cast<const FXUnicodeString*>(data));
  return 1;
}

int32_t FXTextField::onCmdGetIntValue(FXObject*, uint32_t, void* data) {
  *static_cast<int32_t*>(data) = contents.toInt();
  return 1;
}

int32_t FXTextField::onCmdGetRealValue(FXObject*, uint32_t, void* data) {
  *static_cast<double*>(data) = contents.toDouble();
  return 1;
}

int32_t FXTextField::onCmdGetStringValue(FXObject*, uint32_t, void* data) {
  *static_cast<FXUnicodeString*>(data) = contents;
  return 1;
}

int32_t FXTextField::onCmdToggleEditable(FXObject*, uint32_t, void*) {
  options ^= TextFieldReadOnly;
  return 1;
}

int32_t FXTextField::onCmdToggleOverstrike(FXObject*, uint32_t, void*) {
  options ^= TextFieldOverstrike;
  return 1;
}
