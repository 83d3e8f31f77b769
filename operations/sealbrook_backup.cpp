#include "operations/sealbrook_backup.h"

#include <array>
#include <memory>

#include "core/log.h"
#include "core/message.h"
#include "core/message_format.h"
#include "imaging/cdlist/recorder_info.h"
#include "operations/backup_target.h"
#include "operations/callback.h"
#include "operations/catalogue_texts.h"
#include "operations/da_commit.h"
#include "operations/sealbrook_backup_callback.h"

namespace Sealbrook {
namespace {

// The catalogue text of each event type 0 to 19 (0: none); any other type has kOtherEventText.
constexpr std::array<int, 20> kEventTexts = {0,    2522, 2514, 2528, 2513, 2525, 2520,
                                             2518, 2523, 2524, 2511, 2517, 2521, 2510,
                                             2527, 2509, 2512, 2515, 2516, 2508};
constexpr int kOtherEventText = 2526;
constexpr int kInformationText = 2519;
constexpr int kVolumeText = 2529;
constexpr int32_t kNewMediumEvent = 0;
constexpr int32_t kSafeholdFullEvent = 4;
constexpr int32_t kNoArchiveEvent = 11;
constexpr int32_t kDamagedEvent = 13;
constexpr int32_t kBareEvent = 16;
constexpr int32_t kInformationEvent = 17;
constexpr int32_t kMediumInUseEvent = 19;

// Buttons of the messenger's questions.
constexpr uint32_t kOk = 0x20;
constexpr uint32_t kYes = 0x40;
constexpr uint32_t kRetry = 0x200;
// Flag words: severity, logged, buttons.
constexpr uint32_t kReadFlags = 0x20200;
constexpr uint32_t kReadWarning = 4;
constexpr uint32_t kReadError = 1;
constexpr uint32_t kSafeholdFullFlags = 0x31;
constexpr uint32_t kTapeFlags = 0x20234;
constexpr uint32_t kOverwriteFlags = 0xd3;
constexpr uint32_t kNoArchiveFlags = 0x20214;
constexpr uint32_t kNewMediumFlags = 0x20032;
constexpr uint32_t kOtherEventFlags = 0x20211;
// Message codes of the write side's questions (module 100), and the module of the other events.
constexpr uint16_t kQuestionModule = 100;
constexpr uint16_t kEventModule = 4;
constexpr uint16_t kFirstMediumCode = 3;
constexpr uint16_t kNextMediumCode = 4;
constexpr uint16_t kOverwriteCode = 108;
constexpr uint16_t kTapeInUseCode = 109;
constexpr uint16_t kDamagedTapeCode = 110;
constexpr uint16_t kNoArchiveCode = 112;
constexpr uint16_t kSafeholdFullCode = 113;
// Device kinds of the new-medium question: a CD/DVD recorder, a tape drive, anything else.
constexpr uint32_t kRecorderKind = backupmedia::kCdRecorder;  // 134
constexpr uint32_t kTapeKind = backupmedia::kTapeDrive;       // 135
constexpr uint32_t kOtherKind = 137;
// Texts of the write side.
constexpr int kSafeholdFullText = 141;
constexpr int kSafeholdFullDetail = 140;
constexpr int kDamagedTapeText = 154;
constexpr int kDamagedTapeDetail = 153;
constexpr int kTapeInUseText = 150;
constexpr int kTapeInUseDetail = 149;
constexpr int kOverwriteText = 146;
constexpr int kOverwriteDetail = 145;
constexpr int kNoArchiveText = 148;
constexpr int kNoArchiveDetail = 147;
constexpr int kFirstMediumText = 1239;
constexpr int kNextMediumText = 1248;
constexpr int kNewMediumCaptions = 1507;
constexpr int kNoMediumDetail = 883;
// A formatter could not be made: logged with this text.
constexpr int kNoFormatterText = 811;
constexpr int kNoFormatterReason = 765;
// Texts of the target's description.
constexpr int kSafeholdTargetText = 136;
constexpr int kTapeDriveText = 909;
constexpr int kRecorderText = 877;

Processor::String Catalogue(int slot) {
  return Processor::String(DaProcessor::CatalogTextOrEmpty(slot));
}

// The catalogue pattern formatted with integer arguments.
Processor::String WithNumbers(Processor::MessageFormat& format, int slot,
                              std::initializer_list<int64_t> numbers) {
  std::vector<Processor::FormatArgument> arguments;
  for (int64_t number : numbers) arguments.push_back(Processor::FormatArgument::Int64(number));
  Processor::String out;
  format.Format(out, Catalogue(slot), arguments.data(), int32_t(arguments.size()));
  return out;
}

// The tape questions: OK writes over the tape, Retry appends to it.
int32_t TapeAnswer(uint32_t pressed) {
  if (pressed == kOk) return Backup::kGoOn;
  return pressed == kRetry ? Backup::kAppend : Backup::kGiveUp;
}

int32_t GoOnWhen(uint32_t pressed, uint32_t button) {
  return pressed == button ? Backup::kGoOn : Backup::kGiveUp;
}

void NoFormatter() {
  Processor::LogMessageWithText(Processor::kLogError, kQuestionModule, 0, 0,
                                DaProcessor::CatalogTextOrEmpty(kNoFormatterText),
                                Catalogue(kNoFormatterReason));
}

// The 8-bit text of a fixed field, up to its first zero.
template <size_t N>
Processor::String FieldText(const std::array<char, N>& field) {
  size_t length = 0;
  while (length < N && field[length] != 0) ++length;
  return Processor::String::fromUTF8(icu::StringPiece(field.data(), int32_t(length)));
}

template <size_t N>
Processor::String FieldText16(const std::array<char16_t, N>& field) {
  int32_t length = 0;
  while (length < int32_t(N) && field[size_t(length)] != 0) ++length;
  return Processor::String(field.data(), length);
}

}  // namespace

int EventTextSlot(int32_t event) {
  const bool known = event >= 0 && event < int32_t(kEventTexts.size());
  return known ? kEventTexts[size_t(event)] : kOtherEventText;
}

Backup::~Backup() = default;

int32_t Backup::EngineFlags() { return DaProcessor::Backup::EngineFlags() | 0x10; }

// The engine's calls during the run reach the commit through the backup's callback, which a
// screen's callback already on the stack would otherwise keep to itself.
bool Backup::HandOverImage(DaProcessor::Commit* commit) {
  last_medium_ = 0;
  if (commit == nullptr) return DaProcessor::Backup::HandOverImage(commit);
  BackupCallback callback(*commit);
  DaProcessor::PushCallback(&callback);
  const bool handed_over = DaProcessor::Backup::HandOverImage(commit);
  DaProcessor::PopCallback(&callback);
  return handed_over;
}

bool Backup::TargetText(Processor::String& text) {
  if (Target() == nullptr) return false;
  if (TargetIsSafehold()) {
    text = Catalogue(kSafeholdTargetText);
    return true;
  }
  backupmedia::RecorderInfo device;
  if (!TargetHasDevice() || !GetTargetDevice(device)) return TargetLocation(text);
  text.remove();
  if (device.kind == kTapeKind) text = Catalogue(kTapeDriveText);
  if (device.kind == kRecorderKind) text = Catalogue(kRecorderText);
  Processor::String name = FieldText16(device.drivePath);
  if (name.length() > 0 && name.charAt(name.length() - 1) == u'\\')
    name.truncate(name.length() - 1);
  if (!name.isEmpty()) {
    text.append(u" (").append(name).append(u")");
  } else if (device.vendor[0] != 0) {
    text.append(u" (").append(FieldText(device.vendor)).append(u" ");
    text.append(FieldText(device.product)).append(u")");
  }
  Processor::String path;
  if (TargetName(path) && !path.isEmpty()) text.append(u"\\").append(path);
  return true;
}

Processor::String Backup::EventText(int32_t event) {
  const int slot = EventTextSlot(event);
  return slot == 0 ? Processor::String() : Catalogue(slot);
}

bool Backup::TargetNeedsMedium() { return TargetIsRemovable() || TargetHasDevice(); }

int32_t Backup::ReadEvent(intptr_t argument, int32_t event) {
  std::unique_ptr<Processor::MessageFormat> format = Processor::CreateMessageFormat();
  if (format == nullptr) {
    NoFormatter();
    return kGiveUp;
  }
  Processor::String pattern = event == kInformationEvent ? Catalogue(kInformationText)
                                                         : EventText(event);
  if (event != kInformationEvent && event != kBareEvent) pattern.append(Catalogue(kVolumeText));
  Processor::Message message;
  message.flags = kReadFlags | (event == kInformationEvent ? kReadWarning : kReadError);
  const Processor::FormatArgument number = Processor::FormatArgument::Int64(int64_t(argument));
  format->Format(message.text, pattern, &number, 1);
  return GoOnWhen(Ask(message), kRetry);
}

int32_t Backup::WriteEvent(intptr_t argument, int32_t event) {
  const uint32_t previous = last_medium_;
  last_medium_ = uint32_t(argument);
  const bool asks_for_media = TargetNeedsMedium();
  if (event == kNewMediumEvent && !asks_for_media) return kGoOn;
  std::unique_ptr<Processor::MessageFormat> format = Processor::CreateMessageFormat();
  if (format == nullptr) {
    NoFormatter();
    return kGiveUp;
  }
  Processor::Message message;
  auto fill = [&](uint16_t module, uint16_t code, int text, Processor::String detail,
                  uint32_t flags) {
    message.code = Processor::MakeMessageCode(module, code);
    message.text = Catalogue(text);
    message.details = detail;
    message.flags = flags;
  };
  const bool tape = TargetIsTape();
  if (TargetIsSafehold() && event == kSafeholdFullEvent) {
    fill(kQuestionModule, kSafeholdFullCode, kSafeholdFullText, Catalogue(kSafeholdFullDetail),
         kSafeholdFullFlags);
    Ask(message);
    return kGiveUp;
  }
  if (tape && event == kDamagedEvent) {
    fill(kQuestionModule, kDamagedTapeCode, kDamagedTapeText, Catalogue(kDamagedTapeDetail),
         kTapeFlags);
    return TapeAnswer(Ask(message));
  }
  if (tape && event == kMediumInUseEvent) {
    if (TapeOverwriteAllowed()) return kGoOn;
    fill(kQuestionModule, kTapeInUseCode, kTapeInUseText,
         WithNumbers(*format, kTapeInUseDetail, {0, 0}), kTapeFlags);
    return TapeAnswer(Ask(message));
  }
  if (event == kMediumInUseEvent && argument == 0) {
    fill(kQuestionModule, kOverwriteCode, kOverwriteText, Catalogue(kOverwriteDetail),
         kOverwriteFlags);
    return GoOnWhen(Ask(message), kYes);
  }
  if (event == kNoArchiveEvent && argument == 0) {
    fill(kQuestionModule, kNoArchiveCode, kNoArchiveText, Catalogue(kNoArchiveDetail),
         kNoArchiveFlags);
    return GoOnWhen(Ask(message), kRetry);
  }
  if (event == kInformationEvent && argument == 0) return kGoOn;
  if (event == kNewMediumEvent) {
    backupmedia::RecorderInfo device;
    const uint32_t kind = GetTargetDevice(device) ? device.kind : kOtherKind;
    if (previous == 0) {
      if (kind == kTapeKind && TapeOverwriteAllowed()) return kGoOn;
      const int detail = kind == kRecorderKind ? 1236 : kind == kTapeKind ? 1237 : 1238;
      fill(kQuestionModule, kFirstMediumCode, kFirstMediumText, Catalogue(detail),
           kNewMediumFlags);
    } else {
      const int detail = kind == kRecorderKind ? 1245 : kind == kTapeKind ? 1246 : 1247;
      fill(kQuestionModule, kNextMediumCode, kNextMediumText,
           WithNumbers(*format, detail, {int64_t(previous)}), kNewMediumFlags);
    }
    message.customLabels = Catalogue(kNewMediumCaptions);
    return GoOnWhen(Ask(message), kOk);
  }
  Processor::String detail;
  if (!asks_for_media)
    detail = Catalogue(kNoMediumDetail);
  else if (event != kBareEvent)
    detail = WithNumbers(*format, kVolumeText, {int64_t(argument)});
  message.code = Processor::MakeMessageCode(kEventModule, uint16_t(event));
  message.text = EventText(event);
  message.details = detail;
  message.flags = kOtherEventFlags;
  return GoOnWhen(Ask(message), kRetry);
}

}  // namespace Sealbrook
