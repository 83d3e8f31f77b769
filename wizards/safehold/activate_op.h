#pragma once
// The F11 activation as a journaled user operation: queued by the wizards on the GUI thread, run
// by the commit's worker after the journal's partitions exist on the disks, where it installs the
// recovery loader. queueActivateOp and undoToMark put it into the journal after its own mark and
// take it back to and including that mark.

#include <cstdint>

#include "core/messenger.h"
#include "core/progress.h"
#include "core/string.h"
#include "operations/user_operation.h"

class FXVDaApp;

namespace wizards {

// The journal marks of the safehold steps. Marks are compared by their text's address: the engine
// keeps the value it was given, and these texts live as long as the program.
inline constexpr char16_t kActivateMark[] = u"ActivateVSH";
inline constexpr char16_t kSizeMark[] = u"MARK";
intptr_t markValue(const char16_t* mark);

// The name of the file that marks a volume as the program's safehold.
inline constexpr char16_t kSafeholdMarkerName[] = u"7E2F0537_E793_4461_B7B6_73A47574E9C1";

// Catalogue slots of the activation's description: marker only, and the loader.
inline constexpr int kMarkerOnlyText = 2609;
inline constexpr int kActivateLoaderText = 2570;

class ActivateOp : public DaProcessor::UserOperation {
 public:
  enum Options : uint32_t {
    MarkerOnly = 0x1,
    ByLabel = 0x2,
  };
  using Installer = int (*)(uint32_t flags, Processor::Progress* progress,
                            Processor::Messenger* errors, const Processor::String& markerText);

  // application may be null: the installer then runs without progress and error messengers.
  ActivateOp(FXVDaApp* application, uint32_t options, Installer installer = nullptr);

  int32_t weight() const { return 100; }
  void describe(Processor::String& text);
  // Runs the installer; true exactly when it answered 1. The commit's worker.
  bool execute();

  int32_t EngineValue() override { return weight(); }
  void Describe(Processor::String& text) override { describe(text); }
  bool Run() override { return execute(); }

  uint32_t options() const { return optionBits; }

 private:
  FXVDaApp* app;
  uint32_t optionBits;
  Installer install;
};

// Queues a new activation under its own mark, with the options the two switches give.
void queueActivateOp(FXVDaApp* application, bool markerOnly, bool byLabel,
                     ActivateOp::Installer installer = nullptr);
// Takes the journal back to and including the last activation's mark, the engine's selection
// kept.
void undoToMark();

}  // namespace wizards
