#include "toolkit/controls/text_field.h"

#include "toolkit/windows/composite.h"

namespace {

const FXMapEntry textFieldMap[] = {
    fxmapentry<&FXTextField::onKeyPress>(MsgKeyPress, 0),
};

}  // namespace

FX_REGISTER_CLASS(FXTextField, FXFrame, textFieldMap);

int32_t FXTextField::onKeyPress(FXObject*, uint32_t, void*) { return 0; }
int32_t FXTextField::onKeyRelease(FXObject*, uint32_t, void*) { return 0; }
int32_t FXTextField::onLeftButtonPress(FXObject*, uint32_t, void*) { return 0; }
int32_t FXTextField::onLeftButtonRelease(FXObject*, uint32_t, void*) { return 0; }
int32_t FXTextField::onMiddleButtonPress(FXObject*, uint32_t, void*) { return 0; }
int32_t FXTextField::onMiddleButtonRelease(FXObject*, uint32_t, void*) { return 0; }
int32_t FXTextField::onMotion(FXObject*, uint32_t, void*) { return 0; }
int32_t FXTextField::onFocusIn(FXObject*, uint32_t, void*) { return 0; }
int32_t FXTextField::onFocusOut(FXObject*, uint32_t, void*) { return 0; }
int32_t FXTextField::onSelectionLost(FXObject*, uint32_t, void*) { return 0; }
int32_t FXTextField::onSelectionGained(FXObject*, uint32_t, void*) { return 0; }
int32_t FXTextField::onSelectionRequest(FXObject*, uint32_t, void*) { return 0; }
int32_t FXTextField::onChanged(FXObject*, uint32_t, void*) { return 0; }
int32_t FXTextField::onVerify(FXObject*, uint32_t, void*) { return 0; }
int32_t FXTextField::onAutoScroll(FXObject*, uint32_t, void*) { return 0; }
int32_t FXTextField::onBlink(FXObject*, uint32_t, void*) { return 0; }
int32_t FXTextField::onClipboardLost(FXObject*, uint32_t, void*) { return 0; }
int32_t FXTextField::onClipboardGained(FXObject*, uint32_t, void*) { return 0; }
int32_t FXTextField::onClipboardRequest(FXObject*, uint32_t, void*) { return 0; }
int32_t FXTextField::onFocusSelf(FXObject*, uint32_t, void*) { return 0; }
int32_t FXTextField::onQueryTip(FXObject*, uint32_t, void*) { return 0; }
int32_t FXTextField::onQueryHelp(FXObject*, uint32_t, void*) { return 0; }
int32_t FXTextField::onUpdToggleEditable(FXObject*, uint32_t, void*) { return 0; }
int32_t FXTextField::onUpdToggleOverstrike(FXObject*, uint32_t, void*) { return 0; }
int32_t FXTextField::onCmdSetValue(FXObject*, uint32_t, void*) { return 0; }
int32_t FXTextField::onCmdSetIntValue(FXObject*, uint32_t, void*) { return 0; }
int32_t FXTextField::onCmdSetRealValue(FXObject*, uint32_t, void*) { return 0; }
int32_t FXTextField::onCmdSetStringValue(FXObject*, uint32_t, void*) { return 0; }
int32_t FXTextField::onCmdGetIntValue(FXObject*, uint32_t, void*) { return 0; }
int32_t FXTextField::onCmdGetRealValue(FXObject*, uint32_t, void*) { return 0; }
int32_t FXTextField::onCmdGetStringValue(FXObject*, uint32_t, void*) { return 0; }
int32_t FXTextField::onCmdCursorHome(FXObject*, uint32_t, void*) { return 0; }
int32_t FXTextField::onCmdCursorEnd(FXObject*, uint32_t, void*) { return 0; }
int32_t FXTextField::onCmdCursorRight(FXObject*, uint32_t, void*) { return 0; }
int32_t FXTextField::onCmdCursorLeft(FXObject*, uint32_t, void*) { return 0; }
int32_t FXTextField::onCmdMark(FXObject*, uint32_t, void*) { return 0; }
int32_t FXTextField::onCmdExtend(FXObject*, uint32_t, void*) { return 0; }
int32_t FXTextField::onCmdSelectAll(FXObject*, uint32_t, void*) { return 0; }
int32_t FXTextField::onCmdDeselectAll(FXObject*, uint32_t, void*) { return 0; }
int32_t FXTextField::onCmdCutSel(FXObject*, uint32_t, void*) { return 0; }
int32_t FXTextField::onCmdCopySel(FXObject*, uint32_t, void*) { return 0; }
int32_t FXTextField::onCmdPasteSel(FXObject*, uint32_t, void*) { return 0; }
int32_t FXTextField::onCmdDeleteSel(FXObject*, uint32_t, void*) { return 0; }
int32_t FXTextField::onCmdOverstString(FXObject*, uint32_t, void*) { return 0; }
int32_t FXTextField::onCmdInsertString(FXObject*, uint32_t, void*) { return 0; }
int32_t FXTextField::onCmdBackspace(FXObject*, uint32_t, void*) { return 0; }
int32_t FXTextField::onCmdDelete(FXObject*, uint32_t, void*) { return 0; }
int32_t FXTextField::onCmdToggleEditable(FXObject*, uint32_t, void*) { return 0; }
int32_t FXTextField::onCmdToggleOverstrike(FXObject*, uint32_t, void*) { return 0; }

