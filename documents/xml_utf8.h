#pragma once
// UTF-8 as XML documents carry it: the strict decoder of the reader and the encoder of the writer.
// Characters outside the Basic Multilingual Plane travel as 4-byte sequences and live in 16-bit
// texts as surrogate pairs.

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/string.h"

// Appends the UTF-8 form of length bytes of character data to out. Overlong forms, encoded
// surrogates, U+FFFE, U+FFFF, code points above U+10FFFF and cut sequences are refused: the
// result is false and offending receives the offset of the byte that broke the encoding.
bool DecodeXMLUtf8(const uint8_t* bytes, size_t length, Processor::String& out, size_t& offending);

// Appends the UTF-8 form of text[at] to out and returns how many units it took: two for a valid
// surrogate pair. Units no reader can take back (a lone surrogate, U+0000, U+FFFE, U+FFFF) are
// written as U+FFFD.
int32_t AppendXMLUtf8(std::string& out, const Processor::String& text, int32_t at);
