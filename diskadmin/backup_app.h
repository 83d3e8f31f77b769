#pragma once
// FXVBackupApp: the disk-administration application that can also run a backup job through the
// commit road instead of the journal. The program's own application class derives from it.

#include <cstdint>

#include "diskadmin/da_app.h"

namespace DaProcessor {
class Backup;
}

class FXVBackupApp : public FXVDaApp {
  FX_CLASS(FXVBackupApp)

 public:
  FXVBackupApp() = default;
  FXVBackupApp(const FXUnicodeString& applicationName, const FXUnicodeString& vendorName,
               const FXUnicodeString& settingsKey);

  // Runs the job (null commits the journal) and returns commit's result word.
  int32_t commitBackup(DaProcessor::Backup* job);

  FXVDaPendingDialog* createPendingDialog() override;
  bool showPendingDialog() override;
  bool prepareCommitHook() override;
  bool beginCommit() override;
  void runCommitBody() override;
  void onOperationStep(int32_t code) override;

  // Virtual operations this class adds, in slot order.
  virtual uint32_t backupStepDuration();
  virtual void updateBackupPendingDialog();

  DaProcessor::Backup* getBackupJob() const { return backupJob; }

 protected:
  DaProcessor::Backup* backupJob = nullptr;  // not owned
};
