#include "core/log.h"

#include <atomic>
#include <vector>

#include "core/message_format.h"
#include "core/number_text.h"

namespace Processor {

namespace {

std::atomic<int32_t> g_log_level{kLogInformation};

void DiscardLogText(int32_t, uint16_t, uint16_t, const char*, intptr_t, intptr_t) {}

// Channel 2's primary output: the text in the default code page, handed to the same end as
// channel 1's.
void ConvertAndDiscard(int32_t level, uint16_t module, uint16_t number, const char16_t* text,
                       intptr_t reserved1, intptr_t reserved2) {
  if (!text || !*text) return DiscardLogText(level, module, number, "", reserved1, reserved2);
  const String wide(true, text, -1);
  std::vector<char> narrow(3 * (size_t(wide.length()) + 1));
  UErrorCode status = U_ZERO_ERROR;
  wide.extract(narrow.data(), int32_t(narrow.size()), nullptr, status);
  if (U_FAILURE(status)) narrow[0] = '\0';
  DiscardLogText(level, module, number, narrow.data(), reserved1, reserved2);
}

// Made on first use, so that logging from a static initialiser finds them, and emptied at exit.
LogChannel<char>& Channel8() {
  static LogChannel<char> channel(DiscardLogText);
  return channel;
}

LogChannel<char16_t>& Channel16() {
  static LogChannel<char16_t> channel(ConvertAndDiscard);
  return channel;
}

}  // namespace

const char* SeverityLetter(int32_t level) {
  switch (level) {
    case kLogDebug:
      return "D";
    case kLogInformation:
      return "I";
    case kLogWarning:
      return "W";
    case kLogError:
    case 5:
      return "E";
    default:
      return "?";
  }
}

void SetLogLevel(int32_t level) { g_log_level.store(level, std::memory_order_relaxed); }

int32_t GetLogLevel() { return g_log_level.load(std::memory_order_relaxed); }

void LogSink(int32_t level, uint16_t module, uint16_t number, const char16_t* text,
             intptr_t reserved1, intptr_t reserved2) {
  Channel16().Dispatch(GetLogLevel(), level, module, number, text, reserved1, reserved2);
}

void LogSink8(int32_t level, uint16_t module, uint16_t number, const char* text, intptr_t reserved1,
              intptr_t reserved2) {
  Channel8().Dispatch(GetLogLevel(), level, module, number, text, reserved1, reserved2);
}

void AddLogCallback(LogOutput8 output) { Channel8().Add(output); }
void RemoveLogCallback(LogOutput8 output) { Channel8().Remove(output); }
void AddLogCallback16(LogOutput output) { Channel16().Add(output); }
void RemoveLogCallback16(LogOutput output) { Channel16().Remove(output); }

void LogMessage(int32_t level, uint16_t module, uint16_t number, intptr_t reserved,
                const char16_t* text, const FormatArgument* arguments, int32_t count) {
  if (level < GetLogLevel()) return;
  if (count <= 0 || !text) {
    LogSink(level, module, number, text ? text : u"", reserved, 0);
    return;
  }
  String formatted;
  CreateMessageFormat()->Format(formatted, String(true, text, -1), arguments, count);
  LogSink(level, module, number, formatted.getTerminatedBuffer(), reserved, 0);
}

void LogMessageWithText(int32_t level, uint16_t module, uint16_t number, intptr_t reserved,
                        const char16_t* pattern, const String& argument) {
  const FormatArgument text = FormatArgument::Text(argument);
  LogMessage(level, module, number, reserved, pattern, &text, 1);
}

int32_t FormatLogLine(String& out, int32_t level, uint16_t module, uint16_t number,
                      const char16_t* text, bool line_feed) {
  out.append(char16_t(SeverityLetter(level)[0]));
  char16_t code[8];
  Hex32(code, MakeMessageCode(module, number), 0);
  out.append(code, 0, 8);
  out.append(u':');
  if (text) out.append(String(true, text, -1));
  if (line_feed) out.append(u'\n');
  return out.length();
}

}  // namespace Processor
