#include "diskadmin/da_codes.h"
#include "diskadmin/pending_dialogs.h"

#include "core/monotonic_clock.h"
#include "diskadmin/backup_app.h"
#include "operations/description_list.h"
#include "operations/engine_seam.h"

namespace {


const FXMapEntry backupPendingMap[] = {
    fxmapentry<&FXVBackupPendingDialog::onCmdStartClock>(MsgCommand,
                                                         FXVBackupPendingDialog::IdStartClock),
    fxmapentry<&FXVBackupPendingDialog::onClockTick>(MsgTimeout,
                                                     FXVBackupPendingDialog::IdClockTick),
};

uint64_t nowMs() { return Processor::MonotonicMicroseconds() / 1000; }

}  // namespace

FX_REGISTER_CLASS(FXVDaPendingDialog, FXVPendingDialog, nullptr);
FX_REGISTER_CLASS(FXVBackupPendingDialog, FXVDaPendingDialog, backupPendingMap);

FXVDaPendingDialog::FXVDaPendingDialog(FXWindow* parent, const FXUnicodeString& title,
                                       uint32_t options, int32_t x, int32_t y, int32_t width,
                                       int32_t height, int32_t padLeft, int32_t padRight,
                                       int32_t padTop, int32_t padBottom, int32_t hSpacing,
                                       int32_t vSpacing)
    : FXVPendingDialog(parent, title, options, x, y, width, height, padLeft, padRight, padTop,
                       padBottom, hSpacing, vSpacing) {}

void FXVDaPendingDialog::requestCancel() {
  FXVPendingDialog::requestCancel();
  // The application remembers the request, so a replayed command that clears it is answered.
  if (auto* application = dynamic_cast<FXVDaApp*>(getApp())) {
    application->requestEngineCancel();
    return;
  }
  DaProcessor::Engine().Command(diskadmin::kCancelRequest, 1);
}

FXVBackupPendingDialog::FXVBackupPendingDialog(FXWindow* parent, const FXUnicodeString& title,
                                               uint32_t options, int32_t x, int32_t y,
                                               int32_t width, int32_t height, int32_t padLeft,
                                               int32_t padRight, int32_t padTop, int32_t padBottom,
                                               int32_t hSpacing, int32_t vSpacing)
    : FXVDaPendingDialog(parent, title, options, x, y, width, height, padLeft, padRight, padTop,
                         padBottom, hSpacing, vSpacing) {}

FXVBackupPendingDialog::~FXVBackupPendingDialog() {
  if (clockTimer) getApp()->removeTimeout(clockTimer);
}

void FXVBackupPendingDialog::requestCancel() {
  FXVDaPendingDialog::requestCancel();
  if (auto* application = dynamic_cast<FXVBackupApp*>(getApp()))
    application->updateBackupPendingDialog();
}

int32_t FXVBackupPendingDialog::onCmdStartClock(FXObject*, uint32_t, void*) {
  clockStartMs = nowMs();
  clockStartOverall = getOverallProgress();
  if (clockTimer) getApp()->removeTimeout(clockTimer);
  clockTimer = getApp()->addTimeout(ClockPeriodMs, this, IdClockTick);
  return 1;
}

int32_t FXVBackupPendingDialog::onClockTick(FXObject*, uint32_t, void*) {
  const uint64_t elapsed = nowMs() - clockStartMs;
  const uint32_t total = getStepTotal();
  // While the base's clock is paused the bars hold still.
  if (!isClockPaused() && elapsed < total) {
    setProgressLocked(uint32_t(elapsed));
    const uint64_t share = elapsed * DaProcessor::CurrentDescriptionWeight() / total;
    setOverallProgressLocked(uint32_t(clockStartOverall + share));
  }
  clockTimer = getApp()->addTimeout(ClockPeriodMs, this, IdClockTick);
  return 0;
}
