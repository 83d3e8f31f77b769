#include "wizards/safehold/journal_probe.h"

#include "disk/da_engine.h"
#include "disk/da_journal.h"

namespace wizards {
namespace {

class EngineJournal : public JournalProbe {
 public:
  intptr_t lastMarkValue() override { return da_journal_value_at_undo(false, 0); }
  intptr_t undoPosition() override { return reinterpret_cast<intptr_t>(da_engine.undo_mark); }
  void undoToStart() override { da_set_undo_position(false, true, 0); }
};

EngineJournal engineJournal;
JournalProbe* installed = nullptr;

}  // namespace

JournalProbe& journal() { return installed != nullptr ? *installed : engineJournal; }

void setJournal(JournalProbe* probe) { installed = probe; }

}  // namespace wizards
