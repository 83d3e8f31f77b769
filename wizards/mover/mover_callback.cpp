#include "wizards/mover/mover_callback.h"

#include <unistd.h>

#include "appframe/message_box_params.h"
#include "appframe/widget_creators.h"
#include "disk/da_ids.h"
#include "diskadmin/da_app.h"
#include "diskadmin/da_texts.h"
#include "graphics/screen.h"
#include "operations/engine_seam.h"
#include "widgets/dialogs/message_box.h"
#include "wizards/safehold/manage_wizard_callback.h"

namespace {

constexpr uint32_t kErrorBox = 1;
constexpr uint32_t kDiskErrorButtons = 0x1C2;
constexpr uint32_t kRetryButton = 0x40;
constexpr uint32_t kSkipButton = 0x80;
constexpr uint32_t kSkipAllButton = 0x100;

FXWindow* moverDialogParent(FXVDaApp* app) {
  return app != nullptr ? app->getActiveWindow(true) : nullptr;
}

uint32_t askMoverBox(FXWindow* parent, const FXUnicodeString& text, uint32_t buttons) {
  FXVMessageBoxParams request;
  request.parent = parent;
  request.kind = kErrorBox;
  request.text = text;
  request.buttons = buttons;
  // The program's one box maker when it registered one.
  if (const auto& makeBox = fxvWidgetCreators().messageBox) return makeBox(request);
  return showMessageBox(request);
}

}  // namespace

FXVMoverCallback::FXVMoverCallback(FXVDaApp* application) : FXVDaCallback(application) {}

FXVMoverCallback::~FXVMoverCallback() { LeaveCallbackStack(); }

int FXVMoverCallback::OnSectorError(int disk, int operation, int sector, int extra) {
  int pattern = 0;
  if (active.load() != 0) {
    const intptr_t source = sourceDisk.load();
    const intptr_t target = targetDisk.load();
    if (operation == IoRead && source != 0 && disk == source)
      pattern = SourceReadErrorText;
    else if (operation == IoWrite && target != 0 && disk == target)
      pattern = TargetWriteErrorText;
  }
  if (pattern == 0) return FXVDaCallback::OnSectorError(disk, operation, sector, extra);
  // Unlike the general question these name the disk by the handle the engine passed.
  const FXUnicodeString text = diskadmin::pattern(pattern, {disk, sector});
  if (getApp() == nullptr)
    return wizards::diskErrorAnswer(askMoverBox(nullptr, text, kDiskErrorButtons));
  FXVDaApp::QuestionScope scope(*getApp());
  return wizards::diskErrorAnswer(
      askMoverBox(moverDialogParent(getApp()), text, kDiskErrorButtons));
}

int FXVMoverCallback::OnLockFailed(int partition, int lockFlags, intptr_t detail) {
  // Going on without the lock is safe only for a volume that nobody but this program held; a
  // holder with users, or one that stays locked, is the user's to decide in the lock dialog.
  if (detail == 0 && wizards::releaseVolumesOfDisk(partition)) return GoOnUnlocked;
  return FXVDaCallback::OnLockFailed(partition, lockFlags, detail);
}

void FXVMoverCallback::OnOperationError(int disk, int partition, int command, int code,
                                        intptr_t text, uint8_t flag) {
  if (command != QuietErrorKind) {
    if (active.load() != 0) {
      // Halting here would cut the replay mid-write or let a later step run: the commit is
      // stopped before its next step and the wizard powers off once `commit` has returned.
      {
        std::lock_guard<std::mutex> guard(powerOffLock);
        if (!powerOff.pending) {
          powerOff.pending = true;
          powerOff.code = code;
          const auto* detail = reinterpret_cast<const char*>(text);
          powerOff.detail = detail != nullptr ? detail : "";
        }
      }
      if (getApp() != nullptr)
        getApp()->requestEngineCancel();
      else
        DaProcessor::Engine().Command(da_cmd::kCancel, 1);
    }
    lastErrorCode = code;
  }
  FXVDaCallback::OnOperationError(disk, partition, command, code, text, flag);
}

void FXVMoverCallback::activate(intptr_t source, intptr_t target) {
  sourceDisk = source;
  targetDisk = target;
  active = 1;
}

bool FXVMoverCallback::powerOffPending() const {
  std::lock_guard<std::mutex> guard(powerOffLock);
  return powerOff.pending;
}

bool FXVMoverCallback::powerOffAfterCommit() {
  PowerOff recorded;
  {
    std::lock_guard<std::mutex> guard(powerOffLock);
    if (!powerOff.pending) return false;
    recorded = powerOff;
  }
  const FXUnicodeString detail = diskadmin::fromCodePage(recorded.detail.c_str());
  askMoverBox(moverDialogParent(getApp()),
              diskadmin::pattern(PowerOffText, {recorded.code, detail}), 0);
  ::sync();
  if (getApp() != nullptr)
    getApp()->powerOff();
  else
    GrHalt();
  return true;
}

namespace wizards {

int diskErrorAnswer(uint32_t button) {
  switch (button) {
    case kRetryButton:
      return FXVMoverCallback::AnswerRetry;
    case kSkipButton:
      return FXVMoverCallback::AnswerSkipSector;
    case kSkipAllButton:
      return FXVMoverCallback::AnswerSkipAll;
    default:
      return FXVMoverCallback::AnswerAbort;
  }
}

}  // namespace wizards
