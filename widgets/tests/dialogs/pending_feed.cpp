#include "widgets/tests/dialogs/pending_feed.h"

#include "disk/da_ids.h"
#include "disk/stddisk.h"
#include "operations/engine_seam.h"
#include "widgets/dialogs/pending_dialog.h"

namespace pendingfeed {

namespace {

FXUnicodeString toolkitText(const Processor::String& text) {
  return FXUnicodeString::fromUtf16N(text.getBuffer(), text.length());
}

}  // namespace

uint32_t RecordFlags() { return 0x3bf | Processor::kProgressChangedOnly; }

void JournalCreate(stddisk* disk, uint32_t size) {
  using DaProcessor::Engine;
  Engine().Command(da_cmd::kJournalOff, 0);
  Engine().Command(da_cmd::kStepMark, 0);
  Engine().Command(da_cmd::kSelectDisk, disk->handle);
  Engine().Command(da_cmd::kBeginCreate, 0);
  Engine().Command(da_cmd::kTargetDisk, disk->handle);
  Engine().Command(da_cmd::kRequestedStart, 0);
  Engine().Command(da_cmd::kRequestedSize, size);
  Engine().Command(da_cmd::kWantPrimary, 1);
  Engine().Command(da_cmd::kFsType, 8);
  Engine().Command(da_cmd::kFinishPending, 0);
  Engine().Command(da_cmd::kJournalOff, 1);
}

void Feed(FXVPendingDialog& dialog, const Processor::ProgressRecord& record) {
  if (record.flags & Processor::kProgressOverallTotal)
    dialog.setOverallTotalLocked(record.overallTotal);
  if (record.flags & Processor::kProgressOverallDone)
    dialog.setOverallProgressLocked(record.overallDone);
  if (record.flags & Processor::kProgressStepTotal) dialog.setTotalLocked(record.stepTotal);
  if (record.flags & Processor::kProgressStepDone) dialog.setProgressLocked(record.stepDone);
  if (record.flags & Processor::kProgressStepText)
    dialog.setCaptionLocked(toolkitText(record.stepText));
  if (record.flags & Processor::kProgressStatusText)
    dialog.setTextLocked(toolkitText(record.statusText));
  if (record.flags & Processor::kProgressStepMode) {
    if (record.stepMode == Processor::kStepWithoutProgress)
      dialog.setStateLocked1();
    else
      dialog.setStateLocked0();
  }
}

}  // namespace pendingfeed
