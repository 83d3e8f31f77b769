#pragma once
// The core library's log. Code reports an event with a level, a module number, a message number
// and a text; the log drops what is below the global level and hands the rest to a channel, which
// calls its primary output and then the outputs registered with it. Channel 1 carries 8-bit texts,
// channel 2 UTF-16 texts (LogMessage uses channel 2). The primary outputs keep nothing, so nothing
// is written anywhere until an output is registered.
//
// Messages may be logged from any thread. The global level is atomic; the registered sets take no
// lock, so register outputs before other threads start.

#include <cstdint>

#include "core/format_argument.h"
#include "core/log_channel.h"
#include "core/string.h"

namespace Processor {

enum LogLevel : int32_t {
  kLogDebug = 1,
  kLogInformation = 2,
  kLogWarning = 3,
  kLogError = 4,  // 5 is accepted too and shown as an error
};

using LogOutput8 = LogChannel<char>::Output;
using LogOutput = LogChannel<char16_t>::Output;

// "D", "I", "W", "E" ("E" for 5 too), "?" for any other level.
const char* SeverityLetter(int32_t level);

// Messages below the global level are dropped; it starts at kLogInformation.
void SetLogLevel(int32_t level);
int32_t GetLogLevel();

// The module of the file layer's log messages.
constexpr uint16_t kLogModuleFiles = 2;

constexpr uint32_t MakeMessageCode(uint16_t module, uint16_t number) {
  return uint32_t(module) << 16 | number;
}
constexpr uint16_t MessageModule(uint32_t code) { return uint16_t(code >> 16); }
constexpr uint16_t MessageNumber(uint32_t code) { return uint16_t(code & 0xFFFF); }

// The dispatch of channel 2 (UTF-16) and of channel 1 (8-bit).
void LogSink(int32_t level, uint16_t module, uint16_t number, const char16_t* text,
             intptr_t reserved1, intptr_t reserved2);
void LogSink8(int32_t level, uint16_t module, uint16_t number, const char* text, intptr_t reserved1,
              intptr_t reserved2);

// Registering an output that is already there changes nothing. Channel 1, then channel 2.
void AddLogCallback(LogOutput8 output);
void RemoveLogCallback(LogOutput8 output);
void AddLogCallback16(LogOutput output);
void RemoveLogCallback16(LogOutput output);

// Logs text on channel 2. With arguments, text is a message pattern (core/message_format.h)
// formatted with them first; without, it is passed on as it is.
void LogMessage(int32_t level, uint16_t module, uint16_t number, intptr_t reserved,
                const char16_t* text, const FormatArgument* arguments, int32_t count);

// LogMessage with one argument, the text argument.
void LogMessageWithText(int32_t level, uint16_t module, uint16_t number, intptr_t reserved,
                        const char16_t* pattern, const String& argument);

// Appends "<letter><message code in 8 hex digits>:<text>", and a line feed when asked, to out;
// returns out's length.
int32_t FormatLogLine(String& out, int32_t level, uint16_t module, uint16_t number,
                      const char16_t* text, bool line_feed);

}  // namespace Processor
