// The XP look of the controls: until it is drawn from skins, the controls draw themselves.

#include "toolkit/draw/theme_xp.h"

bool FXThemeXP::paintHeader(FXPaintDevice* dc, FXHeader* header) {
  return FXTheme::paintHeader(dc, header);
}
bool FXThemeXP::markBoxSize(int32_t& size, int32_t flag) { return FXTheme::markBoxSize(size, flag); }
bool FXThemeXP::paintMark(FXPaintDevice* dc, FXWindow* button, int32_t check, int32_t state) {
  return FXTheme::paintMark(dc, button, check, state);
}
bool FXThemeXP::paintProgressBar(FXPaintDevice* dc, FXProgressBar* bar) {
  return FXTheme::paintProgressBar(dc, bar);
}
bool FXThemeXP::updateProgress(FXProgressBar* bar, uint32_t newValue, uint32_t oldValue) {
  return FXTheme::updateProgress(bar, newValue, oldValue);
}
bool FXThemeXP::paintTextFieldFrame(FXPaintDevice* dc, const FXRectangle& area) {
  return FXTheme::paintTextFieldFrame(dc, area);
}
bool FXThemeXP::paintComboFrame(FXPaintDevice* dc, FXWindow* window) {
  return FXTheme::paintComboFrame(dc, window);
}
bool FXThemeXP::paintSlider(FXPaintDevice* dc, const FXRectangle& dirty, FXSlider* slider) {
  return FXTheme::paintSlider(dc, dirty, slider);
}
