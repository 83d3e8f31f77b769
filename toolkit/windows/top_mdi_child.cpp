#include "toolkit/windows/top_mdi_child.h"

#include "graphics/window.h"
#include "toolkit/app/app.h"
#include "toolkit/app/app_core.h"
#include "toolkit/windows/top_window.h"

// clang-format off
static const FXMapEntry topMDIChildMap[] = {
    fxmapentry<&FXTopMDIChild::onClose>(MsgClose, 0),
    fxmapentry<&FXTopMDIChild::onCloseDocument>(MsgCloseDocument, 0),
    fxmapentry<&FXTopMDIChild::onRestore>(MsgRestore, 0),
    fxmapentry<&FXTopMDIChild::onMinimize>(MsgMinimize, 0),
    fxmapentry<&FXMDIChild::onStateToTarget>(MsgMaximize, 0),
    fxmapentry<&FXMDIChild::onSelected>(MsgSelected, 0),
    fxmapentry<&FXMDIChild::onDeselected>(MsgDeselected, 0),
};
// clang-format on
FX_REGISTER_CLASS(FXTopMDIChild, FXMDIChild, topMDIChildMap);

FXTopMDIChild::FXTopMDIChild(FXMDIClient* client, FXTopWindow* window, const FXUnicodeString& title,
                             FXIcon* miniIcon, FXPopup* menu, uint32_t options, int32_t x,
                             int32_t y, int32_t width, int32_t height)
    : FXMDIChild(client, title, miniIcon, menu,
                 (options & FXTopWindow::FrameOptionMask) | MdiTopFrame, x, y, width, height) {
  owner = window;
  flags &= ~uint32_t(FlagShown);
}

FXTopMDIChild::~FXTopMDIChild() = default;

FXTopWindow* FXTopMDIChild::getTopWindow() const { return static_cast<FXTopWindow*>(owner); }

void FXTopMDIChild::create() {
  // The framed window is not created yet: the frame is made first and must not wait for it.
  FXWindow* framed = owner;
  owner = nullptr;
  FXMDIChild::create();
  if (GrWindow* window = platformWindow()) window->setShadow(true);
  if (FXIcon* appIcon = getApp()->getCore()->getAppIcon()) setIcon(appIcon);
  owner = framed;
}

void FXTopMDIChild::setFocus() { getTopWindow()->setFocus(); }
void FXTopMDIChild::killFocus() { getTopWindow()->killFocus(); }

bool FXTopMDIChild::onlyOwnedFramesAbove() const {
  GrWindow* window = platformWindow();
  if (window == nullptr) return false;
  for (GrWindow* above = window->previousSibling(); above; above = above->previousSibling()) {
    const auto* frame = static_cast<FXWindow*>(above->owner());
    const FXWindow* framed = frame != nullptr ? frame->getOwner() : nullptr;
    if (framed == nullptr || framed->getOwner() != owner) return false;
  }
  return true;
}

void FXTopMDIChild::raise() {
  if (onlyOwnedFramesAbove()) return;
  FXWindow::raise();
  toOwnedWindows(FXShell::RaiseOwned);
}

void FXTopMDIChild::layout() {
  FXMDIChild::layout();
  if (FXTopWindow* window = getTopWindow()) window->followFrame();
}

int32_t FXTopMDIChild::getMinFrameWidth() { return frameWidthFor(getTopWindow()->getMinWidth()); }

int32_t FXTopMDIChild::getMinFrameHeight() {
  return frameHeightFor(getTopWindow()->getMinHeight());
}

void FXTopMDIChild::toOwnedWindows(uintptr_t action) {
  getTopWindow()->handle(this, fxsel(MsgCommand, IdOwnedWindows), reinterpret_cast<void*>(action));
}

int32_t FXTopMDIChild::onClose(FXObject*, uint32_t, void*) {
  FXTopWindow* window = getTopWindow();
  window->handle(window, fxsel(MsgClose, 0), nullptr);
  return 0;
}

int32_t FXTopMDIChild::onCloseDocument(FXObject*, uint32_t, void*) { return 0; }

int32_t FXTopMDIChild::onRestore(FXObject*, uint32_t, void*) {
  toOwnedWindows(FXShell::ShowOwned);
  return 0;
}

int32_t FXTopMDIChild::onMinimize(FXObject*, uint32_t, void*) {
  toOwnedWindows(FXShell::HideOwned);
  return 0;
}
