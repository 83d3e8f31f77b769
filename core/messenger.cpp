#include "core/messenger.h"

#include "core/button_text.h"
#include "core/format_argument.h"
#include "core/log.h"
#include "core/message_catalogue.h"
#include "core/message_format.h"

namespace Processor {
namespace {

constexpr int kLogTextPatternSlot = 1513;  // {0} the text and details, {1} the buttons
constexpr uint32_t kLogLevelBits = 0xF;
constexpr uint32_t kLogButtonText = kButtonTextMnemonics | kButtonTextLowerCase;

}  // namespace

int32_t MessageLogLevel(const Message& message) {
  switch (message.flags & kLogLevelBits) {
    case kMessageError:
      return kLogError;
    case kMessageInformation:
      return kLogInformation;
    case kMessageQuestion:
    case kMessageWarning:
      return kLogWarning;
    default:
      return kLogDebug;
  }
}

String MessageLogText(const Message& message) {
  String body = message.text;
  body.append(u'\n').append(message.details);
  const FormatArgument arguments[] = {
      FormatArgument::Text(body),
      FormatArgument::Text(ButtonSetText(message.flags, kLogButtonText)),
  };
  const char16_t* pattern = CatalogText(kLogTextPatternSlot);
  String text;
  CreateMessageFormat()->Format(text, String(pattern ? pattern : u""), arguments, 2);
  return text;
}

void Messenger::Notify(const Message& message) {
  const int32_t level = MessageLogLevel(message);
  if (level < GetLogLevel()) return;  // spares building a text nobody keeps
  String text = MessageLogText(message);
  LogMessage(level, MessageModule(message.code), MessageNumber(message.code), 0,
             text.getTerminatedBuffer(), nullptr, 0);
}

// The question's line, with the labels of the answer after it.
void Messenger::LogAnswer(const Message& message, uint32_t answer) {
  if (kLogInformation < GetLogLevel()) return;
  String text = MessageLogText(message);
  text.append(u"\n=> ").append(ButtonSetText(answer, kLogButtonText));
  LogMessage(kLogInformation, MessageModule(message.code), MessageNumber(message.code), 0,
             text.getTerminatedBuffer(), nullptr, 0);
}

}  // namespace Processor
