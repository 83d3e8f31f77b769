// The restore run: Finish commits every restore the wizard journaled through the application's
// commit road, then tells the user how it ended; a restore that leaves the computer needing a
// restart ends with the machine switched off, once the commit has returned.

#include "app/browsers/restore_browser.h"
#include "app/program/stowline_app.h"
#include "appframe/message_box_params.h"
#include "appframe/wizard/wizard_button.h"
#include "diskadmin/backup_app.h"
#include "diskadmin/da_texts.h"
#include "toolkit/app/app.h"
#include "toolkit/windows/root_window.h"
#include "wizards/framework/engine_beside_gui.h"
#include "wizards/framework/halt_after_commit.h"
#include "wizards/framework/wizard_box.h"
#include "wizards/restore/restore_engine.h"
#include "wizards/restore/restore_image_wizard.h"

namespace restore_run {

constexpr uint32_t kInformationBox = 2;
constexpr uint32_t kWarningBox = 4;

FXUnicodeString paragraph(const FXUnicodeString& text, int32_t slot) {
  FXUnicodeString joined = text;
  joined.append(FXUnicodeString::fromUtf16(u"\n\n"));
  joined.append(diskadmin::catalogue(slot));
  return joined;
}

void disableButton(FXVWizardButton* button) {
  if (button != nullptr) button->disable();
}

}  // namespace restore_run

void FXVRestoreImageWizard::onFinish() {
  restore_run::disableButton(getNextButton());
  restore_run::disableButton(getBackButton());
  restore_run::disableButton(getCancelButton());
  hide();
  auto* application = dynamic_cast<FXVBackupApp*>(getApp());
  const int32_t result =
      application != nullptr ? application->commitBackup(nullptr) : DaCommitNotStarted;
  ensureEngine();
  const bool reboot = restore::query(da_qry::kNeedsRestart) != 0;
  auto* program = dynamic_cast<StowlineApp*>(getApp());
  const bool archiveEvent = program != nullptr && program->getArchiveEventFlag();
  if (result == DaCommitNotStarted) {
    // Nothing ran, so the commit showed nothing: its reason is told here.
    showWizardError(finishBoxParent(), application != nullptr
                                           ? application->errorText(result, nullptr)
                                           : FXUnicodeString());
  } else if (result == DaCommitDone && !archiveEvent) {
    tellRestored(reboot);
  }
  // Errors and a cancel were shown while the commit ran; the result stays in the application.
  if (program != nullptr) program->setArchiveEventFlag(false);
}

void FXVRestoreImageWizard::tellRestored(bool reboot) {
  FXVMessageBoxParams box;
  box.parent = finishBoxParent();
  box.kind = reboot ? restore_run::kWarningBox : restore_run::kInformationBox;
  box.text = diskadmin::catalogue(isBackupPlace() ? RestoredFromSafeholdText : RestoredText);
  // Read before the relabelling, which commits a journal of its own.
  const bool clonedDisk = restore::query(da_qry::kClonedDisk) != 0;
  // The relabelling commits its own journal, whose callbacks take the engine's callback stack
  // before the GUI: it runs with the GUI given up.
  const bool relabelled = sourceBrowser != nullptr && wizards::withEngineBesideGui([this] {
                            return sourceBrowser->fixSafeholdLabels(targetBrowser);
                          });
  if (relabelled)
    box.text = restore_run::paragraph(
        box.text, clonedDisk ? SafeholdRelabelledClonedText : SafeholdRelabelledText);
  if (reboot) box.text = restore_run::paragraph(box.text, RestartText);
  showWizardBox(box);
  if (reboot) wizards::haltAfterCommit(*getApp());
}

FXWindow* FXVRestoreImageWizard::finishBoxParent() {
  if (getOwner() != nullptr) return getOwner();
  return getApp()->getRootWindow();
}
