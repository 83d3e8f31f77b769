// The XP look of the windows: MDI frames and buttons, scroll bars, root background, drag corner,
// menu titles and menu buttons.

#include "toolkit/draw/theme_xp.h"

bool FXThemeXP::mdiTitleHeight(FXMDIChild* child, int32_t& height) {
  return FXTheme::mdiTitleHeight(child, height);
}
bool FXThemeXP::mdiBorderWidth(FXMDIChild* child, int32_t& width) {
  return FXTheme::mdiBorderWidth(child, width);
}
bool FXThemeXP::mdiShape(FXMDIChild* child, FXRegion& shape) {
  return FXTheme::mdiShape(child, shape);
}
bool FXThemeXP::paintMDIChild(FXPaintDevice* dc, FXMDIChild* child) {
  return FXTheme::paintMDIChild(dc, child);
}
bool FXThemeXP::layoutMDIChild(FXMDIChild* child) { return FXTheme::layoutMDIChild(child); }
bool FXThemeXP::mdiButtonWidth(FXButton* button, int32_t& width) {
  return FXTheme::mdiButtonWidth(button, width);
}
bool FXThemeXP::mdiButtonHeight(FXButton* button, int32_t& height) {
  return FXTheme::mdiButtonHeight(button, height);
}
bool FXThemeXP::paintMDIButton(FXPaintDevice* dc, FXButton* button, int32_t kind) {
  return FXTheme::paintMDIButton(dc, button, kind);
}
bool FXThemeXP::paintMDIWindowButton(FXPaintDevice* dc, FXMDIWindowButton* button) {
  return FXTheme::paintMDIWindowButton(dc, button);
}
bool FXThemeXP::paintScrollbar(FXPaintDevice* dc, FXScrollbar* bar) {
  return FXTheme::paintScrollbar(dc, bar);
}
bool FXThemeXP::paintRootBackground(FXPaintDevice* dc, FXRootMDIClient* client) {
  return FXTheme::paintRootBackground(dc, client);
}
bool FXThemeXP::paintDragCorner(FXPaintDevice* dc, FXDragCorner* corner) {
  return FXTheme::paintDragCorner(dc, corner);
}
bool FXThemeXP::paintMenuButton(FXPaintDevice* dc, FXMenuButton* button) {
  return FXTheme::paintMenuButton(dc, button);
}
bool FXThemeXP::paintMenuTitle(FXPaintDevice* dc, FXMenuTitle* title) {
  return FXTheme::paintMenuTitle(dc, title);
}
