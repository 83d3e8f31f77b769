#pragma once
// The toolkit's UTF-16 texts and the C library's 32-bit wide characters, for the C library's
// wide formatted scanning, printing and time formatting. Widening copies every unit zero-extended
// (a surrogate pair becomes two wide characters); narrowing keeps the low 16 bits. Formats are
// the program's own literals, never outside text.

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <ctime>

// Widens `text` into `destination`, NUL-terminated; the destination holds the text's length + 1.
void fxutf16towide(wchar_t* destination, const char16_t* text);
// As fxutf16towide, writing at most `count` characters: the NUL only when room is left.
void fxutf16towiden(wchar_t* destination, const char16_t* text, int32_t count);
// Narrows `text` into `destination`, NUL-terminated.
void fxwidetoutf16(char16_t* destination, const wchar_t* text);
// Copies at most `count` wide characters up to the NUL, each cut to 16 bits; adds a NUL when
// fewer than `count` units were written.
void fxwidetoutf16n(char16_t* destination, const wchar_t* text, int32_t count);

// Scans `text` as the C library's swscanf does with `format`; the number of items assigned, or
// EOF (also when the text's wide copy cannot be allocated).
int32_t fxscanwide(const char16_t* text, const wchar_t* format, ...);
// The same with a UTF-16 format.
int32_t fxscanutf16(const char16_t* text, const char16_t* format, ...);

// Formats like swprintf into `buffer` of `size` units, NUL-terminated; the count of units
// written without the NUL, or -1 when the text does not fit.
int32_t fxprintutf16n(char16_t* buffer, int32_t size, const char16_t* format, va_list arguments);
int32_t fxprintutf16(char16_t* buffer, int32_t size, const char16_t* format, ...);
// Formats like fwprintf and writes the text to `stream` in the locale's multibyte encoding; the
// stream keeps its byte orientation. The count of characters, or -1 on failure.
int32_t fxfprintutf16(FILE* stream, const char16_t* format, ...);

// Formats `time` like wcsftime into `buffer` of `size` units; the count of units without the NUL,
// 0 when the text does not fit.
int32_t fxwidestrftime(char16_t* buffer, int32_t size, const char16_t* format, const tm* time);
