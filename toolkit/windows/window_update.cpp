// The GUI update by the target and the window's own message handlers.

#include "toolkit/app/app.h"
#include "toolkit/app/app_core.h"
#include "toolkit/core/diagnostics.h"
#include "toolkit/windows/window.h"

int32_t FXWindow::onUpdate(FXObject*, uint32_t, void*) {
  if ((flags & FlagUpdateOnDemand) && pendingUpdate != 0 && isShown() &&
      (flags & FlagAncestorHidden) == 0) {
    flags &= ~uint32_t(FlagUpdateOnDemand);
    askingOnDemand = true;
    updateFromTarget(pendingUpdate);
    askingOnDemand = false;
    pendingUpdate = 0;
    flags |= FlagUpdateOnDemand;
  }
  if (width > 1 && height > 0 && (flags & FlagNeedsLayout)) layout();
  if ((flags & FlagUpdate) == 0) return 1;
  if (target.expired())
    fxfatal("%s::onUpdate: %p references a deleted target object at %p.", getClassName(),
            static_cast<void*>(this), target.address());
  FXObject* object = target.get();
  if (object == nullptr) return 0;
  if (flags & FlagUpdateOnDemand) return 1;
  return object->handle(this, fxsel(MsgUpdate, message), userData);
}

void FXWindow::updateFromTarget(uint32_t) {
  if ((flags & FlagUpdateOnDemand) == 0 && !askingOnDemand) return;
  if (FXObject* object = target.get()) object->handle(this, fxsel(MsgUpdate, message), userData);
}

int32_t FXWindow::onAnswerZero(FXObject*, uint32_t, void*) { return 0; }

int32_t FXWindow::onToTarget(FXObject*, uint32_t selector, void* data) {
  return notifyTarget(fxseltype(selector), data);
}

int32_t FXWindow::onDestroyed(FXObject*, uint32_t, void*) {
  if (FXAppCore* appCore = application->getCore()) {
    if (appCore->mouseGrabWindow == this) appCore->mouseGrabWindow = nullptr;
    if (appCore->keyboardGrabWindow == this) appCore->keyboardGrabWindow = nullptr;
  }
  flags &= ~uint32_t(FlagFocused);
  dropPendingGeometry();
  platformHandle = nullptr;
  return 1;
}

int32_t FXWindow::onUpdToggleShown(FXObject* sender, uint32_t, void*) {
  sender->handle(this, fxsel(MsgCommand, IdEnable), nullptr);
  sender->handle(this, fxsel(MsgCommand, IdSetValue),
                 reinterpret_cast<void*>(uintptr_t(isShown() ? 1 : 0)));
  return 1;
}

int32_t FXWindow::onUpdDelete(FXObject* sender, uint32_t, void*) {
  sender->handle(this, fxsel(MsgCommand, IdEnable), nullptr);
  sender->handle(this, fxsel(MsgCommand, IdShow), nullptr);
  return 1;
}

int32_t FXWindow::onCmdShow(FXObject*, uint32_t, void*) {
  if (!isShown()) {
    show();
    requestLayout();
  }
  return 1;
}

int32_t FXWindow::onCmdHide(FXObject*, uint32_t, void*) {
  if (isShown()) {
    hide();
    requestLayout();
  }
  return 1;
}

int32_t FXWindow::onCmdToggleShown(FXObject*, uint32_t, void*) {
  if (isShown())
    hide();
  else
    show();
  requestLayout();
  return 1;
}

int32_t FXWindow::onCmdRaise(FXObject*, uint32_t, void*) {
  raise();
  return 1;
}

int32_t FXWindow::onCmdLower(FXObject*, uint32_t, void*) {
  lower();
  return 1;
}

int32_t FXWindow::onCmdEnable(FXObject*, uint32_t, void*) {
  if (isEnabled()) return 0;
  enable();
  return 1;
}

int32_t FXWindow::onCmdDisable(FXObject*, uint32_t, void*) {
  if (!isEnabled()) return 0;
  disable();
  return 1;
}

int32_t FXWindow::onCmdRedraw(FXObject*, uint32_t, void*) {
  update();
  return 1;
}

int32_t FXWindow::onCmdDelete(FXObject*, uint32_t, void*) {
  delete this;
  return 1;
}

int32_t FXWindow::onCmdQueryShellValue(FXObject*, uint32_t, void*) {
  return lookupShellValue(this);
}

int32_t FXWindow::onCmdAncestorShown(FXObject*, uint32_t, void* data) {
  if (!isShown()) return 1;
  if (data != nullptr)
    flags &= ~uint32_t(FlagAncestorHidden);
  else
    flags |= FlagAncestorHidden;
  return 1;
}

int32_t FXWindow::onChgPendingUpdate(FXObject*, uint32_t, void* data) {
  pendingUpdate |= uint32_t(reinterpret_cast<uintptr_t>(data));
  return 0;
}

int32_t FXWindow::onScreenChange(FXObject* sender, uint32_t selector, void* data) {
  for (FXWindow* child = first; child != nullptr; child = child->next)
    child->handle(sender, selector, data);
  invalidate();
  requestLayout();
  return 1;
}

int32_t FXWindow::onChangeList(FXObject* sender, uint32_t selector, void* data) {
  for (FXWindow* child = first; child != nullptr; child = child->next)
    child->handle(sender, selector, data);
  for (auto* notice = static_cast<const FXChangeNotice*>(data); notice != nullptr;
       notice = notice->next)
    if (notice->kind == FXNoticeTheme && platformWindow() != nullptr) reshapePlatformWindow();
  invalidate();
  requestLayout();
  return 1;
}

int32_t FXWindow::onKeyboardLayout(FXObject* sender, uint32_t selector, void* data) {
  for (FXWindow* child = first; child != nullptr; child = child->next)
    child->handle(sender, selector, data);
  return 1;
}
