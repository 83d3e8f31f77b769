#include "operations/sealbrook_backup.h"

#include "core/message.h"
#include "operations/backup_log.h"
#include "operations/backup_target.h"
#include "operations/callback.h"
#include "operations/callback_delegator.h"
#include "operations/catalogue_texts.h"
#include "operations/da_commit.h"

namespace Sealbrook {
namespace {

// Slots of the events' texts (by event number) and of the target's wording.
constexpr int kEventTextSlots = 2230;
constexpr int kLastEvent = 19;
constexpr int kMediumEvent = 0;
constexpr int kNewArchiveEvent = 17;
constexpr int kDamagedEvent = 13;
constexpr int kMediumInUseEvent = 19;
constexpr int kInsertMediumSlot = 2250;
constexpr int kFileTargetSlot = 2251;
constexpr int kRecorderTargetSlot = 2252;
constexpr int kTapeTargetSlot = 2253;
constexpr int kSafeholdTargetSlot = 2254;
constexpr int kOverwriteTapeSlot = 2255;
// The media's answer for a medium the user did not give.
constexpr int32_t kUserCancelled = 15;
// Questions of the media's events, in the backup log's module.
constexpr uint16_t kEventQuestionBase = 1100;

uint32_t EventQuestionCode(int32_t event) {
  return Processor::MakeMessageCode(DaProcessor::kBackupLogModule,
                                    uint16_t(kEventQuestionBase + event));
}

// 0 (go on) when the user chose one of the go-on buttons, else the event itself (give up).
int32_t AnswerOf(uint32_t pressed, uint32_t go_on, int32_t event) {
  return (pressed & go_on) != 0 ? 0 : (event == 0 ? kUserCancelled : event);
}

}  // namespace

Backup::~Backup() = default;

int32_t Backup::EngineFlags() { return DaProcessor::Backup::EngineFlags() | 0x10; }

// The engine's calls during the run reach the commit through the application's callback, which a
// screen's callback already on the stack would otherwise keep to itself.
bool Backup::HandOverImage(DaProcessor::Commit* commit) {
  if (commit == nullptr) return DaProcessor::Backup::HandOverImage(commit);
  DaProcessor::CallbackDelegator delegator(*commit);
  DaProcessor::PushCallback(&delegator);
  const bool handed_over = DaProcessor::Backup::HandOverImage(commit);
  DaProcessor::PopCallback(&delegator);
  return handed_over;
}

bool Backup::TargetText(Processor::String& text) {
  const DaProcessor::TargetId* target = Target();
  if (target == nullptr) return false;
  if (target->IsSafehold()) {
    text = DaProcessor::CatalogTextOrEmpty(kSafeholdTargetSlot);
    return true;
  }
  Processor::String location;
  if (!TargetLocation(location)) return false;
  const int slot = target->IsTape()      ? kTapeTargetSlot
                   : target->HasDevice() ? kRecorderTargetSlot
                                         : kFileTargetSlot;
  std::vector<Processor::FormatArgument> arguments;
  arguments.push_back(Processor::FormatArgument::Text(location));
  text = DaProcessor::FormatCatalogPattern(slot, arguments);
  return true;
}

Processor::String Backup::EventText(int32_t event) {
  if (event <= 0 || event > kLastEvent) return {};
  return DaProcessor::CatalogTextOrEmpty(kEventTextSlots + event);
}

bool Backup::TargetNeedsMedium() { return TargetIsRemovable() || TargetHasDevice(); }

int32_t Backup::ReadEvent(intptr_t argument, int32_t event) {
  return AskEvent(argument, event, false);
}

// A new volume on a fixed file system needs nobody. A tape that holds something else (another
// archive, or data of no archive) is overwritten only when the user allowed it.
int32_t Backup::WriteEvent(intptr_t argument, int32_t event) {
  if (event == kMediumEvent && !TargetNeedsMedium()) return 0;
  const bool overwrite = TargetIsTape() && (event == kDamagedEvent || event == kMediumInUseEvent);
  if (overwrite && TapeOverwriteAllowed()) return 0;
  return AskEvent(argument, event, overwrite);
}

int32_t Backup::AskEvent(intptr_t argument, int32_t event, bool overwrite) {
  Processor::Message message;
  message.code = EventQuestionCode(event);
  uint32_t kind = Processor::kMessageWarning;
  uint32_t go_on = Processor::kButtonRetry;
  uint32_t stop = Processor::kButtonCancel;
  if (event == kMediumEvent) {
    std::vector<Processor::FormatArgument> arguments;
    arguments.push_back(Processor::FormatArgument::Int64(int64_t(argument)));
    message.text = DaProcessor::FormatCatalogPattern(kInsertMediumSlot, arguments);
    kind = Processor::kMessageInformation;
    go_on = Processor::kButtonOk;
  } else {
    message.text = overwrite
                       ? Processor::String(DaProcessor::CatalogTextOrEmpty(kOverwriteTapeSlot))
                       : EventText(event);
    if (overwrite || event == kNewArchiveEvent || event == kMediumInUseEvent) {
      kind = Processor::kMessageQuestion;
      go_on = Processor::kButtonYes;
      stop = Processor::kButtonNo;
    }
  }
  message.flags = kind | go_on | stop | Processor::kMessageLogFirst;
  return AnswerOf(Ask(message), go_on, event);
}

}  // namespace Sealbrook
