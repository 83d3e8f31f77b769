#pragma once
// How the toolkit reports programming errors, warnings and traces: one printf-style line on
// standard error. A fatal report gives the console back to text mode first, so that the user can
// read it, then aborts. GUI thread.

#include <cstdint>

// Reports misuse and ends the process: closes the screen, prints the text (with a newline when it
// has none) and aborts.
[[noreturn]] void fxfatal(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Prints the text (with a newline when it has none) and returns.
void fxwarn(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Prints the text as it is.
void fxmessage(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Prints the text as it is when `level` is below the trace level.
void fxtrace(uint32_t level, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Reports a failed assertion like fxfatal.
[[noreturn]] void fxassertfail(const char* expression, const char* file, int32_t line);

// The trace level of fxtrace: 0 (nothing traced) until the command line sets it.
extern uint32_t fxTraceLevel;
