#include "wizards/safehold/manage_operations.h"

#include <algorithm>

#include "core/format_argument.h"
#include "core/size_text.h"
#include "diskadmin/da_app.h"
#include "operations/callback.h"
#include "operations/catalogue_texts.h"
#include "operations/description_list.h"
#include "operations/engine_seam.h"
#include "operations/holder_factories.h"
#include "operations/partition_texts.h"
#include "wizards/framework/engine_beside_gui.h"
#include "wizards/loader/recovery_loader.h"

namespace wizards {
namespace {

using DaProcessor::Engine;

// The busy state's progress record of a planning or queueing run.
constexpr uint32_t kBusyProgressFlags = 0x1040;

struct SizeStep {
  DaProcessor::SizeOperation* operation;
  bool plan;
};

int32_t runSizeStep(void* argument) {
  auto* step = static_cast<SizeStep*>(argument);
  return (step->plan ? step->operation->ComputeLimits() : step->operation->Prepare()) ? 1 : 0;
}

bool runOnWorker(SafeholdChoices& choices, bool plan) {
  if (!choices.operation) return false;
  SizeStep step{choices.operation.get(), plan};
  FXVDaApp* app = choices.application;
  if (app == nullptr || !app->isGuiThread()) return runSizeStep(&step) != 0;
  app->beginWaitCursor();
  const int32_t busy = app->beginBusy();
  FXVProgressRecord record;
  record.flags = kBusyProgressFlags;
  app->postProgress(record);
  // The wait's nested loop hands the GUI to the worker's calls: it must hold it.
  const bool done =
      withGuiHeld([app, &step] { return app->runInWorkerThread(runSizeStep, &step) != 0; });
  app->endBusy(busy);
  app->endWaitCursor();
  return done;
}

uint32_t (*labelledFinder(const SafeholdChoices& choices))() {
  return choices.findLabelled != nullptr ? choices.findLabelled : &findSafeholdByLabel;
}

// Takes the partition for editing; refused: the step's group back, recording off, false.
bool lockForEdit(uint32_t partition) {
  Engine().Command(da_cmd::kSelectPartitionByHandle, partition);
  if (Engine().Command(da_cmd::kLockVolume, 1) == 1) return true;
  Engine().UndoToMark();
  Engine().Command(da_cmd::kJournalOff, 1);
  return false;
}

// The last partition with a file system of the walk that the labelled search set up.
uint32_t findHeir() {
  uint32_t heir = 0;
  Engine().Command(da_cmd::kSelectPartitionByNumber, 0);
  for (;;) {
    Engine().Command(da_cmd::kNextViewNode, 0);
    if (Engine().Query(da_qry::kCurrentPartition) == 0) break;
    if (Engine().Query(da_qry::kIsPartition) != 0)
      heir = uint32_t(Engine().Query(da_qry::kPartitionHandle));
  }
  return heir;
}

void refillFromChecked(SafeholdChoices& choices) {
  DaProcessor::SizeOperation& operation = *choices.operation;
  operation.ClearPartitions();
  for (uint32_t partition : choices.checkedPartitions) {
    Engine().Command(da_cmd::kSelectPartitionByHandle, partition);
    std::unique_ptr<DaProcessor::DaHolder> holder = DaProcessor::CurrentPartitionHolder();
    if (holder && holder->IsPartition())
      operation.AddPartition(static_cast<DaProcessor::DaPartition*>(holder.release()));
  }
}

void addCreationSummary(SafeholdChoices& choices) {
  Processor::String text = describeCreation(choices);
  if (text.isEmpty()) return;
  DaProcessor::SetDescriptionFlag(0);
  DaProcessor::AddDescription(text, 0);
  DaProcessor::NextDescription();
}

}  // namespace

uint32_t heirSize(uint32_t heirStart, uint32_t presentSize, uint32_t regionStart,
                  uint32_t regionSize) {
  const uint64_t regionEnd = uint64_t(regionStart) + regionSize;
  if (heirStart < regionStart || regionEnd <= heirStart) return presentSize;
  return uint32_t(std::max<uint64_t>(presentSize, regionEnd - heirStart));
}

bool removeLabelledPartition(uint32_t (*findLabelled)()) {
  const uint32_t labelled = findLabelled();
  if (labelled == 0) return false;
  Engine().Command(da_cmd::kJournalOff, 0);
  Engine().Command(da_cmd::kStepMark, markValue(kSizeMark));
  if (!lockForEdit(labelled)) return false;
  Engine().Command(da_cmd::kRemovePartition, 0);
  Engine().Command(da_cmd::kJournalOff, 1);
  const uint32_t heir = findHeir();
  if (heir == 0) return true;
  Engine().Command(da_cmd::kJournalOff, 0);
  if (!lockForEdit(heir)) return false;
  const auto start = uint32_t(Engine().Query(da_qry::kStart));
  const auto present = uint32_t(Engine().Query(da_qry::kSize));
  // A resize of its own kind, which keeps the file system and offers the room the edit may use.
  DaProcessor::OpenResizeEdit();
  const uint32_t size = heirSize(start, present, uint32_t(Engine().Query(da_qry::kRegionStart)),
                                 uint32_t(Engine().Query(da_qry::kRegionSize)));
  // The start is named too: the engine would otherwise place the edit anywhere in its room.
  Engine().Command(da_cmd::kRequestedStart, start);
  Engine().Command(da_cmd::kRequestedSize, size);
  Engine().Command(da_cmd::kFinishPending, 0);
  Engine().Command(da_cmd::kJournalOff, 1);
  return true;
}

bool planOperation(SafeholdChoices& choices) { return runOnWorker(choices, true); }

bool queueSizeOperation(SafeholdChoices& choices) { return runOnWorker(choices, false); }

// The steps' own engine commands run with the GUI lock given up: the engine asks its callbacks
// (lock questions, the activation's user operation) holding its callback stack, which comes
// before the GUI lock. The size operation's queueing waits for its worker with the GUI held.
bool queueOperations(SafeholdChoices& choices) {
  if (choices.subAction == SafeholdChoices::RemoveLabelledPartition) {
    choices.removalQueued = withEngineBesideGui(
        [&choices] { return removeLabelledPartition(labelledFinder(choices)); });
    return choices.removalQueued;
  }
  if (!choices.operation) return false;
  if (choices.action == SafeholdChoices::DeleteSafehold) {
    withEngineBesideGui([&choices] {
      refillFromChecked(choices);
      return true;
    });
  }
  if (!queueSizeOperation(choices)) return false;
  withEngineBesideGui([&choices] {
    if (choices.subAction == SafeholdChoices::Create) {
      queueActivateOp(choices.application,
                      choices.loaderChoice != SafeholdChoices::ActivateLoader, false,
                      choices.installer);
      choices.activationQueued = true;
    }
    addCreationSummary(choices);
    return true;
  });
  return true;
}

void undoOperations(SafeholdChoices& choices) {
  if (choices.subAction == SafeholdChoices::RemoveLabelledPartition) {
    // A refused or impossible removal left nothing: an undo step would take an earlier one.
    if (choices.removalQueued) Engine().UndoToMark();
    choices.removalQueued = false;
    return;
  }
  // Newest first: the activation was queued after the size operation, and an undo step takes back
  // the last group.
  if (choices.activationQueued) {
    undoToMark();
    choices.activationQueued = false;
  }
  if (choices.operation) choices.operation->Revert();
}

Processor::String describeCreation(SafeholdChoices& choices) {
  if (choices.subAction != SafeholdChoices::Create || !choices.operation) return {};
  DaProcessor::SizeOperation& operation = *choices.operation;
  Processor::String where;
  DaProcessor::WithSavedSelection([&] {
    if (operation.target() != nullptr) operation.target()->Select();
    return DaProcessor::PartitionText(where, 0);
  });
  Engine().Command(da_cmd::kPushValue, da_cmd::kKeepLocks);
  Engine().Command(da_cmd::kKeepLocks, 0);
  Engine().Command(da_cmd::kDiscardRedo, 1);
  std::vector<Processor::FormatArgument> arguments;
  arguments.push_back(
      Processor::FormatArgument::Int32(int32_t(Engine().Query(da_qry::kOpenVolumeCount))));
  arguments.push_back(Processor::FormatArgument::Text(where));
  arguments.push_back(Processor::FormatArgument::Text(Processor::FormatSize(
      double(operation.requested_size()), Processor::kAutoSizeUnit, Processor::kAutoSizeDecimals)));
  Processor::String text = DaProcessor::FormatCatalogPattern(kCreationSummaryText, arguments);
  Engine().Command(da_cmd::kPopValue, da_cmd::kKeepLocks);
  return text;
}

}  // namespace wizards
