// Stand-ins for the classes the application core reaches before they are built: no root window
// and no event loop. Each class replaces its stand-ins here when it arrives; the cursors, themes
// and PNG pictures already have.

#include "toolkit/app/pending_entry_points.h"

#include "toolkit/app/app_core.h"
#include "toolkit/draw/theme.h"
#include "toolkit/draw/theme_xp.h"

FXTheme* fxnewtheme(FXApp* application, bool xp) {
  fxsetpaintchoice(xp ? FXPaintChoice::PaintEvent : FXPaintChoice::Paint);
  if (xp) return new FXThemeXP(application);
  return new FXTheme;
}
void fxthemecreate(FXTheme* theme) { theme->createResources(); }
void fxthemerelease(FXTheme* theme) { theme->releaseResources(); }
void fxdeletetheme(FXTheme* theme) { delete theme; }
bool fxthemecolor(FXTheme* theme, uint32_t index, uint32_t& colour) {
  return theme->themeColor(colour, int32_t(index));
}

FXRootWindow* fxnewrootwindow(FXApp*, FXVisual*) { return nullptr; }
FXId* fxrootwindowid(FXRootWindow*) { return nullptr; }
FXWindow* fxrootaswindow(FXRootWindow*) { return nullptr; }
int32_t fxsendtoroot(FXRootWindow*, uint32_t, void*) { return 0; }
void fxforcerefresh(FXRootWindow*) {}
void fxresizeroot(FXRootWindow*, int32_t, int32_t) {}
bool fxwindowshown(const FXWindow*) { return false; }
FXWindow* fxwindowowner(const FXWindow*) { return nullptr; }
FXCursor* fxwindowcursor(const FXWindow*) { return nullptr; }
FXWindow* fxmodalwindow(const FXAppCore*) { return nullptr; }

// The event loop and the input dispatch: nothing runs, nothing is queued.
int32_t FXAppCore::run() { return 0; }
bool FXAppCore::runOneEvent() { return false; }
bool FXAppCore::peekEvent() { return false; }
bool FXAppCore::runWhileEvents(FXWindow*) { return true; }
uint32_t FXAppCore::runUntil(const volatile uint32_t& condition, bool) { return condition; }
int32_t FXAppCore::runModal() { return 0; }
int32_t FXAppCore::runModalFor(FXWindow*) { return 0; }
int32_t FXAppCore::runModalWhileShown(FXWindow*) { return 0; }
int32_t FXAppCore::runPopup(FXWindow*) { return 0; }
void FXAppCore::beginModal(FXWindow*) {}
int32_t FXAppCore::endModal(FXWindow*) { return 0; }
void FXAppCore::stopModalAll(int32_t) {}
int32_t FXAppCore::stopModal(FXWindow*, int32_t) { return 0; }
void FXAppCore::stopModalCode(int32_t) {}
bool FXAppCore::isModal(FXWindow*) const { return false; }
FXWindow* FXAppCore::getModalWindow() const { return nullptr; }
uint32_t FXAppCore::getModality() const { return 0; }
FXTimer* FXAppCore::addTimeout(uint32_t, FXObject*, uint32_t) { return nullptr; }
void FXAppCore::removeTimeout(FXTimer*) {}
FXChore* FXAppCore::addChore(FXObject*, uint32_t) { return nullptr; }
void FXAppCore::removeChore(FXChore*) {}
void FXAppCore::addSignal(int32_t, FXObject*, uint32_t, bool, uint32_t) {}
void FXAppCore::removeSignal(int32_t) {}
bool FXAppCore::handleTimeouts() { return false; }
bool FXAppCore::handleChores() { return false; }
bool FXAppCore::handleSignals() { return false; }
void FXAppCore::refresh(FXWindow* window) {
  updateWindow = window;
  refreshRequested = true;
}
bool FXAppCore::suspend() {
  if (suspended) return false;
  suspended = true;
  return true;
}
bool FXAppCore::resume() {
  if (!suspended) return false;
  suspended = false;
  return true;
}
void FXAppCore::dispatchEvent(GrInputEvent*) {}
void FXAppCore::windowDestroyed(FXWindow*) {}
bool FXAppCore::flushInputEvents() { return false; }
FXWindow* FXAppCore::findWindow(GrWindow*) const { return nullptr; }
FXWindow* FXAppCore::getWindowAt(int32_t, int32_t) const { return nullptr; }
uint32_t FXAppCore::registerDragType(const FXUnicodeString&) { return 0; }
FXEvent* FXAppCore::getCurrentEvent() const { return nullptr; }

// The accelerator tables: none exist, so no window can name one.
int32_t fxacceladd(FXAccelTable*, uint32_t, FXObject*, uint32_t, uint32_t) { return 0; }
void fxaccelremove(FXAccelTable*, uint32_t) {}
