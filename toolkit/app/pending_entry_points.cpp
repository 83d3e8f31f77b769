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

// The window tree as the loop sees it: no shells, nothing to update.
FXObject* fxwindowobject(FXWindow*) { return nullptr; }
FXWindow* fxwindowshell(const FXWindow*) { return nullptr; }
bool fxwindowisbelow(const FXWindow*, const FXWindow*) { return false; }
bool fxwindowallowsinputwhenmodal(const FXWindow*) { return false; }
void fxraiseandfocusshell(FXWindow*) {}
void fxupdateonewindow(FXAppCore* core) { core->updateWindow = nullptr; }

// The input dispatch: nothing is understood.
bool FXAppCore::dispatchEvent(GrInputEvent*) { return false; }
void FXAppCore::windowDestroyed(FXWindow*) {}
bool FXAppCore::flushInputEvents() { return false; }
FXWindow* FXAppCore::findWindow(GrWindow*) const { return nullptr; }
FXWindow* FXAppCore::getWindowAt(int32_t, int32_t) const { return nullptr; }
uint32_t FXAppCore::registerDragType(const FXUnicodeString&) { return 0; }

// The accelerator tables: none exist, so no window can name one.
int32_t fxacceladd(FXAccelTable*, uint32_t, FXObject*, uint32_t, uint32_t) { return 0; }
void fxaccelremove(FXAccelTable*, uint32_t) {}
