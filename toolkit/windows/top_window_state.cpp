// The top-level window's state record and its registry entries, and its message handlers.

#include "toolkit/app/app.h"
#include "toolkit/app/event.h"
#include "toolkit/io/registry.h"
#include "toolkit/layout/packer.h"
#include "toolkit/windows/top_mdi_child.h"
#include "toolkit/windows/top_window.h"
#include "toolkit/windows/top_window_core.h"

namespace {

const char16_t* const StateKeys[] = {u"Xnormal", u"Ynormal", u"Widthnormal", u"Heightnormal"};
constexpr char16_t TopStateKey[] = u"TopState";

FXUnicodeString key(const char16_t* name) { return FXUnicodeString::fromUtf16(name); }

}  // namespace

void FXTopWindow::getWindowState(FXTopWindowState& record) {
  FXTopMDIChild* frame = getFrame();
  if (frame == nullptr) return;
  record.x = int16_t(frame->getNormalX());
  record.y = int16_t(frame->getNormalY());
  record.width = int16_t(frame->getNormalWidth());
  record.height = int16_t(frame->getNormalHeight());
  if (frame->isMaximizedFrame())
    record.state = FXTopWindowState::StateMaximized;
  else if (frame->isMinimized())
    record.state = FXTopWindowState::StateMinimized;
  else
    record.state = FXTopWindowState::StateNormal;
}

void FXTopWindow::setWindowState(const FXTopWindowState& record, bool apply) {
  FXTopMDIChild* frame = getFrame();
  if (frame == nullptr || !(isShown() || apply)) {
    kept = record;
    if (record.state == FXTopWindowState::StateNone) return;
    xpos = record.x;
    ypos = record.y;
    width = record.width;
    height = record.height;
    return;
  }
  // The frame records its normal geometry when positioned in no special state, and keeps it
  // through maximising and minimising: placing it first makes the record's the normal one.
  if (!frame->isMaximized(true) && !frame->isMinimized())
    frame->position(record.x, record.y, record.width, record.height);
  if (record.state == FXTopWindowState::StateMaximized)
    frame->maximize(false);
  else if (record.state == FXTopWindowState::StateMinimized)
    frame->minimize(false);
  else
    frame->position(record.x, record.y, record.width, record.height);
  if (apply) FXComposite::show();
}

void FXTopWindow::writeSettings() {
  if (getSettingsName() == nullptr) return;
  FXRegistry* registry = getApp()->getRegistry();
  if (registry == nullptr) return;
  FXTopWindowState record;
  getWindowState(record);
  const FXUnicodeString section = FXUnicodeString::fromUtf16(getSettingsName());
  const int16_t values[] = {record.x, record.y, record.width, record.height};
  for (int i = 0; i < 4; ++i) registry->writeIntEntry(section, key(StateKeys[i]), values[i]);
  // A minimised window comes back restored.
  const int32_t state = record.state == FXTopWindowState::StateMinimized
                            ? FXTopWindowState::StateNormal
                            : record.state;
  registry->writeIntEntry(section, key(TopStateKey), state);
}

bool FXTopWindow::readSettings() {
  if (getSettingsName() == nullptr) return false;
  FXRegistry* registry = getApp()->getRegistry();
  if (registry == nullptr) return false;
  const FXUnicodeString section = FXUnicodeString::fromUtf16(getSettingsName());
  kept.state = registry->readIntEntry(section, key(TopStateKey), FXTopWindowState::StateNone);
  int16_t* fields[] = {&kept.x, &kept.y, &kept.width, &kept.height};
  const int32_t defaults[] = {xpos, ypos, width, height};
  for (int i = 0; i < 4; ++i)
    *fields[i] = int16_t(registry->readIntEntry(section, key(StateKeys[i]), defaults[i]));
  topCore()->state |= FXWindowCore::SettingsRead;
  return true;
}

int32_t FXTopWindow::onClose(FXObject*, uint32_t, void*) {
  FXObject* closeTarget = getTarget();
  if (closeTarget == nullptr ||
      closeTarget->handle(this, fxsel(MsgClose, getSelector()), nullptr) == 0)
    hide();
  return 1;
}

int32_t FXTopWindow::onFocusUp(FXObject*, uint32_t selector, void* data) {
  return moveFocusGeometric(true, true, selector, data);
}

int32_t FXTopWindow::onFocusDown(FXObject*, uint32_t selector, void* data) {
  return moveFocusGeometric(true, false, selector, data);
}

int32_t FXTopWindow::onFocusLeft(FXObject*, uint32_t selector, void* data) {
  return moveFocusGeometric(false, true, selector, data);
}

int32_t FXTopWindow::onFocusRight(FXObject*, uint32_t selector, void* data) {
  return moveFocusGeometric(false, false, selector, data);
}

int32_t FXTopWindow::onCmdSetStringValue(FXObject*, uint32_t, void* data) {
  setTitle(*static_cast<const FXUnicodeString*>(data));
  return 1;
}

int32_t FXTopWindow::onCmdMinimize(FXObject*, uint32_t, void*) {
  minimize();
  return 1;
}

int32_t FXTopWindow::onCmdRestore(FXObject*, uint32_t, void*) {
  restore();
  return 1;
}

int32_t FXTopWindow::onCmdMaximize(FXObject*, uint32_t, void*) {
  maximize();
  return 1;
}

int32_t FXTopWindow::onCmdContextMenu(FXObject* sender, uint32_t selector, void* data) {
  if (sender != this && FXComposite::onCmdContextMenu(sender, selector, data) != 0) return 1;
  if (FXTopMDIChild* frame = getFrame())
    frame->handle(this, fxsel(MsgCommand, IdContextMenu), nullptr);
  return 1;
}

int32_t FXTopWindow::onHotKeyPress(FXObject*, uint32_t, void* data) {
  const auto* event = static_cast<const FXEvent*>(data);
  if (event == nullptr || event->code != HotKeyHelp) {
    handle(this, fxsel(MsgCommand, IdContextMenu), nullptr);
    return 1;
  }
  FXWindow* focused = this;
  while (focused->getFocus() != nullptr) focused = focused->getFocus();
  if (focused != this && focused->handle(this, fxsel(MsgCommand, IdContextHelp), nullptr) != 0)
    return 1;
  handle(this, fxsel(MsgCommand, FXShell::IdHelp), nullptr);
  return 1;
}

int32_t FXTopWindow::onHotKeyRelease(FXObject*, uint32_t, void*) { return 1; }
