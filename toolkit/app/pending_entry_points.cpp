// Stand-ins for the classes the application core reaches before they are built: no event loop.
// Each class replaces its stand-ins here when it arrives; the cursors, themes, PNG pictures and
// the root window already have.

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

// The input dispatch: nothing is understood.
bool FXAppCore::dispatchEvent(GrInputEvent*) { return false; }
// The references the windows know of; the loop's timers and chores come with the loop.
void FXAppCore::windowDestroyed(FXWindow* window) {
  for (FXWindow** reference : {&focusWindow, &mouseGrabWindow, &keyboardGrabWindow, &keyWindow,
                               &pointerWindow, &dropTarget, &selectionOwner, &clipboardOwner,
                               &dragSource, &activeWindow})
    if (*reference == window) *reference = nullptr;
  if (cursorWindow == window) cursorWindow = fxwindowparent(window);
  if (updateWindow == window) updateWindow = fxwindowparent(window);
}
bool FXAppCore::flushInputEvents() { return false; }
FXWindow* FXAppCore::findWindow(GrWindow*) const { return nullptr; }
FXWindow* FXAppCore::getWindowAt(int32_t, int32_t) const { return nullptr; }
uint32_t FXAppCore::registerDragType(const FXUnicodeString&) { return 0; }
