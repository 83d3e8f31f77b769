#include "toolkit/menus/menu_command.h"

#include <algorithm>

#include "toolkit/app/app.h"
#include "toolkit/app/event.h"
#include "toolkit/core/accel_table.h"
#include "toolkit/core/hot_keys.h"
#include "toolkit/draw/font.h"
#include "toolkit/draw/icon.h"
#include "toolkit/draw/image.h"
#include "toolkit/io/stream.h"
#include "toolkit/menus/menu_keys.h"
#include "toolkit/menus/menu_messages.h"
#include "toolkit/windows/composite.h"

namespace {

constexpr FXMapEntry menuCommandMap[] = {
    fxmapentry<&FXMenuCommand::onEnter>(MsgEnter, 0),
    fxmapentry<&FXMenuCommand::onLeave>(MsgLeave, 0),
    fxmapentry<&FXMenuCommand::onActivate>(MsgActivate, 0),
    fxmapentry<&FXMenuCommand::onDeactivate>(MsgDeactivate, 0),
    fxmapentry<&FXMenuCommand::onButtonPress>(MsgLeftButtonPress, 0),
    fxmapentry<&FXMenuCommand::onButtonRelease>(MsgLeftButtonRelease, 0),
    fxmapentry<&FXMenuCommand::onKeyPress>(MsgKeyPress, 0),
    fxmapentry<&FXMenuCommand::onKeyRelease>(MsgKeyRelease, 0),
    fxmapentry<&FXMenuCommand::onHotKeyPress>(MsgKeyPress, FXWindow::IdHotKey),
    fxmapentry<&FXMenuCommand::onHotKeyRelease>(MsgKeyRelease, FXWindow::IdHotKey),
    fxmapentry<&FXMenuCommand::onCheck>(MsgCommand, FXWindow::IdCheck),
    fxmapentry<&FXMenuCommand::onUncheck>(MsgCommand, FXWindow::IdUncheck),
    fxmapentry<&FXMenuCommand::onCheckRadio>(MsgCommand, FXWindow::IdCheckRadio),
    fxmapentry<&FXMenuCommand::onUncheckRadio>(MsgCommand, FXWindow::IdUncheckRadio),
    fxmapentry<&FXMenuCommand::onCmdSetValue>(MsgCommand, FXWindow::IdSetValue),
    fxmapentry<&FXMenuCommand::onCmdSetIntValue>(MsgCommand, FXWindow::IdSetIntValue),
    fxmapentry<&FXMenuCommand::onCmdGetIntValue>(MsgCommand, FXWindow::IdGetIntValue),
    fxmapentry<&FXMenuCommand::onCmdAccel>(MsgCommand, FXWindow::IdAccelerator),
};

constexpr int32_t BoldMenuFontNumber = 3;
constexpr int32_t CommandRightPad = 16;
// Between the label text and the accelerator text.
constexpr int32_t AccelGap = 8;
// Every entry reserves this column for its icon or mark.
constexpr int32_t CommandIconColumn = 22;

FXMenuMarkSet& commandMarks() {
  static FXMenuMarkSet set({&fxart_menu_check, ImageAlpha}, {&fxart_menu_radio, ImageAlpha});
  return set;
}

}  // namespace

FX_REGISTER_CLASS(FXMenuCommand, FXMenuCaption, menuCommandMap);

FXMenuCommand::FXMenuCommand() = default;

FXMenuCommand::FXMenuCommand(FXComposite* parent, const FXUnicodeString& text, FXIcon* icon,
                             FXObject* target, uint32_t selector, uint32_t options)
    : FXMenuCaption(parent, text, icon, options | MenuEntryPlacement) {
  flags |= FlagEnabled;
  setTarget(target);
  setSelector(selector);
  accelText = text.section(1, u'\t');
  accelKey = fxparseaccel(accelText);
  tip.clear();
  padRight = CommandRightPad;
  if (options & MenuCommandDefault) {
    font = getApp()->getFont(BoldMenuFontNumber);
    flags |= FlagDefault;
  }
}

FXMenuCommand::~FXMenuCommand() {
  if (flags & FlagCreated) forgetCreated();
}

void FXMenuCommand::save(FXStream& stream) const {
  FXMenuCaption::save(stream);
  FXUnicodeString::save(stream, accelText);
  stream.save32(accelKey);
}

