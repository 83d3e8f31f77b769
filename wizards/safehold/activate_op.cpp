#include "wizards/safehold/activate_op.h"

#include "diskadmin/da_app.h"
#include "operations/callback.h"
#include "operations/catalogue_texts.h"
#include "operations/engine_seam.h"
#include "wizards/loader/recovery_loader.h"
#include "wizards/safehold/journal_probe.h"

namespace wizards {

using DaProcessor::Engine;

intptr_t markValue(const char16_t* mark) { return reinterpret_cast<intptr_t>(mark); }

ActivateOp::ActivateOp(FXVDaApp* application, uint32_t options, Installer installer)
    : app(application),
      optionBits(options),
      install(installer != nullptr ? installer : &installRecoveryLoader) {}

void ActivateOp::describe(Processor::String& text) {
  text = Processor::String(DaProcessor::CatalogTextOrEmpty(
      (optionBits & MarkerOnly) != 0 ? kMarkerOnlyText : kActivateLoaderText));
}

bool ActivateOp::execute() {
  Processor::Progress* progress = app;
  Processor::Messenger* errors = nullptr;
  if (app != nullptr) errors = static_cast<DaProcessor::Commit*>(app);
  // Found by its label the partition has no backup place, so no marker can be written there.
  if ((optionBits & ByLabel) != 0)
    return install(InstallBootSide | FindSafeholdByLabel, progress, errors, {}) == 1;
  const uint32_t flags = (optionBits & MarkerOnly) != 0 ? 0u : uint32_t(InstallBootSide);
  return install(flags, progress, errors, Processor::String(kSafeholdMarkerName)) == 1;
}

void queueActivateOp(FXVDaApp* application, bool markerOnly, bool byLabel,
                     ActivateOp::Installer installer) {
  Engine().Command(da_cmd::kPushValue, da_cmd::kJournalOff);
  Engine().Command(da_cmd::kJournalOff, 0);
  Engine().Command(da_cmd::kStepMark, markValue(kActivateMark));
  Engine().Command(da_cmd::kFinishPending, 0);
  Engine().Command(da_cmd::kCheckpoint, 0);
  uint32_t options = 0;
  if (markerOnly) options |= ActivateOp::MarkerOnly;
  if (byLabel) options |= ActivateOp::ByLabel;
  // The registry owns it from here; the engine releases it with its journal entry.
  auto* operation = new ActivateOp(application, options, installer);
  operation->Enqueue();
  Engine().Command(da_cmd::kPopValue, da_cmd::kJournalOff);
}

void undoToMark() {
  DaProcessor::PushEngineSelection2();
  Engine().Command(da_cmd::kPushValue, da_cmd::kJournalOff);
  Engine().Command(da_cmd::kJournalOff, 0);
  while (journal().lastMarkValue() != markValue(kActivateMark)) {
    const intptr_t before = journal().undoPosition();
    Engine().UndoToMark();
    if (journal().undoPosition() == before) break;
  }
  Engine().UndoToMark();
  Engine().Command(da_cmd::kPopValue, da_cmd::kJournalOff);
  Engine().Command(da_cmd::kFinishPending, 0);
  DaProcessor::PopEngineSelection2();
}

}  // namespace wizards
