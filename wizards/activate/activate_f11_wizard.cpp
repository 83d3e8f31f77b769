#include "wizards/activate/activate_f11_wizard.h"

#include "appframe/velmora_app.h"
#include "appframe/wizard/wizard_item_info.h"
#include "appframe/wizard/wizard_item_kinds.h"
#include "appframe/wizard/wizard_subitem_texts.h"
#include "disk/da_ids.h"
#include "diskadmin/backup_app.h"
#include "diskadmin/da_texts.h"
#include "diskadmin/wizard/da_schedule.h"
#include "operations/engine_seam.h"
#include "toolkit/app/app.h"
#include "toolkit/windows/root_window.h"
#include "wizards/archive/subwizard_dialog.h"
#include "wizards/art/wizard_art.h"
#include "wizards/framework/engine_beside_gui.h"
#include "wizards/framework/wizard_box.h"
#include "wizards/loader/recovery_loader.h"
#include "wizards/manage/manage_hidden_wizard.h"
#include "wizards/safehold/journal_probe.h"
#include "wizards/safehold/safehold_checks.h"

FX_REGISTER_ABSTRACT_CLASS(FXVActivateF11Wizard, FXVWizardDialog, nullptr);

// File-local names under a namespace of their own: the folder's unity batches join the files.
namespace activate_f11 {
namespace {

enum : int {
  kLoaderFilesMissing = 1453,
  kNoDisks = 1455,
  kNoUsableDisk = 1456,
  kNoBiosNumber = 1476,
  kBootManagerQuestion = 2539,
  kTitle = 2571,
  kIntroduction = 2572,
  kIntroductionLine = 2550,
  kSummaryCaption = 1289,
  kSummaryNotice = 1280,
};

constexpr uint32_t kErrorBox = 1;
constexpr uint32_t kQuestionBox = 3;
constexpr uint32_t kYes = 4;
// The engine and the local computer.
constexpr uint32_t kOpenComputerFlags = 3;
constexpr uint32_t kIntroductionFlags = 0x20001;
constexpr uint32_t kSummaryFlags = 0x11;
constexpr uint32_t kIntroductionOptions = 0x100C00;
constexpr uint32_t kLineOptions = 0x100400;
constexpr uint32_t kLineLayout = 0x400;
constexpr uint32_t kScheduleOptions = 0x3C00;
constexpr uint8_t kScheduleOfJournal = 0;

FXApp* applicationOf(FXWindow* owner) {
  if (owner != nullptr) return owner->getApp();
  return FXVelmoraApp::current();
}

uint32_t frameStyle(FXWindow* owner) {
  FXApp* application = applicationOf(owner);
  return application != nullptr && application->hasHelp() ? FXVSubwizardDialog::StyleWithHelp
                                                           : FXVSubwizardDialog::StyleWithoutHelp;
}

FXIcon* picture(FXWindow* owner, const char* name) {
  FXApp* application = applicationOf(owner);
  return application != nullptr ? loadWizardPicture(application, name) : nullptr;
}

// Wait cursor and busy state for the time of a page decision.
class ActivationBusy {
 public:
  explicit ActivationBusy(FXApp* application)
      : application(application), velmora(dynamic_cast<FXVelmoraApp*>(application)) {
    application->beginWaitCursor();
    if (velmora != nullptr) token = velmora->beginBusy();
  }
  ~ActivationBusy() {
    if (velmora != nullptr) velmora->endBusy(token);
    application->endWaitCursor();
  }
  ActivationBusy(const ActivationBusy&) = delete;
  ActivationBusy& operator=(const ActivationBusy&) = delete;

 private:
  FXApp* application;
  FXVelmoraApp* velmora;
  int32_t token = 0;
};

}  // namespace
}  // namespace activate_f11

FXVActivateF11Wizard::FXVActivateF11Wizard(FXWindow* owner)
    : FXVWizardDialog(owner, diskadmin::catalogue(activate_f11::kTitle),
                      activate_f11::picture(owner, "banner_activate.png"),
                      activate_f11::picture(owner, "image_activate.png"),
                      activate_f11::picture(owner, "banner_url.png"), FXUnicodeString(),
                      FXUnicodeString(), activate_f11::frameStyle(owner), 10, 10, 500, 400, 4, 4) {
  setSettingsName(SettingsName);
  setHelpTopic(HelpTopic);
  probes.canInstall = &wizards::canInstallRecoveryLoader;
  probes.findSafehold = &wizards::findSafeholdPartition;
  probes.findLabelled = &wizards::findSafeholdByLabel;
  probes.bootManagerOwnsHook = &wizards::isRecoveryLoaderInstalled;
  manageWizard = std::make_unique<FXVManageHiddenWizard>(this, ManageFlags);
  addPages();
}

FXVActivateF11Wizard::~FXVActivateF11Wizard() = default;

void FXVActivateF11Wizard::addPages() {
  using namespace activate_f11;
  FXVWizardItemInfo page;
  if (!isNestedWizard()) {
    auto* column = new FXVWizardVerticalItem(nullptr, nullptr, FXUnicodeString());
    column->appendChild(
        new FXVWizardTextView(diskadmin::catalogue(kIntroduction), kIntroductionOptions));
    auto* line = new FXVWizardHorizontalItem(column, nullptr, FXUnicodeString());
    line->setLayoutFlags(kLineLayout);
    line->appendChild(new FXVWizardTextView(diskadmin::catalogue(kIntroductionLine), kLineOptions));
    page.id = PageIntroduction;
    page.flags = kIntroductionFlags;
    page.items = column;
    appendPage(page);
  }

  page.id = PageManage;
  page.kind = FXVWizardItemInfo::KindNested;
  page.items = nullptr;
  page.nestedWizard = manageWizard.get();
  appendPage(page);

  auto* summary = new FXVWizardVerticalItem(nullptr, nullptr, diskadmin::catalogue(kSummaryCaption));
  summary->appendChild(new FXVWizardDASchedule(kScheduleOptions, kScheduleOfJournal));
  summary->appendChild(new FXVWizardTextView(diskadmin::catalogue(kSummaryNotice), kLineOptions));
  page.id = PageSummary;
  page.kind = FXVWizardItemInfo::KindChoose;
  page.nestedWizard = nullptr;
  page.flags = kSummaryFlags;
  page.helpTopic = SummaryHelpTopic;
  page.items = summary;
  appendPage(page);
}

