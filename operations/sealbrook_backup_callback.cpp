#include "operations/sealbrook_backup_callback.h"

#include <vector>

#include "core/log.h"
#include "core/markup.h"
#include "core/message.h"
#include "operations/catalogue_texts.h"
#include "operations/partition_texts.h"

namespace Sealbrook {
namespace {

constexpr int kCancelled = 34;
constexpr int kPartitionFailed = 33;
// The engine's codes that have a text of their own, and the range wrapped in the engine's words.
constexpr int kReadFailed = 3;
constexpr int kWriteFailed = 4;
constexpr int kSafeholdNoRoom = 21;
constexpr int kFirstWrapped = 5;
constexpr int kLastWrapped = 30;
constexpr int kPartitionFailedText = 2073;
constexpr int kReadFailedText = 2043;
constexpr int kWriteFailedText = 2044;
constexpr int kSafeholdNoRoomText = 140;
constexpr int kWrappedText = 799;
constexpr int kGoOnText = 759;
// Questions: a skippable error (warning, logged, OK and Cancel), a final one (error, logged).
constexpr uint32_t kSkippableFlags = 0x20034;
constexpr uint32_t kFinalFlags = 0x11;
constexpr uint32_t kOkButton = 0x20;
constexpr uint16_t kEngineErrorModule = 7;

Processor::String Formatted(int slot, const Processor::String& argument) {
  std::vector<Processor::FormatArgument> arguments;
  arguments.push_back(Processor::FormatArgument::Text(argument));
  return DaProcessor::FormatCatalogPattern(slot, arguments);
}

Processor::String ErrorQuestion(int partition, int code, intptr_t data) {
  Processor::String error;
  DaProcessor::ErrorText(error, code, reinterpret_cast<const char*>(data));
  if (code == kPartitionFailed && partition != 0) {
    Processor::String name;
    DaProcessor::PartitionText(name, partition);
    // A partition's name may hold its label: shown as written, never read as markup.
    return Formatted(kPartitionFailedText, Processor::LiteralMarkup(name));
  }
  if (code == kReadFailed) return DaProcessor::CatalogTextOrEmpty(kReadFailedText);
  if (code == kSafeholdNoRoom) return DaProcessor::CatalogTextOrEmpty(kSafeholdNoRoomText);
  if (code == kWriteFailed) return DaProcessor::CatalogTextOrEmpty(kWriteFailedText);
  if (code >= kFirstWrapped && code <= kLastWrapped) return Formatted(kWrappedText, error);
  return error;
}

}  // namespace

void BackupCallback::OnOperationError(int disk, int partition, int command, int code,
                                      intptr_t text, uint8_t flag) {
  onError(disk, partition, command, code, text, flag);
}

void BackupCallback::onError(int disk, int partition, int command, int code, intptr_t text,
                             uint8_t flag) {
  const bool mayGoOn = flag != 0;
  DaProcessor::Commit& commit = Delegate();
  if (code == kCancelled) commit.Cancel();
  if (code != kCancelled && !commit.IsCancelled()) {
    Processor::Message question;
    question.text = ErrorQuestion(partition, code, text);
    if (mayGoOn) {
      question.text.append(Processor::String(DaProcessor::CatalogTextOrEmpty(kGoOnText)));
      question.flags = kSkippableFlags;
      if (Ask(question) != kOkButton) commit.Cancel();
    } else {
      question.code = Processor::MakeMessageCode(kEngineErrorModule, uint16_t(code));
      question.flags = kFinalFlags;
      Ask(question);
    }
  }
  CallbackDelegator::OnOperationError(disk, partition, command, code, text, flag);
}

}  // namespace Sealbrook
