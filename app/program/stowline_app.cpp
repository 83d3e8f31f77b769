#include "app/program/stowline_app.h"

#include "app/program/shell_window.h"
#include "app/program/startup_clock.h"
#include "core/message_catalogue.h"
#include "fsproc/generic/processor_groups.h"
#include "toolkit/menus/tooltip.h"
#include "toolkit/windows/top_window.h"

namespace {

constexpr int kApplicationName = 1911;
constexpr int kVendorName = 228;
constexpr char16_t kSettingsKey[] = u"SEALBROOK";

// Banner gradient start and end, banner title and banner text.
constexpr struct {
  int32_t id;
  uint32_t colour;
} kThemeColours[] = {
    {FXVelmoraApp::ColorBannerGradient1, 0xffcc6633},
    {FXVelmoraApp::ColorBannerGradient2, 0xffa05028},
    {FXVelmoraApp::ColorBannerTitle, 0xfffffafa},
    {FXVelmoraApp::ColorBannerText, 0xfffff0f0},
};

const FXMapEntry stowlineAppMap[] = {
    fxmapentry<&StowlineApp::onOpenPendingDialog>(MsgCommand, FXVDaApp::IdShowPending),
    fxmapentry<&StowlineApp::onOpenPendingDialog>(MsgChore, FXVDaApp::IdShowPending),
};

FXUnicodeString text(int slot) { return FXUnicodeString::fromUtf16(CatalogText(slot)); }

}  // namespace

FX_REGISTER_ABSTRACT_CLASS(StowlineApp, FXVBackupApp, stowlineAppMap);

StowlineApp::StowlineApp()
    : FXVBackupApp(text(kApplicationName), text(kVendorName),
                   FXUnicodeString::fromUtf16(kSettingsKey)) {
  RegisterFSProcessors();
  RegisterNoResizeFSProcessors();
  tooltip = new FXTooltip(this, 0, 0, 0, 0, 0);
  for (const auto& [id, colour] : kThemeColours) setColor(id, colour);
}

StowlineApp::~StowlineApp() { delete mainWindow; }

void StowlineApp::init(int32_t& argc, char** argv) {
  FXVBackupApp::init(argc, argv);
  startStartupThread();
}

void StowlineApp::create() {
  if (!isInitialized()) return;
  FXVBackupApp::create();
}

int32_t StowlineApp::run() {
  if (!isInitialized()) return 0;
  beginWaitCursor(1);
  const int32_t token = beginBusy();
  mainWindow = new FXVSBShellWindow(this);
  enableProgressDialog();
  mainWindow->create();
  mainWindow->showPlaced(FXTopWindow::PlaceScreenCentre);
  endBusy(token);
  endWaitCursor(false);
  paintPending = true;
  mainWindow->run();
  mainWindow->destroy();
  return 0;
}

void StowlineApp::exit(int32_t code) {
  if (mainWindow != nullptr) mainWindow->destroy();
  FXVBackupApp::exit(code);
}

bool StowlineApp::beforeWait() {
  // The loop ran out of work after the window was shown: every expose of it is painted.
  if (paintPending && mainWindow != nullptr && mainWindow->isShown()) {
    paintPending = false;
    reportStartupMark();
  }
  return FXVBackupApp::beforeWait();
}

int32_t StowlineApp::onOpenPendingDialog(FXObject*, uint32_t, void*) {
  showPendingDialog();
  return 1;
}
