// The top-level window's lifecycle, focus, frame commands, setters and message map.

#include "toolkit/windows/top_window.h"

#include "graphics/window.h"
#include "toolkit/app/app.h"
#include "toolkit/app/app_core.h"
#include "toolkit/core/accel_table.h"
#include "toolkit/draw/icon.h"
#include "toolkit/io/stream.h"
#include "toolkit/layout/packer.h"
#include "toolkit/mdi/mdi_client.h"
#include "toolkit/mdi/mdi_menu.h"
#include "toolkit/windows/dummy_content.h"
#include "toolkit/windows/root_window.h"
#include "toolkit/windows/top_mdi_child.h"
#include "toolkit/windows/top_window_core.h"

// clang-format off
static const FXMapEntry topWindowMap[] = {
    fxmapentry<&FXTopWindow::onClose>(MsgClose, 0),
    fxmapentry<&FXTopWindow::onFocusUp>(MsgFocusUp, 0),
    fxmapentry<&FXTopWindow::onFocusDown>(MsgFocusDown, 0),
    fxmapentry<&FXTopWindow::onFocusLeft>(MsgFocusLeft, 0),
    fxmapentry<&FXTopWindow::onFocusRight>(MsgFocusRight, 0),
    fxmapentry<&FXTopWindow::onCmdSetStringValue>(MsgCommand, FXWindow::IdSetStringValue),
    fxmapentry<&FXTopWindow::onCmdMinimize>(MsgCommand, FXTopWindow::IdMinimize),
    fxmapentry<&FXTopWindow::onCmdRestore>(MsgCommand, FXTopWindow::IdRestore),
    fxmapentry<&FXTopWindow::onCmdMaximize>(MsgCommand, FXTopWindow::IdMaximize),
    fxmapentry<&FXTopWindow::onCmdContextMenu>(MsgCommand, FXWindow::IdContextMenu),
    fxmapentry<&FXTopWindow::onHotKeyPress>(MsgKeyPress, FXWindow::IdHotKey),
    fxmapentry<&FXTopWindow::onHotKeyRelease>(MsgKeyRelease, FXWindow::IdHotKey),
};
// clang-format on
FX_REGISTER_ABSTRACT_CLASS(FXTopWindow, FXShell, topWindowMap);

FXMDIMenu* FXTopWindowCore::getWindowMenu() {
  FXApp* application = getWindow()->getApp();
  FXAppCore* appCore = application->getCore();
  if (appCore->windowMenu == nullptr) {
    appCore->windowMenu = new FXMDIMenu(application->getRootWindow(), appCore->getRootMDIClient());
  }
  return appCore->windowMenu;
}

FXTopWindow::FXTopWindow() {
  auto* platformPart = new FXTopWindowCore(this, core->getVisual());
  platformPart->state = static_cast<FXWindowCore*>(core)->state;
  replaceCore(platformPart);
  kept = FXTopWindowState{};
}

FXTopWindow::FXTopWindow(FXApp* application, const FXUnicodeString& text, FXIcon* largeIcon,
                         FXIcon* smallIcon, uint32_t options, int32_t x, int32_t y, int32_t w,
                         int32_t h, int32_t pl, int32_t pr, int32_t pt, int32_t pb, int32_t hs,
                         int32_t vs)
    : FXShell(application, options, x, y, w, h) {
  initialise(text, largeIcon, smallIcon, x, y, w, h, pl, pr, pt, pb, hs, vs);
  addHotKey(HotKeyAltSpace);
  addHotKey(HotKeyHelp);
}

FXTopWindow::FXTopWindow(FXWindow* ownerWindow, const FXUnicodeString& text, FXIcon* largeIcon,
                         FXIcon* smallIcon, uint32_t options, int32_t x, int32_t y, int32_t w,
                         int32_t h, int32_t pl, int32_t pr, int32_t pt, int32_t pb, int32_t hs,
                         int32_t vs)
    : FXShell(ownerWindow, options, x, y, w, h) {
  initialise(text, largeIcon, smallIcon, x, y, w, h, pl, pr, pt, pb, hs, vs);
  addHotKey(HotKeyMenu);
  addHotKey(HotKeyAltSpace);
  addHotKey(HotKeyHelp);
}

