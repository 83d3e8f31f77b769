// The frame's messages: its message map, the focus and selection notices that make it the
// client's active child, closing and deletion, the GUI update of the frame commands and the
// commands themselves.

#include <iterator>

#include "toolkit/app/app.h"
#include "toolkit/app/app_core.h"
#include "toolkit/core/diagnostics.h"
#include "toolkit/draw/theme.h"
#include "toolkit/mdi/mdi_buttons.h"
#include "toolkit/mdi/mdi_child.h"
#include "toolkit/mdi/mdi_window_button.h"

namespace {

// clang-format off
constexpr FXMapEntry mdiChildMap[] = {
    fxmapentry<&FXMDIChild::onMotion>(MsgMotion, 0),
    fxmapentry<&FXMDIChild::onFocusIn>(MsgFocusIn, 0),
    fxmapentry<&FXMDIChild::onFocusOut>(MsgFocusOut, 0),
    fxmapentry<&FXMDIChild::onLeftBtnPress>(MsgLeftButtonPress, 0),
    fxmapentry<&FXMDIChild::onLeftBtnRelease>(MsgLeftButtonRelease, 0),
    fxmapentry<&FXMDIChild::onMiddleBtnPress>(MsgMiddleButtonPress, 0),
    fxmapentry<&FXMDIChild::onMiddleBtnRelease>(MsgMiddleButtonRelease, 0),
    fxmapentry<&FXMDIChild::onRightBtnPress>(MsgRightButtonPress, 0),
    fxmapentry<&FXMDIChild::onRightBtnRelease>(MsgRightButtonRelease, 0),
    fxmapentry<&FXMDIChild::onClose>(MsgClose, 0),
    fxmapentry<&FXMDIChild::onCloseDocument>(MsgCloseDocument, 0),
    fxmapentry<&FXMDIChild::onDelete>(MsgDelete, 0),
    fxmapentry<&FXMDIChild::onSelected>(MsgSelected, 0),
    fxmapentry<&FXMDIChild::onDeselected>(MsgDeselected, 0),
    fxmapentry<&FXMDIChild::onStateToTarget>(MsgMinimize, 0),
    fxmapentry<&FXMDIChild::onStateToTarget>(MsgRestore, 0),
    fxmapentry<&FXMDIChild::onStateToTarget>(MsgMaximize, 0),
    fxmapentry<&FXMDIChild::onFocusSelf>(MsgFocusSelf, 0),
    fxmapentry<&FXMDIChild::onUpdMdiClose>(MsgUpdate, FXWindow::IdMdiClose),
    fxmapentry<&FXMDIChild::onUpdMdiMaximize>(MsgUpdate, FXWindow::IdMdiMaximize),
    fxmapentry<&FXMDIChild::onUpdMdiMinimize>(MsgUpdate, FXWindow::IdMdiMinimize),
    fxmapentry<&FXMDIChild::onUpdMdiRestore>(MsgUpdate, FXWindow::IdMdiRestore),
    fxmapentry<&FXMDIChild::onUpdMdiWindow>(MsgUpdate, FXWindow::IdMdiWindow),
    fxmapentry<&FXMDIChild::onUpdMenuCaption>(MsgUpdate, FXWindow::IdMdiMenuClose),
    fxmapentry<&FXMDIChild::onUpdMenuCaption>(MsgUpdate, FXWindow::IdMdiMenuRestore),
    fxmapentry<&FXMDIChild::onUpdMenuCaption>(MsgUpdate, FXWindow::IdMdiMenuMinimize),
    fxmapentry<&FXMDIChild::onUpdMenuWindow>(MsgUpdate, FXWindow::IdMdiMenuWindow),
    fxmapentry<&FXMDIChild::onCmdDelete>(MsgCommand, FXWindow::IdDelete),
    fxmapentry<&FXMDIChild::onCmdClose>(MsgCommand, FXWindow::IdMdiClose),
    fxmapentry<&FXMDIChild::onCmdClose>(MsgCommand, FXWindow::IdMdiMenuClose),
    fxmapentry<&FXMDIChild::onCmdMaximize>(MsgCommand, FXWindow::IdMdiMaximize),
    fxmapentry<&FXMDIChild::onCmdMinimize>(MsgCommand, FXWindow::IdMdiMinimize),
    fxmapentry<&FXMDIChild::onCmdMinimize>(MsgCommand, FXWindow::IdMdiMenuMinimize),
    fxmapentry<&FXMDIChild::onCmdRestore>(MsgCommand, FXWindow::IdMdiRestore),
    fxmapentry<&FXMDIChild::onCmdRestore>(MsgCommand, FXWindow::IdMdiMenuRestore),
    fxmapentry<&FXMDIChild::onCmdSetStringValue>(MsgCommand, FXWindow::IdSetStringValue),
    fxmapentry<&FXMDIChild::onCmdContextMenu>(MsgCommand, FXWindow::IdContextMenu),
};
// clang-format on
static_assert(std::size(mdiChildMap) == 37);

// Enables or disables a sender of an update request.
int32_t enableSender(FXObject* sender, FXObject* self, bool enabled) {
  sender->handle(self, fxsel(MsgCommand, enabled ? FXWindow::IdEnable : FXWindow::IdDisable),
                 nullptr);
  return 1;
}

void showSender(FXObject* sender, FXObject* self, bool shown) {
  sender->handle(self, fxsel(MsgCommand, shown ? FXWindow::IdShow : FXWindow::IdHide), nullptr);
}

}  // namespace

