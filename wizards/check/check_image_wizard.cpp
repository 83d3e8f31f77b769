#include "wizards/check/check_image_wizard.h"

#include <memory>
#include <vector>

#include "app/bridge/archive_session.h"
#include "app/browsers/place_items.h"
#include "app/browsing/select_drive_browser.h"
#include "app/files/file_browser_item.h"
#include "app/files/literal_text.h"
#include "appframe/wizard/wizard_item_info.h"
#include "appframe/wizard/wizard_item_kinds.h"
#include "appframe/wizard/wizard_subitem_texts.h"
#include "diskadmin/backup_app.h"
#include "diskadmin/da_callback.h"
#include "diskadmin/da_texts.h"
#include "operations/backup_place.h"
#include "operations/callback.h"
#include "toolkit/windows/root_window.h"
#include "wizards/archive/archive_password_page.h"
#include "wizards/art/wizard_art.h"
#include "wizards/check/check_run.h"
#include "wizards/imagefile/backup_file_page.h"

namespace {

enum : int {
  kSafeholdEmpty = 732,
  kLocationRefused = 826,
  kSummaryStep = 944,
  kVerifyArchive = 1641,
  kSummaryArchive = 1642,
  kSummaryHint = 1909,
  kNextText = 2555,
  kSummaryCaption = 2585,
  kCheckTitle = 2586,
  kWelcomeText = 2587,
  kFileDescription = 2498,
  kFileCaption = 2499,
  kPasswordDescription = 2501,
  kPasswordCaption = 2503,
};

constexpr int32_t kCheckHelpTopic = 100500;
constexpr int32_t kFileHelpTopic = 100510;
constexpr int32_t kPasswordHelpTopic = 100060;
// The steps between the file page and the summary that have no page here.
constexpr int32_t kSkippedFrom = 5;
constexpr int32_t kSkippedTo = 7;
// The file page's selector mode.
constexpr uint32_t kFileSelectorMode = 0x609;
// The password page's single entry.
constexpr uint32_t kSingleEntry = 1;
// The engine's start: the engine and the local computer.
constexpr uint32_t kCheckOpenComputerFlags = 3;
constexpr uint32_t kCheckErrorBox = 1;
constexpr uint32_t kWelcomeOptions = 0x100c00;
constexpr uint32_t kFootOptions = 0x100400;
constexpr uint32_t kResultOptions = 0x3c00;
constexpr uint32_t kFootLayout = 0x400;
constexpr uint32_t kWelcomeFlags = 0x20001;
constexpr uint32_t kSummaryFlags = 0x20011;
constexpr uint32_t kArchivePageFlags = 0x80000;

// A text view on top and a hint below it, as the welcome and summary pages show them.
FXVWizardBaseItem* checkTextPage(const FXUnicodeString& caption, FXVWizardTextView* top,
                                 FXVWizardTextView* foot) {
  auto* column = new FXVWizardVerticalItem(nullptr, nullptr, caption);
  column->appendChild(top);
  auto* footRow = new FXVWizardHorizontalItem(column, nullptr, FXUnicodeString());
  footRow->setLayoutFlags(kFootLayout);
  footRow->appendChild(foot);
  return column;
}

// Wait cursor and busy state for the time of a page decision.
class CheckDecisionBusy {
 public:
  explicit CheckDecisionBusy(FXApp* application)
      : application(application), velmora(dynamic_cast<FXVelmoraApp*>(application)) {
    application->beginWaitCursor();
    if (velmora != nullptr) token = velmora->beginBusy();
  }
  ~CheckDecisionBusy() {
    if (velmora != nullptr) velmora->endBusy(token);
    application->endWaitCursor();
  }
  CheckDecisionBusy(const CheckDecisionBusy&) = delete;
  CheckDecisionBusy& operator=(const CheckDecisionBusy&) = delete;

 private:
  FXApp* application;
  FXVelmoraApp* velmora;
  int32_t token = 0;
};

// Keeps a callback on the engine's callback stack for a scope, whichever way it is left.
class CheckCallbackScope {
 public:
  explicit CheckCallbackScope(FXVDaApp* application) : callback(application) {
    DaProcessor::PushCallback(&callback);
  }
  ~CheckCallbackScope() { DaProcessor::PopCallback(&callback); }
  CheckCallbackScope(const CheckCallbackScope&) = delete;
  CheckCallbackScope& operator=(const CheckCallbackScope&) = delete;

