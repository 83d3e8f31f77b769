#include "toolkit/controls/label.h"

#include "toolkit/app/app.h"
#include "toolkit/core/diagnostics.h"
#include "toolkit/core/hot_keys.h"
#include "toolkit/draw/font.h"
#include "toolkit/draw/icon.h"
#include "toolkit/draw/text_mask.h"
#include "toolkit/draw/word_layout.h"
#include "toolkit/io/stream.h"
#include "toolkit/layout/colour_items.h"
#include "toolkit/windows/composite.h"

namespace {

constexpr FXMapEntry labelMap[] = {
    fxmapentry<&FXLabel::onHotKeyPress>(MsgKeyPress, FXWindow::IdHotKey),
    fxmapentry<&FXLabel::onHotKeyRelease>(MsgKeyRelease, FXWindow::IdHotKey),
    fxmapentry<&FXLabel::onCmdSetStringValue>(MsgCommand, FXWindow::IdSetStringValue),
    fxmapentry<&FXLabel::onCmdGetStringValue>(MsgCommand, FXWindow::IdGetStringValue),
    fxmapentry<&FXLabel::onQueryTip>(MsgUpdate, FXWindow::IdQueryTip),
    fxmapentry<&FXLabel::onQueryHelp>(MsgUpdate, FXWindow::IdQueryHelp),
};

}  // namespace

FX_REGISTER_CLASS(FXLabel, FXFrame, labelMap);

FXLabel::FXLabel() = default;

FXLabel::FXLabel(FXComposite* parent, const FXUnicodeString& text, FXIcon* icon, uint32_t options,
                 int32_t x, int32_t y, int32_t width, int32_t height, int32_t padLeft,
                 int32_t padRight, int32_t padTop, int32_t padBottom)
    : FXFrame(parent, options, x, y, width, height, padLeft, padRight, padTop, padBottom),
      icon(icon) {
  flags |= FlagRecalc | FlagEnabled;
  assignText(fxhotkeyshowntext(text));
  tip = text.section(1, u'\t');
  help = text.section(2, u'\t');
  font = getApp()->getFont(0);
  textColor = getApp()->getColor(6);
  takeHotKey(text);
}

FXLabel::~FXLabel() {
  icon = nullptr;
  font = nullptr;
}

void FXLabel::save(FXStream& stream) const {
  FXFrame::save(stream);
  FXUnicodeString::save(stream, label);
  stream.saveObject(icon);
  stream.saveObject(font);
  stream.save32(hotKey);
  stream.save32(hotKeyOffset);
  fxsavecolouritem(stream, textColor);
  FXUnicodeString::save(stream, tip);
  FXUnicodeString::save(stream, help);
}

void FXLabel::load(FXStream& stream) {
  FXFrame::load(stream);
  // Strings load by appending.
  label.clear();
  tip.clear();
  help.clear();
  FXUnicodeString::load(stream, label);
  FXObject* object = nullptr;
  stream.loadObject(object);
  icon = static_cast<FXIcon*>(object);
  object = nullptr;
  stream.loadObject(object);
  font = static_cast<FXFont*>(object);
  stream.load32(hotKey);
  stream.load32(hotKeyOffset);
  fxloadcolouritem(stream, textColor);
  FXUnicodeString::load(stream, tip);
  FXUnicodeString::load(stream, help);
  assignText(label);
}

void FXLabel::create() {
  if (hotKey != 0) addHotKey(hotKey);
  FXFrame::create();
  font->create();
  if (icon != nullptr) icon->create();
}

void FXLabel::detach() {
  FXFrame::detach();
  font->detach();
  if (icon != nullptr) icon->detach();
}

void FXLabel::destroy() {
  if (hotKey != 0) removeHotKey(hotKey);
  FXFrame::destroy();
}

void FXLabel::resize(int32_t newWidth, int32_t newHeight) {
  if (newWidth != width || newHeight != height) flags |= FlagRecalc;
  FXFrame::resize(newWidth, newHeight);
}

void FXLabel::position(int32_t x, int32_t y, int32_t newWidth, int32_t newHeight) {
  if (newWidth != width || newHeight != height) flags |= FlagRecalc;
  FXFrame::position(x, y, newWidth, newHeight);
}

void FXLabel::requestLayout() {
  FXFrame::requestLayout();
  flags |= FlagRecalc;
}

void FXLabel::layout() {
  FXFrame::layout();
  layoutContents(width);
  flags &= ~uint32_t(FlagNeedsLayout);
}

void FXLabel::enable() {
  if (flags & FlagEnabled) return;
  FXFrame::enable();
  update();
}

void FXLabel::disable() {
  if (!(flags & FlagEnabled)) return;
  FXFrame::disable();
  update();
}

