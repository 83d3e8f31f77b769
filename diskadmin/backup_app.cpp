#include "diskadmin/da_codes.h"
#include "diskadmin/backup_app.h"

#include "diskadmin/da_texts.h"
#include "diskadmin/pending_dialogs.h"
#include "operations/backup_job.h"
#include "operations/describe_pending.h"
#include "operations/engine_seam.h"

namespace {

constexpr int kRunBackupJob = 100;
constexpr int32_t kBackupStarts = 99;
constexpr int kBackupText = 1697;
constexpr int kFinishingText = 1918;

}  // namespace

FX_REGISTER_CLASS(FXVBackupApp, FXVDaApp, nullptr);

FXVBackupApp::FXVBackupApp(const FXUnicodeString& applicationName,
                           const FXUnicodeString& vendorName, const FXUnicodeString& settingsKey)
    : FXVDaApp(applicationName, vendorName, settingsKey) {}

int32_t FXVBackupApp::commitBackup(DaProcessor::Backup* job) {
  backupJob = job;
  const int32_t result = commit();
  backupJob = nullptr;
  return result;
}

FXVDaPendingDialog* FXVBackupApp::createPendingDialog() {
  auto* dialog = new FXVBackupPendingDialog(dialogParent(), diskadmin::catalogue(diskadmin::kPendingCaption),
                                            diskadmin::kPendingOptions, 0, 0, 0, 0, 10, 10, 10, 10, 4, 4);
  dialog->setBannerColor(getBannerColor());
  return dialog;
}

bool FXVBackupApp::showPendingDialog() {
  if (!FXVDaApp::showPendingDialog()) return false;
  if (backupJob != nullptr) pendingDialog->setTextLocked(diskadmin::catalogue(kBackupText));
  return true;
}

bool FXVBackupApp::prepareCommitHook() {
  if (backupJob == nullptr) return prepareCommit();
  DaProcessor::DescribePendingOperations(0, true);
  return true;
}

bool FXVBackupApp::beginCommit() { return DaProcessor::Commit::Begin(backupJob != nullptr); }

void FXVBackupApp::runCommitBody() {
  if (backupJob == nullptr) {
    FXVDaApp::runCommitBody();
    return;
  }
  DaProcessor::Engine().Command(kRunBackupJob, reinterpret_cast<intptr_t>(backupJob));
}

void FXVBackupApp::onOperationStep(int32_t code) {
  FXVDaApp::onOperationStep(code);
  if (code == kBackupStarts) updateBackupPendingDialog();
}

uint32_t FXVBackupApp::backupStepDuration() { return 0; }

void FXVBackupApp::updateBackupPendingDialog() {
  if (!pendingDialogShown()) return;
  pendingDialog->setStateLocked0();
  if (DaProcessor::Engine().Query(diskadmin::kCancelRequest) != 0)
    pendingDialog->setTextLocked(diskadmin::catalogue(kFinishingText));
  if (const uint32_t duration = backupStepDuration(); duration != 0) {
    pendingDialog->setTotalLocked(duration);
    pendingDialog->setProgressLocked(0);
    if (auto* dialog = dynamic_cast<FXVBackupPendingDialog*>(pendingDialog)) {
      lockGui();
      dialog->handle(this, fxsel(MsgCommand, FXVBackupPendingDialog::IdStartClock), nullptr);
      unlockGui(true);
    }
  }
  if ((pendingDialog->getOptions() & diskadmin::kPendingCancelOption) != 0 &&
      pendingDialog->getCancelButton() != nullptr)
    pendingDialog->setCancelEnabledLocked(false);
  flushDisplay();
}
