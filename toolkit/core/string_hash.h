#pragma once
// The bucket hash of the dictionaries over NUL-terminated UTF-16 texts: 28 bits.

#include <cstdint>

uint32_t fxstrhash(const char16_t* text);
