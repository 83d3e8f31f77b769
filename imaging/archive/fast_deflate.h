#pragma once
// The fast chunk encoder: a single-pass deflate coder that writes a standard zlib stream with one
// fixed-Huffman block (or stored blocks when that would not be smaller), readable by any inflater.
// It keeps no state between calls, so any thread may call it.

#include <cstddef>
#include <cstdint>

namespace resizer {

// The largest stream FastZipEncode writes for a source of the given length.
constexpr size_t FastZipBound(size_t length) { return length / 13107 + length + 11; }

// Codes the whole source into destination and returns the stream length. Throws an internal
// Error when capacity is below FastZipBound(length).
size_t FastZipEncode(const uint8_t* source, size_t length, uint8_t* destination, size_t capacity);

}  // namespace resizer
