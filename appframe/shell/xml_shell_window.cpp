#include "appframe/shell/xml_shell_window.h"

#include "appframe/browser/browser.h"
#include "appframe/shell/shell_category_view.h"

FX_REGISTER_CLASS(FXVXMLShellWindow, FXVShellWindow, nullptr);

FXVXMLShellWindow::FXVXMLShellWindow(FXVelmoraApp* application, const FXUnicodeString& title,
                                     uint32_t options, int32_t x, int32_t y, int32_t width,
                                     int32_t height, int32_t padLeft, int32_t padRight,
                                     int32_t padTop, int32_t padBottom, int32_t hSpacing,
                                     int32_t vSpacing)
    : FXVShellWindow(application, title, nullptr, nullptr, options, x, y, width, height, padLeft,
                     padRight, padTop, padBottom, hSpacing, vSpacing) {}

void FXVXMLShellWindow::updateFromTarget(uint32_t mask) {
  if (mask & 0x20000) {
    if (getDelegateBrowser() != nullptr) refreshBrowserItems();
    if (FXVIconList* view = getCategoryView()) view->update(0x11);
  }
  FXVShellWindow::updateFromTarget(mask);
}

XMLDocument* FXVXMLShellWindow::getLayoutDocument() { return nullptr; }