int32_t FXVActivateF11Wizard::canGoForward(int32_t nextId) {
  activate_f11::ActivationBusy busy(getApp());
  if (currentPageId != PageIntroduction || nextId == PageSummary) {
    // Unlike the plain answer 1, a refused queueing keeps the page: the summary would list
    // nothing, and Finish would report a commit of nothing as done.
    if (nextId == PageSummary) return queueActivation() ? 1 : 0;
    return 1;
  }
  return leaveIntroduction();
}

int32_t FXVActivateF11Wizard::leaveIntroduction() {
  mode = ActivateSafehold;
  // The opening waits for its worker with the GUI held, dispatching meanwhile.
  if (auto* application = dynamic_cast<FXVDaApp*>(getApp())) {
    if (!application->openComputerWithProgress(activate_f11::kOpenComputerFlags)) return 0;
  }
  engineStarted = true;
  return wizards::withEngineBesideGui([this] { return chooseRoad(); });
}

int32_t FXVActivateF11Wizard::chooseRoad() {
  if (!probes.canInstall()) {
    tellUser(activate_f11::kErrorBox, activate_f11::kLoaderFilesMissing);
    return 0;
  }
  if (const uint32_t safehold = probes.findSafehold(); safehold != 0)
    return activateExisting(safehold);
  if (const uint32_t labelled = probes.findLabelled(); labelled != 0) {
    // Activated without a BIOS number the loader could never start: the same test as mode 1.
    if (!wizards::partitionDiskHasBiosNumber(labelled)) {
      tellUser(activate_f11::kErrorBox, activate_f11::kNoBiosNumber);
      return 0;
    }
    mode = ActivateLabelled;
    return -PageSummary;
  }
  return chooseCreation();
}

int32_t FXVActivateF11Wizard::activateExisting(uint32_t safehold) {
  if (!wizards::partitionDiskHasBiosNumber(safehold)) {
    tellUser(activate_f11::kErrorBox, activate_f11::kNoBiosNumber);
    return 0;
  }
  if (!probes.bootManagerOwnsHook()) return -PageSummary;
  const uint32_t answer =
      tellUser(activate_f11::kQuestionBox, activate_f11::kBootManagerQuestion);
  return answer == activate_f11::kYes ? -PageSummary : 0;
}

int32_t FXVActivateF11Wizard::chooseCreation() {
  if (!wizards::hasAnyDisk()) {
    tellUser(activate_f11::kErrorBox, activate_f11::kNoDisks);
    return 0;
  }
  if (!wizards::hasUsableDisk()) {
    tellUser(activate_f11::kErrorBox, activate_f11::kNoUsableDisk);
    return 0;
  }
  mode = CreateSafehold;
  return 1;
}

bool FXVActivateF11Wizard::canGoBack(int32_t) {
  if (currentPageId != PageSummary) return true;
  wizards::withEngineBesideGui([this] {
    undoActivation();
    return true;
  });
  return true;
}

bool FXVActivateF11Wizard::queueActivation() {
  // The management wizard's steps wait for their workers with the GUI held.
  if (mode == CreateSafehold) return manageWizard->queueOperations();
  wizards::withEngineBesideGui([this] {
    wizards::queueActivateOp(dynamic_cast<FXVDaApp*>(getApp()), false,
                             mode == ActivateLabelled, probes.installer);
    return true;
  });
  activationQueued = true;
  return true;
}

void FXVActivateF11Wizard::undoActivation() {
  if (mode == CreateSafehold) {
    manageWizard->undoOperations();
    return;
  }
  // Without a queued activation the walk back to its mark would take earlier steps.
  if (!activationQueued) return;
  wizards::undoToMark();
  activationQueued = false;
}

void FXVActivateF11Wizard::onFinish() {
  hide();
  if (mode == CreateSafehold) {
    manageWizard->onFinish();
    return;
  }
  auto* application = dynamic_cast<FXVBackupApp*>(getApp());
  if (application == nullptr) return;
  const int32_t result = application->commitBackup(nullptr);
  activationQueued = false;
  // The commit road only stores its error: it is shown here, as the check-image wizard does.
  if (result == DaCommitDone || result == DaCommitCancelled) return;
  showWizardError(boxParent(), application->errorText(result, nullptr));
}

void FXVActivateF11Wizard::destroy() {
  if (engineStarted) {
    wizards::withEngineBesideGui([] {
      DaProcessor::Engine().Command(da_cmd::kKeepLocks, 0);
      wizards::journal().undoToStart();
      return true;
    });
  }
  FXVWizardDialog::destroy();
}

uint32_t FXVActivateF11Wizard::tellUser(uint32_t kind, int32_t slot) {
  FXVMessageBoxParams request;
  request.parent = this;
  request.kind = kind;
  request.text = diskadmin::catalogue(slot);
  return showWizardBox(request);
}

FXWindow* FXVActivateF11Wizard::boxParent() {
  if (getOwner() != nullptr) return getOwner();
  return getApp()->getRootWindow();
}
