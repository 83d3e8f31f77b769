#include "toolkit/windows/main_window.h"

#include "toolkit/app/app.h"
#include "toolkit/app/app_core.h"

namespace {

const FXMapEntry mainWindowMap[] = {
    fxmapentry<&FXMainWindow::onClose>(MsgClose, 0),
};

}  // namespace

FX_REGISTER_CLASS(FXMainWindow, FXTopWindow, mainWindowMap);

FXMainWindow::FXMainWindow() = default;

FXMainWindow::FXMainWindow(FXApp* application, const FXUnicodeString& title, FXIcon* icon,
                           FXIcon* miniIcon, uint32_t options, int32_t x, int32_t y, int32_t width,
                           int32_t height, int32_t padLeft, int32_t padRight, int32_t padTop,
                           int32_t padBottom, int32_t hSpacing, int32_t vSpacing)
    : FXTopWindow(application, title, icon, miniIcon, options, x, y, width, height, padLeft,
                  padRight, padTop, padBottom, hSpacing, vSpacing) {
  getApp()->getCore()->mainWindow = this;
}

FXMainWindow::~FXMainWindow() {
  if (FXApp* application = getApp()) application->getCore()->mainWindow = nullptr;
}

int32_t FXMainWindow::onClose(FXObject*, uint32_t, void*) {
  if (notifyTarget(MsgClose, nullptr) == 0)
    getApp()->handle(this, fxsel(MsgCommand, FXApp::IdQuit), nullptr);
  return 1;
}
