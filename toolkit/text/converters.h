#pragma once
// Conversions between UTF-16 texts and the 8-bit texts of a code page, for the places where the
// toolkit hands names to the C library. They share one cache of ICU converters: the default
// converter (a null name), opened once, and the one named converter asked for last. GUI thread.

#include <unicode/ucnv.h>

#include <cstdint>

// The converter for the name (null: ICU's default converter); null when no converter bears the
// name, and so again on every later request for that name.
UConverter* fxgetconverter(const char* codepage);

// Converts the NUL-terminated text with its NUL into a new byte text that the caller frees with
// fxfree; gives the byte count including the NUL. A null text stores null and gives 0.
int32_t fxutf16tomb(char** result, const char16_t* text, const char* codepage);
// Converts the NUL-terminated bytes with their NUL into a new UTF-16 text that the caller frees
// with fxfree; gives the unit count including the NUL. Null bytes store null and give 0.
int32_t fxmbtoutf16(char16_t** result, const char* bytes, const char* codepage);

// Convert into the caller's buffer, stopping at its capacity; give the size the whole conversion
// needs (0 when no converter bears the name).
int32_t fxutf16tombn(char* destination, int32_t capacity, const char16_t* units, int32_t count,
                     const char* codepage);
int32_t fxmbtoutf16n(char16_t* destination, int32_t capacity, const char* bytes, int32_t count,
                     const char* codepage);
