#pragma once
// A property item that applies by committing the engine's journal on a worker while the GUI keeps
// dispatching, and shows the commit's progress record in its sheet's status row: the step's text
// in the row's label, the overall share in the bar. Shared by the threaded tests and the medium's
// widgets demo. GUI thread, except the commit's hooks.

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>

#include "operations/da_commit.h"
#include "toolkit/text/unicode_string.h"
#include "widgets/dialogs/property_item.h"

class FXLabel;
class FXVPropertyView;
class FXVelmoraApp;

namespace Processor {
class Messenger;
}

namespace optest {

// What changed in a commit's record since the last read: the step's text, and the overall share
// in percent when the overall values changed and their total is known.
class ProgressFeed {
 public:
  struct Changes {
    std::optional<FXUnicodeString> text;
    std::optional<uint32_t> percent;
  };
  Changes read(Processor::Commit& commit);

 private:
  uint32_t revision = 0;
  uint32_t overallDone = 0;
  uint32_t overallTotal = 0;
};

// Tells `listener` of every change to its record with a chore of id `feedId`.
class ChoreCommit : public DaProcessor::Commit {
 public:
  ChoreCommit(FXVelmoraApp& application, FXObject& listener, uint32_t feedId);
  void OnJournalStep(int code) override;
  // On the worker after each journal entry, with the entry's number from 1; set before the run.
  std::function<void(int)> afterStep;

 protected:
  void Changed(const Processor::ProgressRecord& record) override;

 private:
  FXVelmoraApp& application;
  FXObject& listener;
  uint32_t feedId;
  std::atomic<int> steps{0};
};

class CommitItem : public FXVPropertyItem {
 public:
  static constexpr uint32_t IdFeed = 1;

  CommitItem(FXVelmoraApp& application, FXVPropertyView& view, Processor::Messenger& messenger,
             const FXUnicodeString& caption);

  // Shows the status row and commits the journal on a worker, feeding the row until the run has
  // ended; true when it ended in state 5.
  bool apply() override;
  int32_t handleUnmapped(FXObject* sender, uint32_t selector, void* data) override;
  // What changed in the record, into the status row.
  virtual void feed();

  FXLabel* statusLabel() const;

  ChoreCommit commit;
  uint32_t endState = 0;
  // Whether the sheet's window was still shown when the run ended.
  bool shownAtEnd = false;

 protected:
  FXVelmoraApp& application;
  FXVPropertyView& view;

 private:
  Processor::Messenger& messenger;
  ProgressFeed progress;
};

}  // namespace optest
