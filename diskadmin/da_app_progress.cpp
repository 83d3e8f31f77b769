// The engine's progress and errors on the GUI side: into the pending dialog while it is shown,
// else into the application's busy window.

#include "diskadmin/da_codes.h"
#include "diskadmin/da_app.h"
#include "diskadmin/da_texts.h"
#include "diskadmin/pending_dialogs.h"
#include "operations/description_list.h"
#include "operations/engine_seam.h"
#include "operations/fs_texts.h"
#include "operations/partition_texts.h"
#include "toolkit/draw/embedded_art.h"
#include "toolkit/draw/png_image.h"
#include "widgets/dialogs/progress_display.h"

extern const FXEmbeddedArt fxart_step_disk;

namespace {

constexpr int kPartitionPattern = 1321;
constexpr int kStepPattern = 143;
constexpr int kFinalStepText = 1708;
constexpr int32_t kFinalStep = 279;
constexpr uint32_t kMergedText = 0x4001;
constexpr uint32_t kMergedPosition = 0x4002;
constexpr int32_t kErrorKind24 = 24;

bool cancelPending() { return DaProcessor::Engine().Query(diskadmin::kCancelRequest) != 0; }

// A busy window that plays a handed picture and frees it when it is replaced or destroyed. Only
// such a window is given the step animation: every step makes a new picture, and one that no
// display owns would be lost, one that two displays owned would be freed twice.
bool takesAnimation(FXVProgressBase* busy) {
  auto* display = dynamic_cast<FXVProgressDisplayBase*>(busy);
  auto* window = dynamic_cast<FXWindow*>(busy);
  return display != nullptr && window != nullptr && display->getAnimationWidget() != nullptr &&
         (window->getOptions() & ProgressOwnsPictures) != 0;
}

}  // namespace

void FXVDaApp::onPartitionProgress(int32_t partition, int32_t done, int32_t total) {
  if (cancelPending()) return;
  Processor::String text;
  DaProcessor::PartitionText(text, partition);
  showPartitionProgress(diskadmin::catalogue(kPartitionPattern),
                        diskadmin::fromProcessorString(text), done, total, false);
}

void FXVDaApp::onStepProgress(int32_t partition, uint8_t, int32_t done, int32_t total) {
  if (cancelPending()) return;
  Processor::String text;
  if (partition != 0)
    DaProcessor::PartitionDetailsText(text, DaProcessor::kDetailsShortName, partition);
  showPartitionProgress(diskadmin::catalogue(kStepPattern), diskadmin::fromProcessorString(text),
                        done, total, true);
}

void FXVDaApp::showPartitionProgress(const FXUnicodeString& pattern, const FXUnicodeString& text,
                                     int32_t done, int32_t total, bool animation) {
  const MessageArg argument(text);
  const FXUnicodeString caption = formatMessage(pattern, &argument, 1);
  if (pendingDialogShown()) {
    pendingDialog->setCaptionLocked(caption);
    pendingDialog->setTotalLocked(uint32_t(total));
    pendingDialog->setProgressLocked(uint32_t(done));
    flushDisplay();
    return;
  }
  FXVProgressRecord record;
  if (done < total) {
    if (done == 0) {
      beginBusy();
      ++openBusyLevels;
    }
    record.flags = kMergedText;
    record.text = caption.unicodeString();
    if (animation && done == 0) attachStepAnimation(record);
    if (total > 1) {
      record.flags |= ProgressPosition;
      record.position = int32_t(uint64_t(uint32_t(done)) * 100 / uint32_t(total));
    }
    postProgress(record);
    return;
  }
  if (total > 1) {
    record.flags = kMergedPosition;
    record.position = 100;
    postProgress(record);
  }
  // Only a level this handler opened is left, so a stray end never closes another's.
  if (openBusyLevels > 0) {
    endBusy(0);
    --openBusyLevels;
  }
}

void FXVDaApp::attachStepAnimation(FXVProgressRecord& record) {
  if (!usesProgressDialog() || !takesAnimation(busyWindow())) return;
  auto* strip = new FXPNGImage(this, fxart_step_disk.bytes, fxart_step_disk.size, ImageAlpha);
  strip->create();
  record.flags |= ProgressAnimation;
  record.animation = strip;
}

void FXVDaApp::onOperationStep(int32_t code) {
  dropHeldProgress();
  if (pendingDialog == nullptr) return;
  const uint32_t totalWeight = DaProcessor::DescriptionTotalWeight();
  if (code == kFinalStep) {
    pendingDialog->setTextLocked(diskadmin::catalogue(kFinalStepText));
    pendingDialog->setStateLocked0();
    pendingDialog->setTotalLocked(1);
    pendingDialog->setProgressLocked(0);
    pendingDialog->setOverallTotalLocked(totalWeight);
    pendingDialog->setOverallProgressLocked(totalWeight);
    pendingDialog->setCancelEnabledLocked(false);
  } else {
    DaProcessor::NextDescription();
    Processor::String text;
    DaProcessor::CurrentDescriptionText(text);
    pendingDialog->setTextLocked(diskadmin::fromProcessorString(text));
    pendingDialog->setOverallTotalLocked(totalWeight);
    pendingDialog->setOverallProgressLocked(DaProcessor::DescriptionWeightBefore());
    pendingDialog->setStateLocked1();
  }
  flushDisplay();
}

// The engine reports every chunk it writes, thousands a second: only what the screen can show
// takes the dialog's setters and a repaint, and the rest leaves the GUI thread asleep.
void FXVDaApp::onOperationProgress(uint32_t done, uint32_t total) {
  if (progressThrottle.admit(done, total)) {
    showOperationProgress(done, total);
    flushDisplay();
    return;
  }
  holdProgress();
}

// One timer a held stretch: it shows the newest held update once its interval is over, so the
// dialog never stays behind when the engine falls silent.
void FXVDaApp::holdProgress() {
  if (heldProgressTimer) {
    callChangedNothing();
    return;
  }
  // The call's closing wake-up lets the GUI thread's wait see the new timer.
  heldProgressTimer = addTimeout(progressThrottle.heldDueInMs(), this, IdShowHeldProgress);
}

// On the GUI thread: the loop repaints once the handler returns.
int32_t FXVDaApp::onShowHeldProgress(FXObject*, uint32_t, void*) {
  heldProgressTimer = FXTimer{};
  uint32_t done = 0;
  uint32_t total = 0;
  if (progressThrottle.takeHeld(done, total)) showOperationProgress(done, total);
  return 1;
}

// A new step or the end of the run: what was held belongs to what came before.
void FXVDaApp::dropHeldProgress() {
  if (heldProgressTimer) removeTimeout(heldProgressTimer);
  heldProgressTimer = FXTimer{};
  progressThrottle.reset();
}

void FXVDaApp::showOperationProgress(uint32_t done, uint32_t total) {
  if (pendingDialog != nullptr) {
    pendingDialog->setStateLocked0();
    pendingDialog->setTotalLocked(total);
    pendingDialog->setProgressLocked(done);
    // Without a total the step has no share to show yet.
    if (total != 0) {
      const uint64_t share =
          uint64_t(done) * DaProcessor::CurrentDescriptionWeight() / uint64_t(total);
      pendingDialog->setOverallProgressLocked(
          uint32_t(DaProcessor::DescriptionWeightBefore() + share));
    }
  }
}

void FXVDaApp::recordError(int32_t, int32_t, int32_t kind, int32_t code, const char* detail,
                           uint8_t) {
  lastErrorKind24 = kind == kErrorKind24 ? 1 : 0;
  resultWord = code;
  lastErrorText = diskadmin::fromCodePage(detail);
}
