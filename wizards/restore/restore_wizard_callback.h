#pragma once
// FXVRestoreWizardCallback: the engine callback the restore-image wizard keeps on top of the
// engine's callback stack while it is open, so that the engine's questions during the restore's
// commit reach it first. It shows the engine's errors itself, in the restore's words, and lets the
// user stop the commit where the engine allows it; a partition lock is asked in the application's
// lock dialog as usual. Everything else goes to the application's commit.
//
// Threads: the engine calls arrive on the commit's worker and run on the GUI thread through
// FXVDaCallback.

#include <cstdint>

#include "diskadmin/da_callback.h"
#include "toolkit/text/unicode_string.h"

class FXVRestoreImageWizard;

class FXVRestoreWizardCallback : public FXVDaCallback {
 public:
  // Lock answers: give up, and the application's answer that means the archive's own volume.
  static constexpr int GiveUpAnswer = 1;
  static constexpr int ArchiveVolumeAnswer = 7;
  // Catalogue texts: the archive lies on a volume that must stay locked; the engine's errors 3
  // and 4; the pattern of the other engine errors 5 to 30.
  static constexpr int32_t ArchiveOnVolumeText = 796;
  static constexpr int32_t ErrorCode3Text = 2071;
  static constexpr int32_t ErrorCode4Text = 2072;
  static constexpr int32_t EngineErrorPattern = 839;
  // Questions: a notice, and OK or Cancel (OK goes on).
  static constexpr uint32_t NoticeAnswers = 1;
  static constexpr uint32_t OkCancelAnswers = 0x20024;
  static constexpr uint32_t OkAnswer = 0x20;

  // application may be null (tests): the questions then go to a commit of the callback's own.
  FXVRestoreWizardCallback(FXVDaApp* application, FXVRestoreImageWizard* wizard);
  ~FXVRestoreWizardCallback() override;

  int OnLockFailed(int partition, int lockFlags, intptr_t extra) override;
  void OnOperationError(int value, int partition, int kind, int code, intptr_t detail,
                        uint8_t flag) override;

  // The engine's answer for the application's answer to a lock question.
  int lockAnswer(int applicationAnswer);
  // The text shown for an engine error code with the engine's detail (a C string or null).
  static FXUnicodeString errorMessage(int code, const char* detail);

  FXVRestoreImageWizard* getWizard() const { return wizard; }

 private:
  bool commitCancelled();
  void cancelCommit();

  FXVRestoreImageWizard* wizard;  // not owned
};