 private:
  FXVDaCallback callback;
};

}  // namespace

FX_REGISTER_ABSTRACT_CLASS(FXVCheckImageWizard, FXVArchiveWizard, nullptr);

FXVCheckImageWizard::FXVCheckImageWizard(FXWindow* owner, uint32_t subwizardFlags)
    : FXVArchiveWizard(owner, subwizardFlags) {
  setTitle(diskadmin::catalogue(kCheckTitle));
  FXApp* application = getApp();
  setSideIcon(loadWizardPicture(application, "banner_check.png"));
  setBannerIcon(loadWizardPicture(application, "image_check.png"));
  setBannerImage(loadWizardPicture(application, "banner_url.png"));
  setSettingsName(u"CheckImageWizard");
  setHelpTopic(kCheckHelpTopic);
  declarePages();
}

FXVCheckImageWizard::~FXVCheckImageWizard() = default;

void FXVCheckImageWizard::declarePages() {
  const bool alone = (subwizardFlags & SubwizardNested) == 0;
  if (alone) {
    FXVWizardItemInfo welcome;
    welcome.id = PageWelcome;
    welcome.kind = FXVWizardItemInfo::KindChoose;
    welcome.flags = kWelcomeFlags;
    welcome.items =
        checkTextPage(FXUnicodeString(),
                      new FXVWizardTextView(diskadmin::catalogue(kWelcomeText), kWelcomeOptions),
                      new FXVWizardTextView(diskadmin::catalogue(kNextText), kFootOptions));
    appendPage(welcome);

    FXVWizardItemInfo summary;
    summary.id = PageSummary;
    summary.kind = FXVWizardItemInfo::KindChoose;
    summary.flags = kSummaryFlags;
    summary.caption = diskadmin::catalogue(kSummaryCaption);
    resultView = new FXVWizardTextView(FXUnicodeString(), kResultOptions);
    summary.items =
        checkTextPage(summary.caption, resultView,
                      new FXVWizardTextView(diskadmin::catalogue(kSummaryHint), kFootOptions));
    appendPage(summary);
  }

  FXVWizardItemInfo file;
  file.id = PageFile;
  file.flags = kArchivePageFlags;
  file.caption = diskadmin::catalogue(kFileCaption);
  file.help = diskadmin::catalogue(kFileDescription);
  file.helpTopic = kFileHelpTopic;
  file.replaceUserData(new FXVBackupFilePage::UserData(locationBrowser, nullptr, kFileSelectorMode),
                       &FXVBackupFilePage::classSlot);
  appendPage(file);

  FXVWizardItemInfo passwordPage;
  passwordPage.id = PagePassword;
  passwordPage.flags = kArchivePageFlags;
  passwordPage.caption = diskadmin::catalogue(kPasswordCaption);
  passwordPage.help = diskadmin::catalogue(kPasswordDescription);
  passwordPage.helpTopic = kPasswordHelpTopic;
  FXVPasswordPage::declare(passwordPage, &password, kSingleEntry,
                           &FXVArchivePasswordPage::classSlot);
  appendPage(passwordPage);
}

int32_t FXVCheckImageWizard::nextPageId(int32_t id) {
  if (id == kSkippedFrom) return kSkippedTo;
  if (id == BeforeFirst && (subwizardFlags & OpenOnSummary) != 0) return kSkippedFrom;
  return FXVArchiveWizard::nextPageId(id);
}

int32_t FXVCheckImageWizard::canGoForward(int32_t nextId) {
  CheckDecisionBusy busy(getApp());
  return decideForward(nextId);
}

int32_t FXVCheckImageWizard::decideForward(int32_t nextId) {
  switch (currentPageId) {
    case PageWelcome: {
      auto* application = dynamic_cast<FXVDaApp*>(getApp());
      return application == nullptr ||
                     application->openComputerWithProgress(kCheckOpenComputerFlags)
                 ? 1
                 : 0;
    }
    case PageFile:
      return leaveFilePage(nextId);
    case PagePassword:
      if (nextId == PageSummary) composeSummary();
      return 1;
    default:
      return 1;
  }
}

