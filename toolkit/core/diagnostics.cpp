#include "toolkit/core/diagnostics.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "graphics/screen.h"

uint32_t fxTraceLevel = 0;

namespace {

std::string formatText(const char* format, va_list arguments) {
  va_list measuring;
  va_copy(measuring, arguments);
  int length = std::vsnprintf(nullptr, 0, format, measuring);
  va_end(measuring);
  if (length <= 0) return {};
  std::string text(static_cast<size_t>(length), '\0');
  std::vsnprintf(text.data(), text.size() + 1, format, arguments);
  return text;
}

// Reports and warnings are whole lines, so that the next one never runs on from this one.
void printLine(const char* format, va_list arguments) {
  std::string text = formatText(format, arguments);
  if (text.empty() || text.back() != '\n') text += '\n';
  std::fputs(text.c_str(), stderr);
  std::fflush(stderr);
}

}  // namespace

// The program owns the frame buffer: without text mode the report would be invisible.
void fxfatal(const char* format, ...) {
  GrCloseScreen();
  va_list arguments;
  va_start(arguments, format);
  printLine(format, arguments);
  va_end(arguments);
  std::abort();
}

void fxwarn(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  printLine(format, arguments);
  va_end(arguments);
}

void fxmessage(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  std::vfprintf(stderr, format, arguments);
  va_end(arguments);
}

void fxtrace(uint32_t level, const char* format, ...) {
  if (level >= fxTraceLevel) return;
  va_list arguments;
  va_start(arguments, format);
  std::vfprintf(stderr, format, arguments);
  va_end(arguments);
}

void fxassertfail(const char* expression, const char* file, int32_t line) {
  fxfatal("%s:%d: FXASSERT(%s) failed.\n", file, line, expression);
}