void FXMenuCommand::load(FXStream& stream) {
  FXMenuCaption::load(stream);
  accelText.clear();
  FXUnicodeString::load(stream, accelText);
  stream.load32(accelKey);
}

void FXMenuCommand::create() {
  const bool first = !(flags & FlagCreated);
  FXMenuCaption::create();
  if (!first) return;
  commandMarks().acquire(getApp());
  if (accelKey != 0) registerAccel();
}

void FXMenuCommand::destroy() {
  if (flags & FlagCreated) forgetCreated();
  FXMenuCaption::destroy();
}

void FXMenuCommand::forgetCreated() {
  unregisterAccel();
  commandMarks().release(getApp());
}

const FXMenuMarkSet& FXMenuCommand::marks() { return commandMarks(); }

// The accelerator belongs to the window that owns the pane, so that it works with no pane open.
void FXMenuCommand::registerAccel() {
  FXWindow* shell = getShell();
  for (FXWindow* window = shell != nullptr ? shell->getOwner() : nullptr; window != nullptr;
       window = window->getParent()) {
    FXAccelTable* table = window->getAccelTable();
    if (table == nullptr) continue;
    table->addAccel(accelKey, this, fxsel(MsgCommand, IdAccelerator), 0);
    accelTableUsed = FXWeakHandle(table);
    return;
  }
}

void FXMenuCommand::unregisterAccel() {
  auto* table = static_cast<FXAccelTable*>(accelTableUsed.get());
  // Another entry may have taken the key over since.
  if (table != nullptr && table->targetForKey(accelKey) == this) table->removeAccel(accelKey);
  accelTableUsed = FXWeakHandle();
}

int32_t FXMenuCommand::accelTextWidth() const {
  return accelText.empty() ? 0 : font->getTextWidth(accelText) + AccelGap;
}

void FXMenuCommand::layoutContents(int32_t areaWidth) {
  FXMenuCaption::layoutContents(areaWidth);
  if (accelText.empty()) {
    accelX = accelY = accelWidth = accelHeight = 0;
    return;
  }
  accelX = int16_t(textX + textWidth + AccelGap);
  accelY = textY;
  accelWidth = int16_t(font->getTextWidth(accelText));
  accelHeight = int16_t(font->getFontHeight());
}

FXRectangle FXMenuCommand::getAccelRect() const {
  return FXRectangle(accelX, accelY, accelWidth, accelHeight);
}

int32_t FXMenuCommand::getDefaultWidth() {
  return FXMenuCaption::getDefaultWidth() + accelTextWidth();
}

int32_t FXMenuCommand::getTextAreaWidth(int32_t areaWidth) {
  return FXMenuCaption::getTextAreaWidth(areaWidth) - accelTextWidth();
}

int32_t FXMenuCommand::getIconWidth() {
  return std::max(FXMenuCaption::getIconWidth(), CommandIconColumn);
}

void FXMenuCommand::setFocus() {
  FXMenuCaption::setFocus();
  setActive(true);
}

void FXMenuCommand::killFocus() {
  FXMenuCaption::killFocus();
  setActive(false);
}

void FXMenuCommand::enable() {
  if ((options & MenuCommandHideDisabled) && !isShown()) {
    show();
    requestLayout();
  }
  FXMenuCaption::enable();
}

void FXMenuCommand::disable() {
  if ((options & MenuCommandHideDisabled) && isShown()) {
    hide();
    requestLayout();
  }
  FXMenuCaption::disable();
}

void FXMenuCommand::setAccelText(const FXUnicodeString& text) {
  if (text == accelText) return;
  accelText = text;
  requestLayout();
  update();
}

void FXMenuCommand::changeLabelState(uint32_t bits, bool on) {
  const uint32_t changed = on ? (labelState | bits) : (labelState & ~bits);
  if (changed == labelState) return;
  labelState = changed;
  update();
}

void FXMenuCommand::check() { changeLabelState(MenuStateChecked, true); }
void FXMenuCommand::uncheck() { changeLabelState(MenuStateChecked, false); }
void FXMenuCommand::checkRadio() { changeLabelState(MenuStateRadioChecked, true); }
void FXMenuCommand::uncheckRadio() { changeLabelState(MenuStateRadioChecked, false); }

