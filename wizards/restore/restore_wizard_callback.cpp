#include "wizards/restore/restore_wizard_callback.h"

#include "core/message.h"
#include "diskadmin/da_app.h"
#include "diskadmin/da_texts.h"
#include "operations/engine_seam.h"
#include "operations/partition_texts.h"
#include "wizards/restore/restore_image_wizard.h"

namespace restore_callback {

// The engine's error codes that name the failing step in the restore's own words.
constexpr int kFirstWrappedCode = 5;
constexpr int kLastWrappedCode = 30;
constexpr int kCode3 = 3;
constexpr int kCode4 = 4;

Processor::Message question(const FXUnicodeString& text, uint32_t answers) {
  Processor::Message message;
  message.text = text.unicodeString();
  message.flags = answers;
  return message;
}

}  // namespace restore_callback

FXVRestoreWizardCallback::FXVRestoreWizardCallback(FXVDaApp* application,
                                                   FXVRestoreImageWizard* owner)
    : FXVDaCallback(application), wizard(owner) {}

FXVRestoreWizardCallback::~FXVRestoreWizardCallback() { LeaveCallbackStack(); }

int FXVRestoreWizardCallback::OnLockFailed(int partition, int lockFlags, intptr_t extra) {
  const int answer = getApp() != nullptr
                         ? getApp()->enginePartitionLocked(partition, lockFlags, extra)
                         : FXVDaCallback::OnLockFailed(partition, lockFlags, extra);
  return lockAnswer(answer);
}

int FXVRestoreWizardCallback::lockAnswer(int applicationAnswer) {
  if (applicationAnswer != ArchiveVolumeAnswer) return applicationAnswer;
  // The volume the archive is read from cannot be taken from under the restore.
  if (wizard != nullptr && wizard->isArchiveOnVolume())
    ask(restore_callback::question(diskadmin::catalogue(ArchiveOnVolumeText), NoticeAnswers));
  return GiveUpAnswer;
}

FXUnicodeString FXVRestoreWizardCallback::errorMessage(int code, const char* detail) {
  if (code == restore_callback::kCode3) return diskadmin::catalogue(ErrorCode3Text);
  if (code == restore_callback::kCode4) return diskadmin::catalogue(ErrorCode4Text);
  Processor::String engineText;
  DaProcessor::ErrorText(engineText, code, detail);
  const FXUnicodeString text = diskadmin::fromProcessorString(engineText);
  if (code >= restore_callback::kFirstWrappedCode && code <= restore_callback::kLastWrappedCode)
    return diskadmin::pattern(EngineErrorPattern, {text});
  return text;
}

void FXVRestoreWizardCallback::OnOperationError(int value, int partition, int kind, int code,
                                                intptr_t detail, uint8_t flag) {
  // After a cancel the errors of the steps cut short are only recorded.
  if (!commitCancelled()) {
    const FXUnicodeString text = errorMessage(code, reinterpret_cast<const char*>(detail));
    const uint32_t answer =
        ask(restore_callback::question(text, flag != 0 ? OkCancelAnswers : NoticeAnswers));
    if (flag != 0 && answer != OkAnswer) cancelCommit();
  }
  FXVDaCallback::OnOperationError(value, partition, kind, code, detail, flag);
}

// The commit's cancel flag and the engine's, read without the commit's lock: its Begin holds
// that lock while the engine asks callbacks, which wait for the GUI this call holds.
bool FXVRestoreWizardCallback::commitCancelled() {
  return (Delegate().Flags() & DaProcessor::kCallbackCancelled) != 0 ||
         DaProcessor::Engine().Query(da_qry::kCancelRequested) != 0;
}

// The application's cancel request (engine command 107), for the same reason not the commit's
// Cancel; the request holds until the replay takes it.
void FXVRestoreWizardCallback::cancelCommit() {
  if (getApp() != nullptr)
    getApp()->requestEngineCancel();
  else
    Delegate().Cancel();
}
