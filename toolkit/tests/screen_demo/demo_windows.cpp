#include "toolkit/tests/screen_demo/demo_windows.h"

#include <utility>

#include "toolkit/app/app.h"
#include "toolkit/controls/button.h"
#include "toolkit/controls/check_button.h"
#include "toolkit/controls/label.h"
#include "toolkit/layout/group_box.h"
#include "toolkit/layout/packer.h"
#include "toolkit/layout/statusbar.h"
#include "toolkit/layout/statusline.h"
#include "toolkit/mdi/mdi_child.h"
#include "toolkit/menus/menu_command.h"
#include "toolkit/menus/menu_pane.h"
#include "toolkit/menus/menu_title.h"
#include "toolkit/menus/menubar.h"

namespace {

constexpr uint32_t kMainDecorations = MdiTitle | MdiMinimizeButton | MdiMaximizeButton |
                                      MdiCloseButton | MdiBorder | MdiResizable | MdiMenuButton;
constexpr uint32_t kDialogDecorations = MdiTitle | MdiCloseButton | MdiBorder;
constexpr uint32_t kButtonLook = FrameDoubleOutset;

FXUnicodeString text(const char16_t* units) { return FXUnicodeString::fromUtf16(units); }

// The main window, which says its content size whenever a layout finds it changed.
class DemoMainWindow : public FXMainWindow {
 public:
  DemoMainWindow(FXApp* application, const ScreenDemo::Reports& reports)
      : FXMainWindow(application, text(u"Velmora Rescue"), nullptr, nullptr, kMainDecorations, 0, 0,
                     400, 260, 0, 0, 0, 0, 0, 0),
        reports(reports) {}

  void layout() override {
    FXMainWindow::layout();
    if (!reports.resized || (getWidth() == saidWidth && getHeight() == saidHeight)) return;
    saidWidth = getWidth();
    saidHeight = getHeight();
    reports.resized(saidWidth, saidHeight);
  }

 private:
  const ScreenDemo::Reports& reports;
  int32_t saidWidth = -1;
  int32_t saidHeight = -1;
};

// The dialog, which says where it stands each time it shows.
class DemoDialog : public FXDialogBox {
 public:
  DemoDialog(FXWindow* owner, ScreenDemo& demo, const ScreenDemo::Reports& reports)
      : FXDialogBox(owner, text(u"Dialog"), kDialogDecorations, 0, 0, 0, 0, 12, 12, 12, 12, 8, 12),
        demo(demo),
        reports(reports) {}

  void showPlaced(int32_t placement) override {
    FXDialogBox::showPlaced(placement);
    if (!reports.shown) return;
    const FXWindow* ok = demo.getOkButton();
    int16_t okX = int16_t(ok->getWidth() / 2);
    int16_t okY = int16_t(ok->getHeight() / 2);
    ok->translateToScreen(okX, okY);
    reports.shown(
        FXRectangle{int16_t(getX()), int16_t(getY()), int16_t(getWidth()), int16_t(getHeight())},
        okX, okY);
  }

 private:
  ScreenDemo& demo;
  const ScreenDemo::Reports& reports;
};

const FXMapEntry screenDemoMap[] = {
    fxmapentry<&ScreenDemo::onCmdDialog>(MsgCommand, ScreenDemo::IdDialog),
};

}  // namespace

FX_REGISTER_CLASS(ScreenDemo, FXObject, screenDemoMap);

ScreenDemo::ScreenDemo(FXApp& application, Reports demoReports) : reports(std::move(demoReports)) {
  mainWindow = new DemoMainWindow(&application, reports);
  makeMenu();
  makeStatusbar();
  makeWidgets();
  makeDialog();
}

// The frames live in the root window's client: each window is destroyed, which deletes its
// frame, before it is deleted.
ScreenDemo::~ScreenDemo() {
  dialog->destroy();
  delete dialog;
  mainWindow->destroy();
  delete mainWindow;
}

void ScreenDemo::makeMenu() {
  auto* bar = new FXMenubar(mainWindow, LayoutStretchX, 0, 0, 0, 0, 3, 3, 2, 2, 0, 0);
  filePane = new FXMenuPane(mainWindow, 0);
  new FXMenuCommand(filePane, text(u"&Dialog..."), nullptr, this, IdDialog);
  new FXMenuCommand(filePane, text(u"&Quit"), nullptr, mainWindow->getApp(), FXApp::IdQuit);
  new FXMenuTitle(bar, text(u"&File"), nullptr, filePane, MenuOwnsPane);
}

// Made before the body, so that the bar takes the window's foot.
void ScreenDemo::makeStatusbar() {
  statusbar = new FXStatusbar(mainWindow, LayoutFarSide | LayoutStretchX | StatusbarWithCorner, 0,
                              0, 0, 0, 0, 0, 0, 0, 4, 0);
  statusbar->getStatusLine()->setNormalText(text(u"Ready."));
}

void ScreenDemo::makeWidgets() {
  auto* body = new FXVerticalFrame(mainWindow, LayoutStretchX | LayoutStretchY | FrameInset, 0, 0,
                                   0, 0, 10, 10, 10, 10, 8, 8);
  auto* drive = new FXGroupBox(body, text(u"Drive"), LayoutStretchX | FrameEtched, 0, 0, 0, 0, 8, 8,
                               4, 8, 4, 4);
  new FXCheckButton(drive, text(u"&Read only"), nullptr, 0, IconBeforeText, 0, 0, 0, 0, 2, 2, 1, 1);
  new FXCheckButton(drive, text(u"&Verify copies"), nullptr, 0, IconBeforeText, 0, 0, 0, 0, 2, 2, 1,
                    1);
  new FXLabel(body, text(u"No drive chosen."), nullptr, LayoutStretchX | FrameInset | JustifyLeft,
              0, 0, 0, 0, 4, 4, 2, 2);
  auto* buttons =
      new FXHorizontalFrame(body, LayoutStretchX | LayoutFarSide, 0, 0, 0, 0, 0, 0, 0, 0, 8, 0);
  new FXButton(buttons, text(u"&Scan"), nullptr, nullptr, 0, kButtonLook, 0, 0, 0, 0, 10, 10, 3, 3);
  helpButton = new FXButton(buttons, text(u"&Open\tOpen\tOpens an image archive."), nullptr, nullptr,
                            0, kButtonLook, 0, 0, 0, 0, 10, 10, 3, 3);
}

void ScreenDemo::makeDialog() {
  dialog = new DemoDialog(mainWindow, *this, reports);
  new FXLabel(dialog, text(u"Keep the changes?"), nullptr, 0, 0, 0, 0, 0, 2, 2, 2, 2);
  auto* buttons = new FXHorizontalFrame(dialog, LayoutStretchX | PackUniformWidth, 0, 0, 0, 0, 0, 0,
                                        0, 0, 8, 0);
  okButton = new FXButton(buttons, text(u"&OK"), nullptr, dialog, FXDialogBox::IdAccept,
                          kButtonLook | ButtonDefault | ButtonInitial, 0, 0, 0, 0, 12, 12, 3, 3);
  new FXButton(buttons, text(u"&Cancel"), nullptr, dialog, FXDialogBox::IdCancel, kButtonLook, 0, 0,
               0, 0, 12, 12, 3, 3);
}

void ScreenDemo::show() {
  mainWindow->create();
  mainWindow->showPlaced(FXTopWindow::PlaceScreenCentre);
}

int32_t ScreenDemo::onCmdDialog(FXObject*, uint32_t, void*) {
  const int32_t code = dialog->execute(FXTopWindow::PlaceOverOwner);
  if (reports.finished) reports.finished(code);
  return 1;
}