void FXTopWindow::initialise(const FXUnicodeString& text, FXIcon* largeIcon, FXIcon* smallIcon,
                             int32_t x, int32_t y, int32_t w, int32_t h, int32_t pl, int32_t pr,
                             int32_t pt, int32_t pb, int32_t hs, int32_t vs) {
  auto* platformPart = new FXTopWindowCore(this, core->getVisual());
  platformPart->state = static_cast<FXWindowCore*>(core)->state;
  replaceCore(platformPart);
  title = text;
  icon = largeIcon;
  miniIcon = smallIcon;
  padLeft = pl;
  padRight = pr;
  padTop = pt;
  padBottom = pb;
  hSpacing = hs;
  vSpacing = vs;
  accelTable = new FXAccelTable;
  kept =
      FXTopWindowState{FXTopWindowState::StateNone, int16_t(x), int16_t(y), int16_t(w), int16_t(h)};
}

FXTopWindow::~FXTopWindow() {
  // A frame left behind would point at a deleted window: a created window goes down with it.
  if (getFrame() != nullptr) FXTopWindow::destroy();
  delete accelTable;
  accelTable = nullptr;
}

FXTopWindowCore* FXTopWindow::topCore() const { return static_cast<FXTopWindowCore*>(core); }
FXTopMDIChild* FXTopWindow::getFrame() const { return topCore()->frame; }

void FXTopWindow::save(FXStream& stream) const {
  FXShell::save(stream);
  FXUnicodeString::save(stream, title);
  stream.saveObject(icon);
  stream.saveObject(miniIcon);
  for (int32_t value : {padTop, padBottom, padLeft, padRight, hSpacing, vSpacing})
    stream.save32(value);
}

void FXTopWindow::load(FXStream& stream) {
  FXShell::load(stream);
  title.clear();
  FXUnicodeString::load(stream, title);
  FXObject* object = nullptr;
  stream.loadObject(object);
  icon = static_cast<FXIcon*>(object);
  object = nullptr;
  stream.loadObject(object);
  miniIcon = static_cast<FXIcon*>(object);
  for (int32_t* field : {&padTop, &padBottom, &padLeft, &padRight, &hSpacing, &vSpacing})
    stream.load32(*field);
}

void FXTopWindow::makeFrame() {
  FXTopWindowCore* platformPart = topCore();
  if ((platformPart->state & FXWindowCore::SettingsRead) == 0) readSettings();
  FXMDIMenu* menu = platformPart->getWindowMenu();
  auto* frame = new FXTopMDIChild(getApp()->getCore()->getRootMDIClient(), this, title, miniIcon,
                                  nullptr, options, xpos, ypos, width, height);
  platformPart->frame = frame;
  auto* content = new FXDummyContentWindow(frame, 0, 0, 0, 0, 0);
  content->setFlagBits(FlagDefault | FlagEnabled, true);
  content->setTopWindow(this);
  platformPart->content = content;
  frame->setMenu(menu);
  frame->create();
  // Made at the content's rectangle, the frame would shift the content by its decorations on the
  // first layout; it goes around the content instead.
  frame->positionForContent(xpos, ypos, width, height);
  platformHandle = content->platformWindow();
  flags |= FlagCreated;
  platformWindow()->setOwner(this);
  if (hasFocus()) frame->handle(this, fxsel(MsgFocusIn, 0), nullptr);
  if (kept.state != FXTopWindowState::StateNone) setWindowState(kept, false);
}

void FXTopWindow::create() {
  const int32_t askedWidth = width, askedHeight = height;
  if (platformHandle == nullptr) makeFrame();
  // The new frame holds its content at the minimum size at least; a window made without a size
  // still takes its default size from the shell's create.
  if (askedWidth < 2) width = askedWidth;
  if (askedHeight < 2) height = askedHeight;
  FXShell::create();
  finishCreate();
}

