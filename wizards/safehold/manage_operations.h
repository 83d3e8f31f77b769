#pragma once
// What the safehold management wizard puts into the engine's journal for the user's choices, and
// how it takes it back: the size operation (grow, shrink, create, delete) with, for a creation,
// the F11 activation after it; or the removal of the partition labelled "VELMORA SVC", whose room
// goes to the last partition before it with a file system. The wizard's pages fill the choices;
// these steps read them. GUI thread, the size operation's planning and queueing on a worker.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/string.h"
#include "operations/da_holder.h"
#include "operations/size_operation.h"
#include "wizards/safehold/activate_op.h"

class FXVDaApp;

namespace wizards {

// The label of the partition that the F11 wizard activates in place of a safehold.
inline constexpr char16_t kLabelledPartitionName[] = u"VELMORA SVC";
// The creation's summary: volumes used without their lock, the disk, the size.
inline constexpr int kCreationSummaryText = 1439;

struct SafeholdChoices {
  enum Action : int32_t { Resize = 0, DeleteSafehold = 1, RemoveLabelled = 2 };
  enum SubAction : int32_t { Grow = 0, Shrink = 1, Create = 2, RemoveLabelledPartition = 3 };
  enum LoaderChoice : int32_t { ActivateLoader = 0, MarkerOnly = 1 };

  FXVDaApp* application = nullptr;  // not owned; null runs everything on the calling thread
  int32_t action = Resize;
  int32_t subAction = Grow;
  int32_t loaderChoice = ActivateLoader;
  std::unique_ptr<DaProcessor::SizeOperation> operation;
  // The partitions checked in the partition browser, in browser order (read for a deletion).
  std::vector<uint32_t> checkedPartitions;
  // Finds the "VELMORA SVC" partition (the recovery loader's search unless a test sets another).
  uint32_t (*findLabelled)() = nullptr;
  // The installer the activation runs (the recovery loader's unless a test sets another).
  ActivateOp::Installer installer = nullptr;
  // Set while an activation, or the removal, of these choices is in the journal.
  bool activationQueued = false;
  bool removalQueued = false;
};

// The choices' steps into the journal; false when a step was refused (nothing of it stays).
bool queueOperations(SafeholdChoices& choices);
// Takes back what queueOperations put into the journal.
void undoOperations(SafeholdChoices& choices);
// The creation's summary for the pending operations' list; empty unless creating.
Processor::String describeCreation(SafeholdChoices& choices);
// The operation's limits and its entry into the journal, each on a worker when called on the GUI
// thread, under the wait cursor and the busy state.
bool planOperation(SafeholdChoices& choices);
bool queueSizeOperation(SafeholdChoices& choices);

// The removal of the "VELMORA SVC" partition with its room handed to the heir; false when there is
// no such partition or a lock is refused.
bool removeLabelledPartition(uint32_t (*findLabelled)());

// The heir's size once the partition after it is gone: up to the end of the room the engine offers
// the edit, never below its present size.
uint32_t heirSize(uint32_t heirStart, uint32_t presentSize, uint32_t regionStart,
                  uint32_t regionSize);

}  // namespace wizards