FX_REGISTER_CLASS(FXMDIChild, FXComposite, mdiChildMap);

int32_t FXMDIChild::handleUnmapped(FXObject* sender, uint32_t selector, void* data) {
  FXWindow* content = getContentWindow();
  return content != nullptr ? content->handle(sender, selector, data) : 0;
}

void FXMDIChild::setWindowButtonBack(const FXColorValue& colour) {
  windowButton->setBackColor(colour);
}

void FXMDIChild::updateCaptionButtons() {
  if (!getApp()->getTheme()->repaintOnFocus(nullptr)) return;
  closeButton->update();
  minimizeButton->update();
  maximizeButton->update();
  restoreButton->update();
}

void FXMDIChild::updateTitleBar() {
  if ((options & MdiTitle) == 0 || (options & MdiMaximized) != 0) {
    update();
    return;
  }
  updateRect(borderWidth, borderWidth, width - 2 * borderWidth, layoutTitleHeight());
}

int32_t FXMDIChild::onFocusIn(FXObject* sender, uint32_t selector, void* data) {
  FXComposite::onFocusIn(sender, selector, data);
  updateCaptionButtons();
  setWindowButtonBack(isActive() ? titleBackColor : backColor);
  if (parent != nullptr) parent->handle(this, fxsel(MsgChanged, 0), this);
  updateRect(borderWidth, borderWidth, width - 2 * borderWidth, layoutTitleHeight());
  return 1;
}

int32_t FXMDIChild::onFocusOut(FXObject* sender, uint32_t selector, void* data) {
  FXComposite::onFocusOut(sender, selector, data);
  updateCaptionButtons();
  setWindowButtonBack(isActive() ? shadowColor : backColor);
  updateRect(borderWidth, borderWidth, width - 2 * borderWidth, layoutTitleHeight());
  return 1;
}

int32_t FXMDIChild::onSelected(FXObject*, uint32_t, void* data) {
  if (isActive()) return 1;
  notifyTarget(MsgSelected, data);
  setWindowButtonBack(hasFocus() ? titleBackColor : shadowColor);
  flags |= FlagActive;
  requestLayout();
  updateTitleBar();
  return 1;
}

int32_t FXMDIChild::onDeselected(FXObject*, uint32_t, void* data) {
  if (!isActive()) return 1;
  notifyTarget(MsgDeselected, data);
  setWindowButtonBack(backColor);
  flags &= ~FlagActive;
  requestLayout();
  updateTitleBar();
  return 1;
}

int32_t FXMDIChild::onFocusSelf(FXObject* sender, uint32_t selector, void* data) {
  FXWindow* content = getContentWindow();
  if (content != nullptr) {
    if (content->isEnabled() && content->canFocus()) {
      content->handle(this, fxsel(MsgFocusSelf, 0), data);
      return 1;
    }
    if (content->routesKeys() && content->handle(this, fxsel(MsgFocusSelf, 0), data)) return 1;
  }
  return FXComposite::onFocusSelf(sender, selector, data);
}

int32_t FXMDIChild::onMiddleBtnPress(FXObject*, uint32_t, void* data) {
  flags &= ~FlagTip;
  if (!isEnabled()) return 0;
  handle(this, fxsel(MsgFocusSelf, 0), data);
  grab();
  notifyTarget(MsgMiddleButtonPress, data);
  return 1;
}

int32_t FXMDIChild::onMiddleBtnRelease(FXObject*, uint32_t, void* data) {
  if (!isEnabled()) return 0;
  ungrab();
  notifyTarget(MsgMiddleButtonRelease, data);
  return 1;
}

int32_t FXMDIChild::onRightBtnPress(FXObject*, uint32_t, void* data) {
  flags &= ~FlagTip;
  if (!isEnabled()) return 0;
  grab();
  if (!notifyTarget(MsgRightButtonPress, data) && !(options & MdiTopFrame)) lower();
  return 1;
}

int32_t FXMDIChild::onRightBtnRelease(FXObject*, uint32_t, void* data) {
  if (!isEnabled()) return 0;
  ungrab();
  notifyTarget(MsgRightButtonRelease, data);
  return 1;
}

int32_t FXMDIChild::onClose(FXObject*, uint32_t, void* data) {
  return (getTarget() != nullptr && !notifyTarget(MsgClose, data)) ? 0 : 1;
}

