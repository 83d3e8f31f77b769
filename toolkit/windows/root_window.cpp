#include "toolkit/windows/root_window.h"

#include "graphics/window.h"
#include "toolkit/app/app.h"
#include "toolkit/app/app_core.h"
#include "toolkit/app/pending_entry_points.h"
#include "toolkit/mdi/mdi_menu.h"
#include "toolkit/windows/root_mdi_client.h"

FX_REGISTER_CLASS(FXRootWindow, FXComposite, nullptr);

namespace {

// The application core whose root this window is; none for a window made by object loading.
FXAppCore* coreOfRoot(FXApp* application, const FXRootWindow* root) {
  if (application == nullptr || reinterpret_cast<uintptr_t>(application) == UINTPTR_MAX)
    return nullptr;
  FXAppCore* core = application->getCore();
  return core->getRootWindow() == root ? core : nullptr;
}

int32_t screenWidth() { return GrRootWindow()->rect().x2 - GrRootWindow()->rect().x1; }
int32_t screenHeight() { return GrRootWindow()->rect().y2 - GrRootWindow()->rect().y1; }

}  // namespace

FXRootWindow::FXRootWindow(FXApp* application, FXVisual* visual)
    : FXComposite(application, visual) {
  auto* client = new FXRootMDIClient(this, FXRootMDIClient::RootClientOptions, 0, 0, 0, 0);
  application->getCore()->rootMDIClient = client;
  client->setBackColor(FXColorValue(FXRootMDIClient::DesktopColour, FXColorValue::OwnedCell));
}

FXRootWindow::~FXRootWindow() {
  if (GrWindow* window = platformWindow()) window->setOwner(nullptr);
  platformHandle = nullptr;
  FXAppCore* core = coreOfRoot(application, this);
  if (core == nullptr) return;
  // As in destroy, the top-level windows go first, while the client that holds their frames and
  // the shared window menu that the frames show still exist.
  FXMDIClient* client = core->getRootMDIClient();
  if (client != nullptr) {
    client->linkBefore(nullptr);
    if (FXWindow* menu = static_cast<FXWindow*>(core->windowMenu)) menu->linkBefore(nullptr);
    while (getFirst() != client) delete getFirst();
  }
  // The menu is one of the children the composite deletes next.
  core->windowMenu = nullptr;
  core->rootMDIClient = nullptr;
}

FXRootMDIClient* FXRootWindow::getMDIClient() const {
  FXAppCore* core = coreOfRoot(application, this);
  return core != nullptr ? static_cast<FXRootMDIClient*>(core->getRootMDIClient()) : nullptr;
}

int32_t FXRootWindow::handleUnmapped(FXObject* sender, uint32_t selector, void* data) {
  const uint32_t type = fxseltype(selector);
  const uint32_t identifier = fxselid(selector);
  const bool mdiCommand = identifier >= IdMdiTileHorizontal && identifier <= IdMdiPrev;
  FXMDIClient* client = getMDIClient();
  if (!mdiCommand || (type != MsgUpdate && type != MsgCommand) || client == nullptr) return 0;
  return client->handle(sender, selector, data);
}

void FXRootWindow::create() {
  if (platformHandle != nullptr) return;
  FXDrawable::create();
  GrWindow* window = GrRootWindow();
  platformHandle = window;
  width = screenWidth();
  height = screenHeight();
  window->setOwner(this);
  flags |= FlagCreated;
  // The client first: destroy left it last, and the frames of the windows live in it.
  FXMDIClient* client = getMDIClient();
  if (client != nullptr) {
    client->resize(width, height);
    client->create();
  }
  for (FXWindow* child = first; child != nullptr; child = child->getNext()) child->create();
}

void FXRootWindow::detach() {
  FXDrawable::detach();
  if (platformHandle == nullptr) return;
  for (FXWindow* child = first; child != nullptr; child = child->getNext()) child->detach();
  platformHandle = nullptr;
  flags &= ~uint32_t(FlagCreated);
}

void FXRootWindow::destroy() {
  GrWindow* window = platformWindow();
  if (window == nullptr) return;
  if (FXMDIClient* client = getMDIClient()) client->linkBefore(nullptr);
  for (FXWindow* child = first; child != nullptr; child = child->getNext()) child->destroy();
  window->setOwner(nullptr);
  platformHandle = nullptr;
  flags &= ~uint32_t(FlagCreated);
}

void FXRootWindow::resize(int32_t, int32_t) {
  if (platformHandle == nullptr) return;
  width = screenWidth();
  height = screenHeight();
  if (FXMDIClient* client = getMDIClient()) client->resize(width, height);
}

void FXRootWindow::layout() { flags &= ~uint32_t(FlagNeedsLayout); }
int32_t FXRootWindow::getDefaultWidth() { return screenWidth(); }
int32_t FXRootWindow::getDefaultHeight(int32_t) { return screenHeight(); }
void FXRootWindow::setFocus() {}
void FXRootWindow::killFocus() {}
void FXRootWindow::enable() {}
void FXRootWindow::disable() {}
void FXRootWindow::move(int32_t, int32_t) {}
void FXRootWindow::position(int32_t, int32_t, int32_t, int32_t) {}

void FXRootWindow::requestLayout() {
  FXComposite::requestLayout();
  application->refresh(this);
  flags |= FlagNeedsLayout;
}

bool FXRootWindow::allowsInputWhenModal() const { return true; }

// The application core's ways to the root window and the windows.

FXRootWindow* fxnewrootwindow(FXApp* application, FXVisual* visual) {
  return new FXRootWindow(application, visual);
}
FXId* fxrootwindowid(FXRootWindow* root) { return root; }
FXWindow* fxrootaswindow(FXRootWindow* root) { return root; }
int32_t fxsendtoroot(FXRootWindow* root, uint32_t selector, void* data) {
  return root->handle(root->getApp(), selector, data);
}
void fxforcerefresh(FXRootWindow* root) { root->forceRefresh(); }
void fxresizeroot(FXRootWindow* root, int32_t width, int32_t height) {
  root->resize(width, height);
}
bool fxwindowshown(const FXWindow* window) { return window->isShown(); }
FXWindow* fxwindowowner(const FXWindow* window) {
  return window->getOwner() != nullptr ? window->getOwner()->getShell() : nullptr;
}
FXCursor* fxwindowcursor(const FXWindow* window) { return window->getDefaultCursor(); }
FXWindow* fxwindowparent(const FXWindow* window) { return window->getParent(); }