void FXTopWindow::finishCreate() {
  // Only the frame casts a shadow.
  if (GrWindow* window = platformWindow()) window->setShadow(false);
  if (icon != nullptr) icon->create();
  if (miniIcon != nullptr) miniIcon->create();
  FXTopMDIChild* frame = getFrame();
  if (frame == nullptr) return;
  if (!title.empty()) frame->setTitle(title);
  if (miniIcon != nullptr) frame->setIcon(miniIcon);
  // Destroyed while shown and made again: the new frame shows with the window.
  if (isShown()) frame->show();
}

void FXTopWindow::detach() {
  FXComposite::detach();
  if (icon != nullptr) icon->detach();
  if (miniIcon != nullptr) miniIcon->detach();
}

void FXTopWindow::destroy() {
  if ((flags & FlagCreated) == 0) return;
  FXComposite::destroy();
  deleteFrame();
}

void FXTopWindow::deleteFrame() {
  FXTopWindowCore* platformPart = topCore();
  FXTopMDIChild* frame = platformPart->frame;
  if (frame == nullptr) return;
  FXPopup* menu = frame->getMenu();
  if (menu != nullptr && menu != static_cast<FXPopup*>(getApp()->getCore()->windowMenu)) {
    frame->setMenu(nullptr);
    menu->destroy();
    delete menu;
  }
  // The shared platform window went with this window's own destroy.
  platformPart->content->releasePlatformWindow();
  platformPart->content->setTopWindow(nullptr);
  platformPart->frame = nullptr;
  platformPart->content = nullptr;
  frame->handle(this, fxsel(MsgDelete, 0), nullptr);
  requestRootLayout();
}

void FXTopWindow::requestRootLayout() {
  if (FXMDIClient* client = getApp()->getCore()->getRootMDIClient()) client->requestLayout();
}

void FXTopWindow::onCreateHook() {
  if (FXTopMDIChild* frame = getFrame()) {
    frame->setDecorations(options & DecorMask);
    frame->updateButtons();
  }
}

void FXTopWindow::showPlaced(int32_t placement) {
  FXTopMDIChild* frame = getFrame();
  const bool keeps = kept.state != FXTopWindowState::StateNone;
  if (placement != PlaceAsIs && !keeps) place(placement);
  if (!isShown()) {
    if (frame != nullptr) frame->show();
    setFocus();
  }
  if (!isShown() && placement != PlaceAsIs && keeps) applyKeptState();
  FXComposite::show();
  if (placement != PlaceAsIs) raise();
}

void FXTopWindow::applyKeptState() {
  // A state kept from another screen size (or damaged) could put the frame, title bar included,
  // out of reach: there is no window manager to bring it back.
  int32_t x = kept.x, y = kept.y, w = kept.width, h = kept.height;
  clampToRoot(x, y, w, h);
  const FXTopWindowState inside{kept.state, int16_t(x), int16_t(y), int16_t(w), int16_t(h)};
  setWindowState(inside, true);
  kept.state = FXTopWindowState::StateNone;
}

void FXTopWindow::show() { showPlaced(PlaceOverOwner); }

void FXTopWindow::hide() {
  if (!isShown()) return;
  killFocus();
  flags &= ~uint32_t(FlagShown);
  if (FXTopMDIChild* frame = getFrame()) {
    frame->hide();
    requestRootLayout();
  }
}

void FXTopWindow::setPopupOpen(bool open) {
  if (open)
    flags |= FlagPopupOpen;
  else
    flags &= ~uint32_t(FlagPopupOpen);
}

void FXTopWindow::raise() {
  if (FXTopMDIChild* frame = getFrame()) frame->raise();
}

void FXTopWindow::lower() {
  if (FXTopMDIChild* frame = getFrame()) frame->lower();
}

void FXTopWindow::setFocus() {
  FXAppCore* appCore = getApp()->getCore();
  if (appCore->focusWindow == this) return;
  if (appCore->focusWindow != nullptr) appCore->focusWindow->killFocus();
  appCore->focusWindow = this;
  handle(this, fxsel(MsgFocusIn, 0), nullptr);
  if (FXTopMDIChild* frame = getFrame()) frame->handle(this, fxsel(MsgFocusIn, 0), nullptr);
}

