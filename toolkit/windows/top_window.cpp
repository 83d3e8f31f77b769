// Placeholder bodies; the frame arrives with the MDI classes.
#include "toolkit/windows/top_window.h"

#include "toolkit/windows/top_window_core.h"

FX_REGISTER_ABSTRACT_CLASS(FXTopWindow, FXShell, nullptr);

FXTopWindow::FXTopWindow() = default;
FXTopWindow::FXTopWindow(FXApp* a, const FXUnicodeString& t, FXIcon*, FXIcon*, uint32_t o, int32_t x, int32_t y, int32_t w, int32_t h, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) : FXShell(a, o, x, y, w, h), title(t) {}
FXTopWindow::FXTopWindow(FXWindow* a, const FXUnicodeString& t, FXIcon*, FXIcon*, uint32_t o, int32_t x, int32_t y, int32_t w, int32_t h, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) : FXShell(a, o, x, y, w, h), title(t) {}
FXTopWindow::~FXTopWindow() = default;
FXMDIMenu* FXTopWindowCore::getWindowMenu() { return nullptr; }
void FXTopWindow::save(FXStream& ) const {}
void FXTopWindow::load(FXStream& ) {}
void FXTopWindow::create() {}
void FXTopWindow::detach() {}
void FXTopWindow::destroy() {}
void FXTopWindow::resize(int32_t , int32_t ) {}
void FXTopWindow::layout() {}
int32_t FXTopWindow::getDefaultWidth() { return {};}
int32_t FXTopWindow::getDefaultHeight(int32_t ) { return {};}
void FXTopWindow::setFocus() {}
void FXTopWindow::killFocus() {}
void FXTopWindow::raise() {}
void FXTopWindow::lower() {}
void FXTopWindow::move(int32_t , int32_t ) {}
void FXTopWindow::position(int32_t , int32_t , int32_t , int32_t ) {}
void FXTopWindow::show() {}
void FXTopWindow::hide() {}
void FXTopWindow::setPopupOpen(bool ) {}
void FXTopWindow::writeSettings() {}
bool FXTopWindow::readSettings() { return {};}
void FXTopWindow::onCreateHook() {}
void FXTopWindow::addFrameSize(int16_t& , int16_t& , int16_t& , int16_t& ) {}
void FXTopWindow::showPlaced(int32_t ) {}
void FXTopWindow::maximize() {}
void FXTopWindow::minimize() {}
void FXTopWindow::restore() {}
void FXTopWindow::getWindowState(FXTopWindowState& ) {}
void FXTopWindow::setWindowState(const FXTopWindowState& , bool ) {}
int32_t FXTopWindow::getMinWidth() { return {};}
int32_t FXTopWindow::getMinHeight() { return {};}
void FXTopWindow::setTitle(const FXUnicodeString& ) {}
void FXTopWindow::setIcon(FXIcon* ) {}
void FXTopWindow::setMiniIcon(FXIcon* ) {}
void FXTopWindow::setDecorations(uint32_t ) {}
void FXTopWindow::setPackingHints(uint32_t ) {}
uint32_t FXTopWindow::getPackingHints() const { return {};}
void FXTopWindow::setPadTop(int32_t ) {}
void FXTopWindow::setPadBottom(int32_t ) {}
void FXTopWindow::setPadLeft(int32_t ) {}
void FXTopWindow::setPadRight(int32_t ) {}
void FXTopWindow::setHSpacing(int32_t ) {}
void FXTopWindow::setVSpacing(int32_t ) {}
bool FXTopWindow::isMaximized() const { return {};}
bool FXTopWindow::isMinimized() const { return {};}
void FXTopWindow::place(int32_t ) {}
FXTopMDIChild* FXTopWindow::getFrame() const { return {};}
FXTopWindowCore* FXTopWindow::topCore() const { return {};}
int32_t FXTopWindow::onClose(FXObject* , uint32_t , void* ) { return {};}
int32_t FXTopWindow::onFocusUp(FXObject* , uint32_t , void* ) { return {};}
int32_t FXTopWindow::onFocusDown(FXObject* , uint32_t , void* ) { return {};}
int32_t FXTopWindow::onFocusLeft(FXObject* , uint32_t , void* ) { return {};}
int32_t FXTopWindow::onFocusRight(FXObject* , uint32_t , void* ) { return {};}
int32_t FXTopWindow::onCmdSetStringValue(FXObject* , uint32_t , void* ) { return {};}
int32_t FXTopWindow::onCmdMinimize(FXObject* , uint32_t , void* ) { return {};}
int32_t FXTopWindow::onCmdRestore(FXObject* , uint32_t , void* ) { return {};}
int32_t FXTopWindow::onCmdMaximize(FXObject* , uint32_t , void* ) { return {};}
int32_t FXTopWindow::onCmdContextMenu(FXObject* , uint32_t , void* ) { return {};}
int32_t FXTopWindow::onHotKeyPress(FXObject* , uint32_t , void* ) { return {};}
int32_t FXTopWindow::onHotKeyRelease(FXObject* , uint32_t , void* ) { return {};}
