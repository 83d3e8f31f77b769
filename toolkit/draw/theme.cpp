#include "toolkit/draw/theme.h"

namespace {

FXPaintChoice paintChoice = FXPaintChoice::Paint;

}  // namespace

FXPaintChoice fxpaintchoice() { return paintChoice; }
void fxsetpaintchoice(FXPaintChoice choice) { paintChoice = choice; }

bool FXTheme::themeColor(uint32_t&, int32_t) { return false; }
bool FXTheme::paintHeader(FXPaintDevice*, FXHeader*) { return false; }
bool FXTheme::mdiTitleHeight(FXMDIChild*, int32_t&) { return false; }
bool FXTheme::mdiBorderWidth(FXMDIChild*, int32_t&) { return false; }
bool FXTheme::mdiShape(FXMDIChild*, FXRegion&) { return false; }
bool FXTheme::paintMDIChild(FXPaintDevice*, FXMDIChild*) { return false; }
bool FXTheme::layoutMDIChild(FXMDIChild*) { return false; }
bool FXTheme::mdiButtonWidth(FXButton*, int32_t&) { return false; }
bool FXTheme::mdiButtonHeight(FXButton*, int32_t&) { return false; }
bool FXTheme::paintMDIButton(FXPaintDevice*, FXButton*, int32_t) { return false; }
bool FXTheme::paintMDIWindowButton(FXPaintDevice*, FXMDIWindowButton*) { return false; }
bool FXTheme::markBoxSize(int32_t&, int32_t) { return false; }
bool FXTheme::paintMark(FXPaintDevice*, FXWindow*, int32_t, int32_t) { return false; }

bool FXTheme::scrollbarWidth(int32_t& width) {
  width = 15;
  return true;
}

bool FXTheme::paintScrollbar(FXPaintDevice*, FXScrollbar*) { return false; }
bool FXTheme::paintRootBackground(FXPaintDevice*, FXRootMDIClient*) { return false; }
bool FXTheme::paintDragCorner(FXPaintDevice*, FXDragCorner*) { return false; }
bool FXTheme::paintProgressBar(FXPaintDevice*, FXProgressBar*) { return false; }
bool FXTheme::updateProgress(FXProgressBar*, uint32_t, uint32_t) { return false; }
bool FXTheme::paintTextFieldFrame(FXPaintDevice*, const FXRectangle&) { return false; }
bool FXTheme::paintMenuButton(FXPaintDevice*, FXMenuButton*) { return false; }
bool FXTheme::paintComboFrame(FXPaintDevice*, FXWindow*) { return false; }
bool FXTheme::paintSlider(FXPaintDevice*, const FXRectangle&, FXSlider*) { return false; }
bool FXTheme::paintEtchedFrame(FXPaintDevice*, int32_t, int32_t, int32_t, int32_t) { return false; }
bool FXTheme::repaintOnFocus(void*) { return false; }
bool FXTheme::paintMenuTitle(FXPaintDevice*, FXMenuTitle*) { return false; }
