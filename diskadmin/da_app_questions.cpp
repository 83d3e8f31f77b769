// The engine's questions on the GUI side: disk errors, busy disks and partitions that cannot be
// locked. Each runs on the GUI thread or inside the GUI lock on the commit's worker.

#include "appframe/message_box_params.h"
#include "appframe/widget_creators.h"
#include "diskadmin/da_codes.h"
#include "diskadmin/da_app.h"
#include "diskadmin/da_texts.h"
#include "diskadmin/engine_selection.h"
#include "diskadmin/lock_dialog.h"
#include "diskadmin/pending_dialogs.h"
#include "operations/engine_seam.h"
#include "operations/partition_texts.h"
#include "widgets/dialogs/message_box.h"

namespace {

constexpr uint32_t kErrorKind = 1;
constexpr uint32_t kDiskErrorButtons = 0x1c2;
constexpr uint32_t kDiskBusyButtons = 0x42;
constexpr uint32_t kRetryButton = 0x40;
constexpr uint32_t kSkipButton = 0x80;
constexpr uint32_t kSkipAllButton = 0x100;
constexpr int32_t kAnswerAbort = 1;
constexpr int32_t kAnswerSkip = 2;
constexpr int32_t kAnswerSkipAll = 3;
constexpr int32_t kAnswerRetry = 5;
constexpr int32_t kAnswerForce = 6;
constexpr int kOwnerText = 1910;
constexpr int kBusyByUs = 1316;
constexpr int kBusyByOwner = 1315;
constexpr int kBusy = 1317;
constexpr int kAboutPartitionDisk = 14;
constexpr uint32_t kLockOptions = 0x10320000;

// The catalogue pattern of a failed sector transfer by its kind; 0 for an unknown kind.
int diskErrorPattern(int32_t ioKind) {
  switch (ioKind) {
    case 2: return 779;
    case 3: return 785;
    case 4: return 783;
    case 5: return 781;
    default: return 0;
  }
}

uint32_t askError(FXWindow* parent, const FXUnicodeString& text, uint32_t buttons) {
  FXVMessageBoxParams request;
  request.parent = parent;
  request.kind = kErrorKind;
  request.text = text;
  request.buttons = buttons;
  // The same box maker as the messenger's questions, when the program registered one.
  if (const auto& makeBox = fxvWidgetCreators().messageBox) return makeBox(request);
  return showMessageBox(request);
}

uint32_t lockModeBits(int32_t mode, bool aboutDisk) {
  switch (mode) {
    case 1: return aboutDisk ? 0x60000000 : 0x20000000;
    case 2: return 0x40000000;
    case 3: return 0x80000000;
    default: return 0;
  }
}

}  // namespace

FXVDaApp::QuestionScope::QuestionScope(FXVDaApp& application) : application(application) {
  auto* busy = dynamic_cast<FXWindow*>(application.busyWindow());
  if (busy != nullptr && busy->isShown()) {
    busyWasShown = true;
    application.busyWindow()->hideWindow();
  }
  if (application.pendingDialog != nullptr) application.pendingDialog->hideConfirmation();
}

FXVDaApp::QuestionScope::~QuestionScope() {
  if (!busyWasShown || application.busyWindow() == nullptr) return;
  application.busyWindow()->showWindow();
  application.flushDisplay();
}

int32_t FXVDaApp::onDiskError(int32_t disk, int32_t ioKind, int32_t sector, int32_t) {
  QuestionScope scope(*this);
  const int slot = diskErrorPattern(ioKind);
  const int32_t number = DaProcessor::Engine().DiskNumber(disk);
  const FXUnicodeString text =
      slot == 0 ? FXUnicodeString() : diskadmin::pattern(slot, {sector, number});
  switch (askError(dialogParent(), text, kDiskErrorButtons)) {
    case kRetryButton: return kAnswerRetry;
    case kSkipButton: return kAnswerSkip;
    case kSkipAllButton: return kAnswerSkipAll;
    default: return kAnswerAbort;
  }
}

int32_t FXVDaApp::onDiskBusy(int32_t disk, const char16_t* owner) {
  QuestionScope scope(*this);
  const int32_t number = DaProcessor::Engine().DiskNumber(disk);
  FXUnicodeString text;
  if (owner == nullptr) {
    text = diskadmin::pattern(kBusy, {number});
  } else if (diskadmin::catalogue(kOwnerText) == FXUnicodeString::fromUtf16(owner)) {
    text = diskadmin::pattern(kBusyByUs, {number});
  } else {
    text = diskadmin::pattern(kBusyByOwner, {number, owner});
  }
  return askError(dialogParent(), text, kDiskBusyButtons) == kRetryButton ? kAnswerRetry : kAnswerAbort;
}

const char16_t* FXVDaApp::diskOwnerText(uint8_t* owned) {
  // Ours: the engine must not free it.
  if (owned != nullptr) *owned = 0;
  if (ownerText.empty()) {
    const FXUnicodeString text = diskadmin::catalogue(kOwnerText);
    ownerText.assign(text.array(), size_t(text.length()));
  }
  return ownerText.c_str();
}

int32_t FXVDaApp::onPartitionLocked(int32_t partition, int32_t flags, intptr_t) {
  QuestionScope scope(*this);
  Processor::String description;
  DaProcessor::PartitionText(description, partition);
  lockedPartitionText = diskadmin::fromProcessorString(description);
  const bool aboutDisk = diskadmin::readWithPartitionSelected(partition, [] {
    return DaProcessor::Engine().Query(kAboutPartitionDisk) != 0;
  });
  uint32_t options = kLockOptions | ((flags & 1) != 0 ? FXVDaLockDialog::OptionForce : 0);
  options |= lockModeBits(lockDialogMode(), aboutDisk);
  const int32_t cursor = endWaitCursor(true);
  auto* dialog = new FXVDaLockDialog(dialogParent(), options);
  dialog->setTarget(this);
  dialog->setSelector(IdLockDialog);
  const int32_t result = dialog->execute(diskadmin::kPlaceCentred);
  delete dialog;
  if (cursor != 0) beginWaitCursor(cursor);
  switch (result) {
    case 1: return kAnswerRetry;
    case 2: return kAnswerForce;
    case 3: return lockDialogOtherAnswer();
    default: return kAnswerAbort;
  }
}

int32_t FXVDaApp::lockDialogMode() { return 0; }

int32_t FXVDaApp::lockDialogOtherAnswer() { return 4; }