int32_t FXMDIChild::onCloseDocument(FXObject*, uint32_t, void* data) {
  return (getTarget() != nullptr && !notifyTarget(MsgCloseDocument, data)) ? 0 : 1;
}

int32_t FXMDIChild::onStateToTarget(FXObject*, uint32_t selector, void* data) {
  return notifyTarget(fxseltype(selector), data);
}

FXMDIChild* FXMDIChild::availableSibling(bool forwards) const {
  FXAppCore* core = getApp()->getCore();
  for (FXMDIChild* child = forwards ? nextChild : prevChild; child != nullptr;
       child = forwards ? child->nextChild : child->prevChild) {
    if (child->isShown() && core->isModalAllowed(child)) return child;
  }
  return nullptr;
}

int32_t FXMDIChild::onDelete(FXObject*, uint32_t, void* data) {
  FXMDIChild* heir = availableSibling(true);
  if (heir == nullptr) heir = availableSibling(false);
  if (heir != nullptr)
    heir->handle(this, fxsel(MsgFocusSelf, 0), nullptr);
  else if (parent != nullptr)
    parent->handle(this, fxsel(MsgChanged, 0), nullptr);
  notifyTarget(MsgDelete, data);
  destroy();
  if (data == nullptr) delete this;
  return 1;
}

int32_t FXMDIChild::onUpdMdiClose(FXObject* sender, uint32_t, void*) {
  return enableSender(sender, this, (options & MdiCloseButton) != 0);
}

int32_t FXMDIChild::onUpdMdiMaximize(FXObject* sender, uint32_t, void*) {
  return enableSender(sender, this, (options & MdiMaximizeButton) && !isMaximized(true));
}

int32_t FXMDIChild::onUpdMdiMinimize(FXObject* sender, uint32_t, void*) {
  const bool enabled = ((options & MdiMinimizeButton) && !isMinimized()) || isMaximizedFrame();
  return enableSender(sender, this, enabled);
}

int32_t FXMDIChild::onUpdMdiRestore(FXObject* sender, uint32_t, void*) {
  return enableSender(sender, this, isMinimized() || isMaximized(true));
}

int32_t FXMDIChild::onUpdMdiWindow(FXObject* sender, uint32_t, void*) {
  return enableSender(sender, this, (options & MdiMenuButton) != 0);
}

int32_t FXMDIChild::onUpdMenuCaption(FXObject* sender, uint32_t, void*) {
  const bool maximized = isMaximized(true);
  showSender(sender, this, maximized);
  if (maximized) enableSender(sender, this, true);
  return 1;
}

int32_t FXMDIChild::onUpdMenuWindow(FXObject* sender, uint32_t, void*) {
  if (!isMaximized(true)) {
    showSender(sender, this, false);
    return 1;
  }
  enableSender(sender, this, true);
  showSender(sender, this, true);
  if (sender != nullptr && sender->isMemberOf(&FXMenuButton::classSlot)) {
    FXMenuButton* button = static_cast<FXMenuButton*>(sender);
    button->setMenu(getMenu());
    button->setIcon(getIcon());
  }
  return 1;
}

int32_t FXMDIChild::onCmdDelete(FXObject*, uint32_t, void*) {
  animateRect(xpos, ypos, width, height, xpos + width / 2, ypos + height / 2, 0, 0);
  handle(this, fxsel(MsgDelete, 0), nullptr);
  return 1;
}

int32_t FXMDIChild::onCmdClose(FXObject*, uint32_t, void*) {
  if (!handle(this, fxsel(MsgClose, 0), nullptr)) return 0;
  handle(this, fxsel(MsgCommand, IdDelete), nullptr);
  return 1;
}

int32_t FXMDIChild::onCmdMaximize(FXObject*, uint32_t, void*) {
  animateRect(xpos, ypos, width, height, 0, 0, parent->getWidth(), parent->getHeight());
  // Like minimise and restore, the command needs its decoration; a program may still maximise.
  if (options & MdiMaximizeButton) maximize(true);
  return 1;
}

int32_t FXMDIChild::onCmdMinimize(FXObject*, uint32_t, void*) {
  animateRect(xpos, ypos, width, height, minimizedX, minimizedY, getDefaultWidth(),
              getDefaultHeight(0));
  minimize(true);
  return 1;
}

int32_t FXMDIChild::onCmdRestore(FXObject*, uint32_t, void*) {
  animateRect(xpos, ypos, width, height, normalX, normalY, normalWidth, normalHeight);
  restore(true);
  return 1;
}

int32_t FXMDIChild::onCmdSetStringValue(FXObject*, uint32_t, void* data) {
  if (data == nullptr) fxfatal("%s::onCmdSetStringValue: NULL pointer.\n", getClassName());
  setTitle(*static_cast<const FXUnicodeString*>(data));
  return 1;
}

int32_t FXMDIChild::onCmdContextMenu(FXObject*, uint32_t, void*) {
  return windowButton->handle(this, fxsel(MsgCommand, IdPost), nullptr);
}
