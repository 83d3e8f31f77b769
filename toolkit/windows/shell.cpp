#include "toolkit/windows/shell.h"

#include <algorithm>

#include "graphics/window.h"
#include "toolkit/app/app.h"
#include "toolkit/app/app_core.h"

static const FXMapEntry shellMap[] = {
    fxmapentry<&FXShell::onConfigure>(MsgConfigure, 0),
    fxmapentry<&FXShell::onKeyPress>(MsgKeyPress, 0),
    fxmapentry<&FXShell::onKeyRelease>(MsgKeyRelease, 0),
    fxmapentry<&FXShell::onFocusNext>(MsgFocusNext, 0),
    fxmapentry<&FXShell::onFocusPrev>(MsgFocusPrev, 0),
    fxmapentry<&FXShell::onCmdOwnedWindows>(MsgCommand, FXWindow::IdOwnedWindows),
    fxmapentry<&FXShell::onModalChange>(MsgModalChange, 0),
    fxmapentry<&FXShell::onPendingUpdate>(MsgChanged, FXWindow::IdPendingUpdate),
    fxmapentry<&FXShell::onCmdHelp>(MsgCommand, FXShell::IdHelp),
    fxmapentry<&FXShell::onCmdContextHelp>(MsgCommand, FXWindow::IdContextHelp),
    fxmapentry<&FXShell::onCmdQueryHelpTopic>(MsgCommand, FXWindow::IdQueryHelpTopic),
};
FX_REGISTER_CLASS(FXShell, FXComposite, shellMap);

FXShell::FXShell() = default;

FXShell::FXShell(FXApp* application, uint32_t options, int32_t x, int32_t y, int32_t width,
                 int32_t height)
    : FXComposite(application, nullptr, options, x, y, width, height) {}

FXShell::FXShell(FXWindow* owner, uint32_t options, int32_t x, int32_t y, int32_t width,
                 int32_t height)
    : FXComposite(owner->getApp(), owner, options, x, y, width, height) {}

FXShell::~FXShell() = default;

void FXShell::create() {
  FXComposite::create();
  onCreateHook();
  if (GrWindow* platform = platformWindow()) platform->setShadow(true);
  int32_t newWidth = width < 2 ? getDefaultWidth() : width;
  int32_t newHeight = height < 2 ? getDefaultHeight(newWidth) : height;
  resize(newWidth, newHeight);
  if (getFocus()) return;
  FXWindow* initial = findInitial();
  for (FXWindow* child = getFirst(); !initial && child; child = child->getNext()) {
    if (child->canFocus()) initial = child;
  }
  if (initial) initial->handle(this, fxsel(MsgFocusSelf, 0), nullptr);
}

void FXShell::onCreateHook() {}

void FXShell::setFocus() {
  if (flags & FlagShown) getApp()->getCore()->focusWindow = this;
  flags |= FlagHelp;
}

void FXShell::killFocus() {
  if (FXWindow* focusChild = getFocus()) focusChild->killFocus();
  FXAppCore* core = getApp()->getCore();
  if (core->focusWindow == this && getOwner()) {
    core->focusWindow = nullptr;
    getOwner()->getShell()->setFocus();
  }
  flags &= ~FlagHelp;
  flags |= FlagUpdate;
}

void FXShell::raise() {
  if (getOwner()) getOwner()->getShell()->raise();
  FXComposite::raise();
}

void FXShell::requestLayout() {
  getApp()->refresh(this);
  flags |= FlagNeedsLayout;
}

FXWindow* FXShell::getFocusWindow() const {
  FXWindow* window = getFocus();
  if (!window) return nullptr;
  while (window->getFocus()) window = window->getFocus();
  return window->hasFocus() ? window : nullptr;
}

void FXShell::clampToRoot(int32_t& x, int32_t& y, int32_t& width, int32_t& height) {
  FXWindow* root = getRoot();
  width = std::min(width, root->getWidth());
  height = std::min(height, root->getHeight());
  x = std::max(x, root->getX());
  y = std::max(y, root->getY());
  x = std::min(x, root->getWidth() - width);
  y = std::min(y, root->getHeight() - height);
}

void FXShell::setHelpTopic(int32_t topic) { helpTopic = topic; }

void FXShell::addShellValue(uint32_t key, FXWindow* window, int32_t value) {
  if (!values) values = std::make_unique<std::map<uint32_t, ShellValue>>();
  (*values)[key] = ShellValue{window, value};
}

void FXShell::setShellValue(uint32_t key, int32_t value) {
  if (!values) return;
  auto entry = values->find(key);
  if (entry != values->end()) entry->second.value = value;
}

int32_t FXShell::lookupShellValue(FXWindow* window) {
  if (values) {
    for (const auto& [key, entry] : *values) {
      if (entry.window == window) return entry.value;
    }
  }
  // Nothing in the system answers this; it stays for windows that keep their value themselves.
  window->handle(this, fxsel(MsgCommand, IdQueryTip), nullptr);
  return 0;
}
