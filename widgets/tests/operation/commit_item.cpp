#include "widgets/tests/operation/commit_item.h"

#include "appframe/velmora_app.h"
#include "core/progress_record.h"
#include "operations/engine_seam.h"
#include "toolkit/controls/label.h"
#include "toolkit/layout/packer.h"
#include "widgets/dialogs/property_view.h"

namespace optest {

ProgressFeed::Changes ProgressFeed::read(Processor::Commit& commit) {
  using namespace Processor;
  ProgressRecord record;
  record.flags =
      kProgressStepText | kProgressOverallDone | kProgressOverallTotal | kProgressChangedOnly;
  record.revision = revision;
  commit.Read(record);
  revision = record.revision;
  Changes changes;
  if (record.flags & kProgressStepText)
    changes.text =
        FXUnicodeString::fromUtf16N(record.stepText.getBuffer(), record.stepText.length());
  if (record.flags & kProgressOverallDone) overallDone = record.overallDone;
  if (record.flags & kProgressOverallTotal) overallTotal = record.overallTotal;
  if ((record.flags & (kProgressOverallDone | kProgressOverallTotal)) && overallTotal > 0)
    changes.percent = uint32_t(uint64_t(overallDone) * 100 / overallTotal);
  return changes;
}

ChoreCommit::ChoreCommit(FXVelmoraApp& application, FXObject& listener, uint32_t feedId)
    : application(application), listener(listener), feedId(feedId) {}

void ChoreCommit::OnJournalStep(int code) {
  Commit::OnJournalStep(code);
  const int step = ++steps;
  if (afterStep) afterStep(step);
}

void ChoreCommit::Changed(const Processor::ProgressRecord& record) {
  Commit::Changed(record);
  application.addChore(&listener, feedId, nullptr, nullptr, true);
}

CommitItem::CommitItem(FXVelmoraApp& application, FXVPropertyView& view,
                       Processor::Messenger& messenger, const FXUnicodeString& caption)
    : FXVPropertyItem(nullptr, caption),
      commit(application, *this, IdFeed),
      application(application),
      view(view),
      messenger(messenger) {}

bool CommitItem::apply() {
  view.showStatus();
  commit.SetDelegate(&messenger);
  commit.Begin(false);
  application.runInWorkerThread(
      [](void*) {
        DaProcessor::Engine().CommitJournal();
        return 1;
      },
      nullptr);
  feed();
  commit.End();
  application.removeChores(this, IdFeed);
  endState = commit.EndState();
  shownAtEnd = view.getShell()->isShown();
  return endState == Processor::kRunEnded;
}

int32_t CommitItem::handleUnmapped(FXObject*, uint32_t selector, void*) {
  if (fxseltype(selector) != MsgChore || fxselid(selector) != IdFeed) return 0;
  feed();
  return 1;
}

void CommitItem::feed() {
  const ProgressFeed::Changes changes = progress.read(commit);
  if (changes.text) statusLabel()->setText(*changes.text);
  if (changes.percent) view.setProgress(*changes.percent);
}

FXLabel* CommitItem::statusLabel() const {
  return static_cast<FXLabel*>(view.getStatusRow()->getFirst());
}

}  // namespace optest