void FXLabel::takeHotKey(const FXUnicodeString& text) {
  hotKey = fxfindhotkey(text);
  hotKeyOffset = fxhotkeyshownoffset(text);
}

void FXLabel::assignText(const FXUnicodeString& text) {
  label = text;
  if ((labelStyle & (LabelCut | LabelEllipsis)) && label.indexOfChar(u'\n') < 0) {
    labelState &= ~LabelWordLayoutMode;
    wordLayout.reset();
    return;
  }
  labelState |= LabelWordLayoutMode;
  if (wordLayout) wordLayout->setText(label);
}

void FXLabel::createWordLayout() {
  wordLayout = std::make_unique<FXWordLayout>(getApp(), font);
  wordLayout->setText(label);
}

void FXLabel::setText(const FXUnicodeString& text) {
  const FXUnicodeString shown = fxhotkeyshowntext(text);
  if (shown == label) return;
  const bool created = (flags & FlagCreated) != 0;
  if (created && hotKey != 0) removeHotKey(hotKey);
  takeHotKey(text);
  if (created && hotKey != 0) addHotKey(hotKey);
  assignText(shown);
  requestLayout();
  update();
}

void FXLabel::setIcon(FXIcon* newIcon) {
  if (newIcon == icon) return;
  icon = newIcon;
  if (icon != nullptr && (flags & FlagCreated)) icon->create();
  requestLayout();
  update();
}

void FXLabel::setFont(FXFont* newFont) {
  if (newFont == nullptr) fxfatal("%s::setFont: NULL font specified.\n", getClassName());
  if (newFont == font) return;
  wordLayout.reset();
  // The stencil knows its font by address, which a new font may reuse.
  textMask.reset();
  font = newFont;
  requestLayout();
  update();
}

void FXLabel::changeTextColor(const FXColorValue& colour) {
  if (colour.getColor() == textColor.getColor()) return;
  textColor = colour;
  update();
}

void FXLabel::setAlignment(uint32_t alignment) {
  const uint32_t changed = (options & ~JustifyMask) | (alignment & JustifyMask);
  if (changed == options) return;
  options = changed;
  // The places follow the new alignment at the next paint, not only at the next layout.
  flags |= FlagRecalc;
  update();
}

void FXLabel::setIconPlacement(uint32_t placement) {
  const uint32_t changed = (options & ~IconPlacementMask) | (placement & IconPlacementMask);
  if (changed == options) return;
  options = changed;
  requestLayout();
  update();
}

void FXLabel::setTipText(const FXUnicodeString& text) {
  tip = text;
  flags &= ~uint32_t(FlagTip);
}

void FXLabel::setHelpText(const FXUnicodeString& text) {
  help = text;
  flags &= ~uint32_t(FlagHelp);
}

void FXLabel::setLabelStyle(uint32_t style) {
  if (style == labelStyle) return;
  if ((style ^ labelStyle) & LabelEllipsis) requestLayout();
  labelStyle = style;
  assignText(label);
}

int32_t FXLabel::getMaxDefaultWidth() { return INT32_MAX; }
int32_t FXLabel::getMaxDefaultHeight() { return INT32_MAX; }

// The focus goes to the first window after the label, inside composites that route keys, that
// can take it.
int32_t FXLabel::onHotKeyPress(FXObject*, uint32_t, void* data) {
  FXWindow* window = getNext();
  while (window != nullptr && window->routesKeys()) window = window->getFirst();
  for (; window != nullptr; window = window->getNext()) {
    if (!window->isEnabled() || !window->canFocus()) continue;
    window->handle(this, fxsel(MsgFocusSelf, 0), data);
    break;
  }
  return 1;
}

int32_t FXLabel::onHotKeyRelease(FXObject*, uint32_t, void*) { return 1; }

int32_t FXLabel::onCmdSetStringValue(FXObject*, uint32_t, void* data) {
  setText(*static_cast<const FXUnicodeString*>(data));
  return 1;
}

int32_t FXLabel::onCmdGetStringValue(FXObject*, uint32_t, void* data) {
  *static_cast<FXUnicodeString*>(data) = label;
  return 1;
}

int32_t fxanswerquery(FXObject* self, FXObject* sender, const FXUnicodeString& text, bool allowed) {
  if (text.empty() || !allowed || sender == nullptr) return 0;
  FXUnicodeString answer = text;
  sender->handle(self, fxsel(MsgCommand, FXWindow::IdSetStringValue), &answer);
  return 1;
}

int32_t FXLabel::onQueryTip(FXObject* sender, uint32_t, void*) {
  return fxanswerquery(this, sender, tip, (flags & FlagTip) != 0);
}

int32_t FXLabel::onQueryHelp(FXObject* sender, uint32_t, void*) {
  return fxanswerquery(this, sender, help, (flags & FlagHelp) != 0);
}
