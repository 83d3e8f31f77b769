#include "operations/da_commit.h"

#include "core/log.h"
#include "core/message_format.h"
#include "core/progress_record.h"
#include "core/scoped_mutex.h"
#include "operations/callback_stack.h"
#include "operations/catalogue_texts.h"
#include "operations/describe_pending.h"
#include "operations/description_list.h"
#include "operations/engine_question.h"
#include "operations/engine_seam.h"
#include "operations/partition_texts.h"

namespace DaProcessor {
namespace {

using Processor::FormatArgument;
using Processor::ProgressRecord;
using Processor::String;

constexpr uint16_t kModule = 1;
constexpr int kFinalStep = 279;
// The engine's error when the application refuses a user operation.
constexpr int32_t kUserOperationRefused = 23;

// Log codes of module 1.
constexpr uint16_t kLogOperationError = 502;
constexpr uint16_t kLogStepProgress = 503;
constexpr uint16_t kLogJournalStep = 504;
constexpr uint16_t kLogLockProgress = 506;

// Catalogue slots.
constexpr int kStepProgressPattern = 143;
constexpr int kJournalStepPattern = 810;
constexpr int kOperationErrorPattern = 836;
constexpr int kLockProgressPattern = 1321;
constexpr int kFinalStepText = 1708;
constexpr int kWorkingText = 1915;

// Error kind, logged first; retry, skip, skip all, cancel.
constexpr uint32_t kSectorErrorFlags = 0x20E11;

struct SectorErrorTexts {
  int caption = 0;
  int text = 0;
};

SectorErrorTexts SectorErrorSlots(int operation) {
  switch (operation) {
    case 2:
      return {780, 779};
    case 3:
      return {786, 785};
    case 4:
      return {784, 783};
    case 5:
      return {782, 781};
    default:
      return {};
  }
}

int EngineAnswerOf(uint32_t button) {
  switch (button) {
    case Processor::kButtonRetry:
      return 5;
    case Processor::kButtonSkip:
      return 2;
    case Processor::kButtonSkipAll:
      return 3;
    default:
      return 1;
  }
}

bool FormatterAvailable() { return Processor::CreateMessageFormat() != nullptr; }

String PartitionName(int partition) {
  String text;
  PartitionText(text, partition);
  return text;
}

// The catalogue pattern filled with the partition's text, logged at information level; the
// text of the record's second line.
String LogPartitionStep(int slot, uint16_t log_code, int partition) {
  std::vector<FormatArgument> arguments;
  arguments.push_back(FormatArgument::Text(PartitionName(partition)));
  String text = FormatCatalogPattern(slot, arguments);
  Processor::LogMessage(Processor::kLogInformation, kModule, log_code, 0,
                        text.getTerminatedBuffer(), nullptr, 0);
  return text;
}

// A record that starts a step: running, the total weight, nothing of the step done yet.
ProgressRecord StepRecord(uint32_t step_mode) {
  ProgressRecord record;
  record.flags = Processor::kProgressState | Processor::kProgressStepMode |
                 Processor::kProgressOverallTotal | Processor::kProgressStepDone |
                 Processor::kProgressStepText | Processor::kProgressStatusText;
  record.state = Processor::kRunStarted;
  record.stepMode = step_mode;
  record.overallTotal = DescriptionTotalWeight();
  record.stepDone = 0;
  record.statusText = OptionalCatalogText(kWorkingText);
  return record;
}

}  // namespace

Commit::Commit() = default;

Commit::~Commit() { LeaveCallbackStack(); }

bool Commit::Begin(bool flag) {
  ScopedMutex hold(GetMutex());
  Reset();
  DescribePendingOperations(0, flag);
  CallbackStack::Instance().PushIfEmpty(this);
  PostStarted();
  last_error_ = 0;
  failed_ = false;
  SetFlags(Flags() & ~kCallbackCancelled);
  return true;
}

void Commit::End() {
  ScopedMutex hold(GetMutex());
  Processor::Commit::End();
  ClearDescriptions();
}

void Commit::Cancel() {
  ScopedMutex hold(GetMutex());
  Engine().Command(da_cmd::kCancel, 1);
  Processor::Commit::Cancel();
  SetFlags(Flags() | kCallbackCancelled);
}

bool Commit::IsCancelled() {
  ScopedMutex hold(GetMutex());
  return (Flags() & kCallbackCancelled) != 0 || Engine().Query(da_qry::kCancelRequested) != 0;
}

uint32_t Commit::EndState() {
  if (IsCancelled()) return Processor::kRunCancelled;
  return LastError() == 0 && !failed_ ? Processor::kRunEnded : Processor::kRunFailed;
}

int32_t Commit::LastError() { return last_error_; }

int Commit::OnSectorError(int disk, int operation, int sector, int) {
  const SectorErrorTexts slots = SectorErrorSlots(operation);
  std::vector<FormatArgument> arguments;
  // The hook carries the sector in an int; as a sector number it is unsigned.
  arguments.push_back(FormatArgument::Int64(static_cast<uint32_t>(sector)));
  arguments.push_back(FormatArgument::Int32(Engine().DiskNumber(disk)));
  String text;
  if (slots.text != 0) text = FormatCatalogPattern(slots.text, arguments);
  return EngineAnswerOf(Ask(EngineQuestion(slots.caption, text, kSectorErrorFlags)));
}

void Commit::OnLockProgress(int partition, int locked, int total) {
  if (IsCancelled()) return;
  ProgressRecord record;
  record.flags = Processor::kProgressStepTotal | Processor::kProgressStepDone;
  record.stepTotal = static_cast<uint32_t>(total);
  record.stepDone = static_cast<uint32_t>(locked);
  if (FormatterAvailable()) {
    record.flags |= Processor::kProgressStatusText;
    record.statusText = LogPartitionStep(kLockProgressPattern, kLogLockProgress, partition);
  }
  Post(record);
}

void Commit::OnStepProgress(int partition, uint8_t, int done, int total) {
  if (IsCancelled()) return;
  ProgressRecord record;
  record.flags = Processor::kProgressStepTotal | Processor::kProgressStepDone;
  record.stepTotal = static_cast<uint32_t>(total);
  record.stepDone = static_cast<uint32_t>(done);
  if (done != total) {
    if (FormatterAvailable()) {
      record.flags |= Processor::kProgressStatusText;
      record.statusText = LogPartitionStep(kStepProgressPattern, kLogStepProgress, partition);
    } else {
      record.stepDone = 0;
    }
  }
  Post(record);
}

void Commit::OnJournalStep(int code) {
  // After a cancel the run is over for the GUI: a step record would take its state back to 2.
  if (IsCancelled()) {
    // The engine drops a Cancel sent before its replay began; ours still holds, so say it again
    // before this entry writes anything.
    Engine().Command(da_cmd::kCancel, 1);
    return;
  }
  ScopedMutex hold(GetMutex());
  if (code == kFinalStep) {
    PostFinalStep();
  } else {
    PostEntryStart();
  }
}

void Commit::PostEntryStart() {
  NextDescription();
  ProgressRecord record = StepRecord(Processor::kStepWithoutProgress);
  record.flags |= Processor::kProgressOverallDone;
  record.overallDone = DescriptionWeightBefore();
  CurrentDescriptionText(record.stepText);
  Post(record);

  String title;
  CurrentDescriptionTitle(title);
  std::vector<FormatArgument> arguments;
  arguments.push_back(FormatArgument::Int32(CurrentDescriptionCode()));
  arguments.push_back(FormatArgument::Text(title));
  Processor::LogMessage(Processor::kLogInformation, kModule, kLogJournalStep, 0,
                        CatalogTextOrEmpty(kJournalStepPattern), arguments.data(),
                        static_cast<int32_t>(arguments.size()));
}

void Commit::PostFinalStep() {
  ProgressRecord record = StepRecord(Processor::kStepWithProgress);
  record.flags |= Processor::kProgressStepTotal;
  record.stepTotal = 1;
  record.stepText = OptionalCatalogText(kFinalStepText);
  Post(record);
}

void Commit::OnOperationError(int disk, int partition, int command, int code, intptr_t text,
                              uint8_t flag) {
  String error;
  ErrorText(error, code, reinterpret_cast<const char*>(text));
  std::vector<FormatArgument> arguments;
  arguments.push_back(FormatArgument::Int32(disk));
  arguments.push_back(FormatArgument::Text(PartitionName(partition)));
  arguments.push_back(FormatArgument::Int32(code));
  arguments.push_back(FormatArgument::Text(error));
  arguments.push_back(FormatArgument::Int32(flag));
  arguments.push_back(FormatArgument::Int32(command == da_cmd::kProbeFileSystem ? 1 : 0));
  Processor::LogMessage(Processor::kLogError, kModule, kLogOperationError, 0,
                        CatalogTextOrEmpty(kOperationErrorPattern), arguments.data(),
                        static_cast<int32_t>(arguments.size()));
  last_error_ = code;
  failed_ = true;
}

void Commit::OnProgress(uint32_t done, uint32_t total) {
  if (IsCancelled()) return;
  ScopedMutex hold(GetMutex());
  uint64_t share = 0;
  if (total != 0) share = uint64_t(done) * CurrentDescriptionWeight() / uint64_t(total);
  ProgressRecord record;
  record.flags = Processor::kProgressStepMode | Processor::kProgressStepTotal |
                 Processor::kProgressStepDone | Processor::kProgressOverallDone;
  record.stepMode = Processor::kStepWithProgress;
  record.stepTotal = total;
  record.stepDone = done;
  record.overallDone = static_cast<uint32_t>(DescriptionWeightBefore() + share);
  Post(record);
}

bool Commit::RunUserOperation(int context, int entry, intptr_t id) {
  const bool ran = Callback::RunUserOperation(context, entry, id);
  // The engine stops the replay on a refusal but reports it through no hook: without this the
  // run would end as a success.
  if (!ran) last_error_ = kUserOperationRefused;
  return ran;
}

}  // namespace DaProcessor