void FXMenuCommand::fire() {
  if (getTarget() != nullptr) notifyTarget(MsgCommand, getUserData());
}

// The whole chain of panes closes before the target hears of the choice.
void FXMenuCommand::choose() {
  if (parent != nullptr) parent->handle(this, fxsel(MsgCommand, IdUnpost), fxdataword(1));
  fire();
}

int32_t FXMenuCommand::onEnter(FXObject* sender, uint32_t selector, void* data) {
  FXMenuCaption::onEnter(sender, selector, data);
  if (FXWindow* highlighted = parent->getActiveChild())
    highlighted->handle(this, fxsel(MsgDeactivate, 0), nullptr);
  if (isEnabled()) handle(this, fxsel(MsgActivate, 0), nullptr);
  return 1;
}

int32_t FXMenuCommand::onLeave(FXObject* sender, uint32_t selector, void* data) {
  FXMenuCaption::onLeave(sender, selector, data);
  handle(this, fxsel(MsgDeactivate, 0), nullptr);
  return 1;
}

// With data the pane only asks whether the entry takes the highlight: a hidden or disabled one
// does not, so that the arrow keys pass over it.
int32_t FXMenuCommand::onActivate(FXObject*, uint32_t, void* data) {
  if (data != nullptr) return isEnabled() ? 1 : 0;
  setActive(true);
  if (options & MenuCommandPressLook) changeLabelState(LabelUnderlineAll, true);
  return 1;
}

int32_t FXMenuCommand::onDeactivate(FXObject*, uint32_t, void*) {
  setActive(false);
  if (options & MenuCommandPressLook) changeLabelState(LabelUnderlineAll, false);
  return 1;
}

int32_t FXMenuCommand::onButtonPress(FXObject*, uint32_t, void*) { return isEnabled() ? 1 : 0; }

int32_t FXMenuCommand::onButtonRelease(FXObject*, uint32_t, void*) {
  if (!isEnabled()) return 0;
  const bool highlighted = isActive();
  if (parent != nullptr) parent->handle(this, fxsel(MsgCommand, IdUnpost), fxdataword(1));
  if (highlighted) fire();
  return 1;
}

int32_t FXMenuCommand::onKeyPress(FXObject*, uint32_t, void* data) {
  if (!isEnabled() || !fxisenterkey(fxeventof(data)->code)) return 0;
  choose();
  return 1;
}

int32_t FXMenuCommand::onKeyRelease(FXObject*, uint32_t, void* data) {
  return isEnabled() && fxisenterkey(fxeventof(data)->code) ? 1 : 0;
}

int32_t FXMenuCommand::onHotKeyPress(FXObject*, uint32_t, void*) {
  if (isEnabled()) {
    handle(this, fxsel(MsgDeactivate, 0), nullptr);
    choose();
  }
  return 1;
}

int32_t FXMenuCommand::onHotKeyRelease(FXObject*, uint32_t, void*) { return 1; }

int32_t FXMenuCommand::onCheck(FXObject*, uint32_t, void*) {
  check();
  return 1;
}

int32_t FXMenuCommand::onUncheck(FXObject*, uint32_t, void*) {
  uncheck();
  return 1;
}

int32_t FXMenuCommand::onCheckRadio(FXObject*, uint32_t, void*) {
  checkRadio();
  return 1;
}

int32_t FXMenuCommand::onUncheckRadio(FXObject*, uint32_t, void*) {
  uncheckRadio();
  return 1;
}

int32_t FXMenuCommand::onCmdSetValue(FXObject*, uint32_t, void* data) {
  if (data != nullptr)
    check();
  else
    uncheck();
  return 1;
}

int32_t FXMenuCommand::onCmdSetIntValue(FXObject*, uint32_t, void* data) {
  if (*static_cast<const int32_t*>(data) != 0)
    check();
  else
    uncheck();
  return 1;
}

int32_t FXMenuCommand::onCmdGetIntValue(FXObject*, uint32_t, void* data) {
  *static_cast<int32_t*>(data) = isChecked() ? 1 : 0;
  return 1;
}

int32_t FXMenuCommand::onCmdAccel(FXObject*, uint32_t, void*) {
  if (!(flags & FlagEnabled)) return 0;
  fire();
  return 1;
}
