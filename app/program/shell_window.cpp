#include "app/program/shell_window.h"

#include "app/program/shell_layout.h"
#include "app/program/startup_images.h"
#include "app/program/verb_handlers.h"
#include "appframe/velmora_app.h"
#include "core/message_catalogue.h"
#include "diskadmin/da_app.h"
#include "toolkit/draw/png_image.h"
#include "toolkit/windows/top_window.h"
#include "widgets/dialogs/message_box.h"

namespace {

const FXMapEntry sbShellWindowMap[] = {
    fxmapentry<&FXVSBShellWindow::onChoreRefresh>(MsgChore, FXVSBShellWindow::ChoreRefresh),
    fxmapentry<&FXVSBShellWindow::onCmdOpenPending>(MsgCommand, FXVSBShellWindow::IdOpenPending),
    fxmaprange<&FXVSBShellWindow::onCmdWrappedVerb>(MsgCommand, FXVShellWindow::IdFirstVerb,
                                                    FXVShellWindow::IdLastVerb),
};

// The product name, then the edition words, each after the separator text.
constexpr int kProductName = 1910;
constexpr int kTitleSeparator = 2496;
constexpr int kEditionRescue = 722;
constexpr int kEditionEnterprise = 718;
constexpr int kTitleParts[] = {kProductName, kTitleSeparator, kEditionRescue, kTitleSeparator,
                               kEditionEnterprise};

// The about box: the edition bits 0x200 and 0x400, the version line and the registered mark.
constexpr int32_t kAboutFlags = 0x603;
constexpr int32_t kVersionMajor = 8;
constexpr int32_t kVersionMinor = 0;
constexpr int32_t kBuildNumber = 791;
constexpr uint32_t kAboutIconTransparent = 0xff000000;
constexpr uint32_t kAboutIconOptions = 0x18;

// The progress record a verb posts when it ends: the bar and the busy window let go.
constexpr uint32_t kVerbEndRecord = 0x2080;

// The sections of "imager.xml", in the order they are built.
constexpr char kLayoutResource[] = "imager.xml";
constexpr const char* kGroups[] = {"my_pc", "clone", "user_tasks"};

// The verbs that open a wizard of their own, registered in this order.
constexpr const char* kWizardVerbs[] = {"check_image", "manage_hidden", "activate_F11"};

// True while an about box is up.
bool aboutShown = false;

FXVDaApp* diskApplication(FXApp* application) { return dynamic_cast<FXVDaApp*>(application); }

}  // namespace

FX_REGISTER_CLASS(FXVSBShellWindow, FXVXMLShellWindow, sbShellWindowMap);

FXUnicodeString mainWindowTitle() {
  FXUnicodeString title;
  for (int slot : kTitleParts) title.append(FXUnicodeString::fromUtf16(CatalogText(slot)));
  return title;
}

FXVSBShellWindow::FXVSBShellWindow(FXVelmoraApp* application)
    : FXVXMLShellWindow(application, mainWindowTitle(), WindowOptions, 0, 0, DefaultWidth,
                        DefaultHeight, 0, 0, 0, 0, 0, 0) {
  addLayout("", new FXVSBShellLayout(this, application, FXVSBShellLayout::Style));
  addVerb("start", new FXVSBWizardVerbhandler(this));
  for (const char* verb : kWizardVerbs)
    if (FXVSBHandlerMaker make = findWizardVerb(verb)) addVerb(verb, make(this));
  addVerb("settings", new FXVSBSettingsVerbHandler(this));
}

void FXVSBShellWindow::populate() {
  XMLDocumentHolder document(readXmlResource(kLayoutResource));
  if (document == nullptr) return;
  buildDefaultMenuFromXml(document.get(), "menu_default");
  buildMenuFromXml(document.get(), "main_menu");
  buildToolbarsFromXml(document.get(), "main_toolbar");
  buildTaskbarFromXml(document.get(), "main_taskbar");
  for (const char* group : kGroups) buildGroupsFromXml(document.get(), nullptr, group);
}

void FXVSBShellWindow::run() {
  create();
  showPlaced(FXTopWindow::PlaceScreenCentre);
  if (FXVDaApp* application = diskApplication(getApp())) application->syncDiskEngine();
  getApp()->runModalFor(this);
}

void FXVSBShellWindow::showAbout() {
  if (aboutShown) return;
  aboutShown = true;
  FXPNGIcon* icon = nullptr;
  if (fxAboutIcon.present())
    icon = new FXPNGIcon(getApp(), fxAboutIcon.bytes.get(), fxAboutIcon.length,
                         kAboutIconTransparent, kAboutIconOptions);
  composeMessageBox(this, CatalogText(kProductName), kAboutFlags, kVersionMajor, kVersionMinor,
                    kBuildNumber, icon, FXUnicodeString());
  aboutShown = false;
  delete icon;
}

int32_t FXVSBShellWindow::onChoreRefresh(FXObject*, uint32_t, void*) {
  updateFromTarget(0xffffffffu);
  return 1;
}

int32_t FXVSBShellWindow::onCmdOpenPending(FXObject*, uint32_t, void*) {
  getApp()->handle(this, fxsel(MsgCommand, FXVDaApp::IdShowPending), reinterpret_cast<void*>(1));
  return 1;
}

int32_t FXVSBShellWindow::onCmdWrappedVerb(FXObject* sender, uint32_t selector, void* data) {
  FXVDaApp* application = diskApplication(getApp());
  if (application != nullptr) application->releaseDiskEngine();
  const int32_t result = FXVShellWindow::onCmdVerb(sender, selector, data);
  if (application != nullptr) {
    FXVProgressRecord record;
    record.flags = kVerbEndRecord;
    application->postProgress(record);
    // A disk change held back while the verb ran arrives now, after its dialog closed.
    application->syncDiskEngine();
  }
  return result;
}