void FXTopWindow::killFocus() {
  FXAppCore* appCore = getApp()->getCore();
  if (appCore->focusWindow != this) return;
  appCore->focusWindow = nullptr;
  handle(this, fxsel(MsgFocusOut, 0), nullptr);
  if (FXTopMDIChild* frame = getFrame()) frame->handle(this, fxsel(MsgFocusOut, 0), nullptr);
}

void FXTopWindow::maximize() {
  if (FXTopMDIChild* frame = getFrame())
    frame->handle(this, fxsel(MsgCommand, IdMdiMaximize), nullptr);
}

void FXTopWindow::minimize() {
  if (FXTopMDIChild* frame = getFrame())
    frame->handle(this, fxsel(MsgCommand, IdMdiMinimize), nullptr);
}

void FXTopWindow::restore() {
  if (FXTopMDIChild* frame = getFrame())
    frame->handle(this, fxsel(MsgCommand, IdMdiRestore), nullptr);
}

bool FXTopWindow::isMaximized() const {
  const FXTopMDIChild* frame = getFrame();
  return frame != nullptr && frame->isMaximizedFrame();
}

bool FXTopWindow::isMinimized() const {
  const FXTopMDIChild* frame = getFrame();
  return frame != nullptr && frame->isMinimized();
}

int32_t FXTopWindow::getMinWidth() { return 50; }
int32_t FXTopWindow::getMinHeight() { return 20; }

void FXTopWindow::setTitle(const FXUnicodeString& text) {
  if (title == text) return;
  title = text;
  // The frame keeps showing the old title rather than an empty bar.
  if (FXTopMDIChild* frame = getFrame(); frame != nullptr && !title.empty()) frame->setTitle(title);
}

void FXTopWindow::setIcon(FXIcon* newIcon) {
  if (icon == newIcon) return;
  icon = newIcon;
  FXTopMDIChild* frame = getFrame();
  if (frame != nullptr && miniIcon != nullptr) frame->setIcon(miniIcon);
}

void FXTopWindow::setMiniIcon(FXIcon* newIcon) {
  if (miniIcon == newIcon) return;
  miniIcon = newIcon;
  FXTopMDIChild* frame = getFrame();
  if (frame == nullptr) return;
  if (miniIcon != nullptr) miniIcon->create();
  frame->setIcon(miniIcon);
}

uint32_t FXTopWindow::getDecorations() const { return options & DecorMask; }

void FXTopWindow::setDecorations(uint32_t bits) {
  const uint32_t changed = (bits & DecorMask) | (options & 0xFF01FFFF);
  if (changed != options) {
    options = changed;
    if (getFrame() != nullptr) onCreateHook();
  }
  requestLayout();
}

uint32_t FXTopWindow::getPackingHints() const { return options & PackingHintMask; }

void FXTopWindow::setPackingHints(uint32_t bits) {
  const uint32_t changed = (bits & PackingHintMask) | (options & ~PackingHintMask);
  if (changed == options) return;
  options = changed;
  requestLayout();
  update();
}

void FXTopWindow::changeSpacing(int32_t& field, int32_t value) {
  if (field == value) return;
  field = value;
  requestLayout();
  update();
}

void FXTopWindow::setPadTop(int32_t pad) { changeSpacing(padTop, pad); }
void FXTopWindow::setPadBottom(int32_t pad) { changeSpacing(padBottom, pad); }
void FXTopWindow::setPadLeft(int32_t pad) { changeSpacing(padLeft, pad); }
void FXTopWindow::setPadRight(int32_t pad) { changeSpacing(padRight, pad); }
void FXTopWindow::setHSpacing(int32_t spacing) { changeSpacing(hSpacing, spacing); }
void FXTopWindow::setVSpacing(int32_t spacing) { changeSpacing(vSpacing, spacing); }