FXTextField::FXTextField() = default;
FXTextField::FXTextField(FXComposite* parent, int32_t count, FXObject* target, uint32_t selector,
                         uint32_t options, int32_t x, int32_t y, int32_t width, int32_t height,
                         int32_t padLeft, int32_t padRight, int32_t padTop, int32_t padBottom)
    : FXFrame(parent, options & ~uint32_t(0x4000), x, y, width, height, padLeft, padRight, padTop,
              padBottom),
      columns(count < 0 ? 0 : count) {
  setTarget(target);
  setSelector(selector);
}
FXTextField::~FXTextField() = default;
void FXTextField::save(FXStream& stream) const { FXFrame::save(stream); }
void FXTextField::load(FXStream& stream) { FXFrame::load(stream); }
void FXTextField::create() { FXFrame::create(); }
void FXTextField::layout() { FXFrame::layout(); }
int32_t FXTextField::getDefaultWidth() { return FXFrame::getDefaultWidth(); }
int32_t FXTextField::getDefaultHeight(int32_t w) { return FXFrame::getDefaultHeight(w); }
bool FXTextField::canFocus() const { return true; }
void FXTextField::setFocus() { FXFrame::setFocus(); }
void FXTextField::killFocus() { FXFrame::killFocus(); }
void FXTextField::paint(FXPaintDevice* device, const FXRectangle& r) { FXFrame::paint(device, r); }
void FXTextField::enable() { FXFrame::enable(); }
void FXTextField::disable() { FXFrame::disable(); }
void FXTextField::setText(const FXUnicodeString& text) { contents = text; }
void FXTextField::setFont(FXFont* newFont) { font = newFont; }
void FXTextField::setCursorPos(int32_t position) { cursor = position; }
void FXTextField::placeAnchor(int32_t position) { anchor = position; }
bool FXTextField::selectUpTo(int32_t) { return false; }
bool FXTextField::dropSelection() { return false; }
bool FXTextField::selectWholeText() { return false; }
bool FXTextField::selectRange(int32_t, int32_t) { return false; }
bool FXTextField::isPositionSelected(int32_t) const { return false; }
bool FXTextField::isPositionShown(int32_t) const { return false; }
int32_t FXTextField::positionAtX(int32_t) const { return 0; }
int32_t FXTextField::xOfPosition(int32_t) const { return 0; }
void FXTextField::scrollToPosition(int32_t) {}
void FXTextField::setColumnCount(int32_t count) { columns = count; }
void FXTextField::setForeColor(uint32_t) {}
void FXTextField::setSelectionBackColor(uint32_t) {}
void FXTextField::setSelectionForeColor(uint32_t) {}
void FXTextField::allowEditing(bool) {}
void FXTextField::setFieldStyle(uint32_t) {}
void FXTextField::setAlignment(uint32_t) {}
void FXTextField::flushChange() {}
bool FXTextField::verifyText(const FXUnicodeString&, uint32_t, int32_t) { return true; }
void FXTextField::drawTextRange(FXPaintDevice*, int32_t, int32_t) {}
void FXTextField::drawCursor(uint32_t) {}
int32_t FXTextField::unitsWidth(int32_t, int32_t) const { return 0; }
int32_t FXTextField::maskWidth() const { return 0; }
int32_t FXTextField::textTop() const { return 0; }
int32_t FXTextField::penX() const { return 0; }
bool FXTextField::ownsSelection() const { return false; }
FXUnicodeString FXTextField::selectedText() const { return {}; }
FXUnicodeString FXTextField::deliveredText(const FXUnicodeString& text) const { return text; }
void FXTextField::noteEdit() {}
bool FXTextField::mayEdit() { return true; }
void FXTextField::startBlink() {}
void FXTextField::stopBlink() {}
void FXTextField::chooseCursors() {}
int32_t FXTextField::editWith(const char16_t*, bool) { return 0; }