int32_t FXVCheckImageWizard::leaveFilePage(int32_t nextId) {
  if (nextId == PagePassword) return 1;
  if (!isBackupPlace()) {
    int32_t kind = -1;
    if (FXVFileBrowserItem* item = locationBrowser->currentFileItem())
      kind = item->mediaKind();
    else if (isTapeDrive())
      kind = kTapeLocationKind;
    if (kind != -1 && !acceptsLocation(kind)) {
      checkimage::showCheckMessage(this, kCheckErrorBox, diskadmin::catalogue(kLocationRefused));
      return 0;
    }
    if (!selectArchive()) return 0;
    if (isPasswordRequired()) return -PagePassword;
  }
  if (nextId == PageSummary) composeSummary();
  return 1;
}

void FXVCheckImageWizard::composeSummary() {
  if (resultView == nullptr) return;
  FXVBrowserItem* item = locationBrowser->getCurrentItem();
  FXUnicodeString name;
  if (auto* file = locationBrowser->currentFileItem())
    name = file->description();
  else if (item != nullptr)
    name = locationBrowser->getItemText(item);
  FXUnicodeString text =
      diskadmin::pattern(kSummaryStep, {MessageArg(1), MessageArg(1), MessageArg(0),
                                        MessageArg(diskadmin::catalogue(kVerifyArchive))});
  text += diskadmin::pattern(kSummaryArchive, {MessageArg(literalMarkup(name))});
  resultView->setText(text);
}

bool FXVCheckImageWizard::canGoBack(int32_t targetId) {
  if (targetId == PageFile) {
    CheckDecisionBusy busy(getApp());
    closeArchive();
  }
  return true;
}

void FXVCheckImageWizard::onPageShown(int32_t id) {
  FXVArchiveWizard::onPageShown(id);
  if (id == PageFile) onLocationChanged(this, 0, nullptr);
}

void FXVCheckImageWizard::onFinish() { runCheck(); }

FXWindow* FXVCheckImageWizard::boxParent() {
  if (getOwner() != nullptr) return getOwner();
  return getApp()->getRootWindow();
}

int32_t FXVCheckImageWizard::runCheck() {
  auto* application = dynamic_cast<FXVBackupApp*>(getApp());
  checkAnswer = checkimage::CheckFailed;
  if (application == nullptr) return checkAnswer;
  CheckCallbackScope pushed(application);
  hide();
  if (locationBrowser->getCurrentItem() == nullptr) return checkAnswer;
  checkAnswer = isBackupPlace() ? checkSafehold() : checkChosenArchive();
  return checkAnswer;
}

int32_t FXVCheckImageWizard::checkSafehold() {
  auto& application = *static_cast<FXVBackupApp*>(getApp());
  closeArchive();
  checkimage::CheckOutcome outcome;
  outcome.safehold = true;
  outcome.result = ArchiveSession::WrongPassword;
  const auto* item = dynamic_cast<const FXVBackupPlaceItem*>(locationBrowser->getActiveItem());
  std::unique_ptr<DaProcessor::BackupPlace> place(
      item != nullptr && item->getPlace() != nullptr ? item->getPlace()->Clone() : nullptr);
  rio_dir* root = place != nullptr ? place->Directory() : nullptr;
  if (root != nullptr) {
    const std::vector<FXUnicodeString> names = checkimage::safeholdArchiveNames(*root);
    if (names.empty()) {
      checkimage::showCheckMessage(boxParent(), kCheckErrorBox,
                                   diskadmin::catalogue(kSafeholdEmpty));
      return checkimage::CheckFailed;
    }
    const checkimage::SafeholdCheck check =
        checkimage::checkSafeholdArchives(application, *root, names);
    outcome.result = check.result;
    outcome.skipped = check.skipped();
    outcome.nothingMounted = check.mounted == 0;
  }
  return checkimage::reportCheck(application, boxParent(), outcome);
}

int32_t FXVCheckImageWizard::checkChosenArchive() {
  auto& application = *static_cast<FXVBackupApp*>(getApp());
  checkimage::CheckOutcome outcome;
  outcome.result = ArchiveSession::WrongPassword;
  if (!selectArchive()) {
    outcome.opened = false;
  } else {
    outcome.result = session->mount(password, true);
  }
  return checkimage::reportCheck(application, boxParent(), outcome);
}
