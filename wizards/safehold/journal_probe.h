#pragma once
// What the safehold steps read of the engine's operation journal besides its commands: the mark
// that the next undo step goes back to, and where the undo position stands, so that a walk of
// undo steps can stop when one changes nothing. The real engine's journal answers unless a test
// installed another. Engine thread.

#include <cstdint>

namespace wizards {

class JournalProbe {
 public:
  virtual ~JournalProbe() = default;
  // The value of the mark that the next undo step takes back; 0 when there is none.
  virtual intptr_t lastMarkValue() = 0;
  // Equal before and after an undo step that changed nothing.
  virtual intptr_t undoPosition() = 0;
  // Moves the undo position back to the journal's start, dropping every queued operation. A probe
  // that models no start leaves it alone.
  virtual void undoToStart() {}
};

JournalProbe& journal();
// Not owned; null puts the real engine's journal back.
void setJournal(JournalProbe* probe);

}  // namespace wizards
