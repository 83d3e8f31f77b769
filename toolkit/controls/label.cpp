#include "toolkit/controls/label.h"

#include "toolkit/app/app.h"
#include "toolkit/core/hot_keys.h"
#include "toolkit/draw/font.h"
#include "toolkit/draw/icon.h"
#include "toolkit/draw/paint_device.h"
#include "toolkit/draw/word_layout.h"
#include "toolkit/windows/composite.h"

FX_REGISTER_CLASS(FXLabel, FXFrame, nullptr);

FXLabel::FXLabel() = default;

FXLabel::FXLabel(FXComposite* parent, const FXUnicodeString& text, FXIcon* icon, uint32_t options,
                 int32_t x, int32_t y, int32_t width, int32_t height, int32_t padLeft,
                 int32_t padRight, int32_t padTop, int32_t padBottom)
    : FXFrame(parent, options, x, y, width, height, padLeft, padRight, padTop, padBottom),
      icon(icon) {
  flags |= FlagRecalc | FlagEnabled;
  assignText(text.sectionRemoving(0, u'\t', u'&'));
  tip = text.section(1, u'\t');
  help = text.section(2, u'\t');
  font = getApp()->getFont(0);
  textColor = getApp()->getColor(6);
}

FXLabel::~FXLabel() = default;

void FXLabel::save(FXStream& stream) const { FXFrame::save(stream); }
void FXLabel::load(FXStream& stream) { FXFrame::load(stream); }
void FXLabel::create() { FXFrame::create(); }
void FXLabel::detach() { FXFrame::detach(); }
void FXLabel::destroy() { FXFrame::destroy(); }
void FXLabel::resize(int32_t width, int32_t height) { FXFrame::resize(width, height); }
void FXLabel::layout() { FXFrame::layout(); }
int32_t FXLabel::getDefaultWidth() { return FXFrame::getDefaultWidth(); }
int32_t FXLabel::getDefaultHeight(int32_t width) { return FXFrame::getDefaultHeight(width); }
void FXLabel::paint(FXPaintDevice* device, const FXRectangle& rectangle) {
  FXFrame::paint(device, rectangle);
}
void FXLabel::enable() { FXFrame::enable(); }
void FXLabel::disable() { FXFrame::disable(); }
void FXLabel::position(int32_t x, int32_t y, int32_t width, int32_t height) {
  FXFrame::position(x, y, width, height);
}
void FXLabel::requestLayout() { FXFrame::requestLayout(); }
int32_t FXLabel::getTextAreaWidth(int32_t width) { return width; }
int32_t FXLabel::getIconSize() { return 0; }
void FXLabel::measureText(int32_t) {}
void FXLabel::layoutContents(int32_t) {}
void FXLabel::setLabelStyle(uint32_t style) { labelStyle = style; }
int32_t FXLabel::getMaxDefaultWidth() { return INT32_MAX; }
int32_t FXLabel::getMaxDefaultHeight() { return INT32_MAX; }
int32_t FXLabel::getIconWidth() { return 0; }
int32_t FXLabel::getIconHeight() { return 0; }
void FXLabel::drawLabel(FXPaintDevice*, const FXRectangle&, bool) {}
void FXLabel::setText(const FXUnicodeString& text) { assignText(text); }
void FXLabel::setIcon(FXIcon* newIcon) { icon = newIcon; }
void FXLabel::setFont(FXFont* newFont) { font = newFont; }
void FXLabel::changeTextColor(const FXColorValue& colour) { textColor = colour; }
void FXLabel::setAlignment(uint32_t) {}
void FXLabel::setIconPlacement(uint32_t) {}
void FXLabel::setTipText(const FXUnicodeString& text) { tip = text; }
void FXLabel::setHelpText(const FXUnicodeString& text) { help = text; }
int32_t FXLabel::fitText(const char16_t*, int32_t length, int32_t&, const FXFont*, int32_t, bool) {
  return length;
}
int32_t FXLabel::onHotKeyPress(FXObject*, uint32_t, void*) { return 1; }
int32_t FXLabel::onHotKeyRelease(FXObject*, uint32_t, void*) { return 1; }
int32_t FXLabel::onCmdSetStringValue(FXObject*, uint32_t, void*) { return 1; }
int32_t FXLabel::onCmdGetStringValue(FXObject*, uint32_t, void*) { return 1; }
int32_t FXLabel::onQueryTip(FXObject*, uint32_t, void*) { return 0; }
int32_t FXLabel::onQueryHelp(FXObject*, uint32_t, void*) { return 0; }
void FXLabel::assignText(const FXUnicodeString& text) { label = text; }
void FXLabel::createWordLayout() {}
void FXLabel::getContentWidthLayout(int32_t) {}
void FXLabel::getContentHeightLayout(int32_t) {}
void FXLabel::takeHotKey(const FXUnicodeString&) {}
void FXLabel::drawIconAtPlace(FXPaintDevice*, IconLook) {}
