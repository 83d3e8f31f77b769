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
