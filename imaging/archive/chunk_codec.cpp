#include "imaging/archive/chunk_codec.h"

#define ZLIB_CONST
#include <libdeflate.h>
#include <zlib.h>

#include <climits>
#include <cstdint>
#include <cstring>

#include "core/byte_order.h"
#include "fsproc/generic/error.h"
#include "imaging/archive/fast_deflate.h"

namespace resizer {
namespace {

const char kUncompressedTooSmall[] =
    "\001Internal error: UncompressedCompressor destination buffer too small";
const char kDeflateInitFailed[] = "\001Internal error: deflateInit failed";
const char kDeflateFailed[] = "\001Internal error: deflate failed";
const char kDeflateResetFailed[] = "\001Internal error: deflateReset failed";
const char kUnknownCompression[] =
    "\001Internal error: unknown compression algorithm in CreateCompressor";
const char kUnknownDecompression[] = "\001Internal error: unknown decompression algorithm";

constexpr size_t kChecksumSize = 4;

uint32_t Adler32(const void* data, size_t length) {
  return uint32_t(adler32_z(1, static_cast<const Bytef*>(data), length));
}

// zlib counts in 32 bits; a larger capacity is simply not all usable.
uInt Clamp(size_t length) { return length > UINT_MAX ? UINT_MAX : uInt(length); }

}  // namespace

size_t UncompressedCompressor::Process(const void* source, size_t sourceLength, void* destination,
                                       size_t capacity) {
  if (capacity < Bound(sourceLength)) throw Error(kUncompressedTooSmall);
  auto* out = static_cast<uint8_t*>(destination);
  if (sourceLength != 0) std::memcpy(out, source, sourceLength);
  Processor::StoreLe<uint32_t>(out + sourceLength, Adler32(source, sourceLength));
  return sourceLength + kChecksumSize;
}

size_t UncompressedDecompressor::Process(const void* source, size_t sourceLength, void* destination,
                                         size_t capacity) {
  if (sourceLength < kChecksumSize) throw Error(kImageCorrupted);
  size_t dataLength = sourceLength - kChecksumSize;
  if (dataLength > capacity) throw Error(kImageCorrupted);
  const auto* data = static_cast<const uint8_t*>(source);
  if (Adler32(data, dataLength) != Processor::LoadLe<uint32_t>(data + dataLength))
    throw Error(kImageCorrupted);
  if (dataLength != 0) std::memcpy(destination, data, dataLength);
  return dataLength;
}

ZLibCompressorBase::ZLibCompressorBase() : stream_(std::make_unique<z_stream_s>()) {}

ZLibCompressorBase::~ZLibCompressorBase() = default;

ZLibCompressor::ZLibCompressor(int level) {
  int result = deflateInit(&stream(), level);
  if (result == Z_MEM_ERROR) throw Error(kNotEnoughMemory);
  if (result != Z_OK) throw Error(kDeflateInitFailed);
}

ZLibCompressor::~ZLibCompressor() { deflateEnd(&stream()); }

size_t ZLibCompressor::Process(const void* source, size_t sourceLength, void* destination,
                               size_t capacity) {
  // Chunk lengths are 32-bit; a longer source would be cut short without notice.
  if (sourceLength > UINT_MAX) throw Error(kDeflateFailed);
  z_stream_s& zs = stream();
  zs.next_in = static_cast<const Bytef*>(source);
  zs.avail_in = uInt(sourceLength);
  zs.next_out = static_cast<Bytef*>(destination);
  zs.avail_out = Clamp(capacity);
  int result = deflate(&zs, Z_FINISH);
  size_t produced = size_t(zs.total_out);
  // Reset on every path, so a failed block leaves the stream ready for the next one.
  int reset = deflateReset(&zs);
  if (result == Z_MEM_ERROR) throw Error(kNotEnoughMemory);
  if (result != Z_STREAM_END) throw Error(kDeflateFailed);
  if (reset != Z_OK) throw Error(kDeflateResetFailed);
  return produced;
}

ZLibDecompressor::ZLibDecompressor() : inflater_(libdeflate_alloc_decompressor()) {
  if (!inflater_) throw Error(kNotEnoughMemory);
}

ZLibDecompressor::~ZLibDecompressor() { libdeflate_free_decompressor(inflater_); }

// A stream that is damaged, cut short, followed by other bytes or longer than the capacity is
// "Image corrupted", as with zlib's inflate.
size_t ZLibDecompressor::Process(const void* source, size_t sourceLength, void* destination,
                                 size_t capacity) {
  if (sourceLength > UINT_MAX) throw Error(kImageCorrupted);
  uint8_t unused = 0;  // a destination to point at when nothing is to be written
  size_t consumed = 0;
  size_t produced = 0;
  const libdeflate_result result = libdeflate_zlib_decompress_ex(
      inflater_, source, sourceLength, destination ? destination : &unused,
      destination ? capacity : 0, &consumed, &produced);
  if (result != LIBDEFLATE_SUCCESS || consumed != sourceLength) throw Error(kImageCorrupted);
  return produced;
}

size_t FastZipCompressor::Process(const void* source, size_t sourceLength, void* destination,
                                  size_t capacity) {
  return FastZipEncode(static_cast<const uint8_t*>(source), sourceLength,
                       static_cast<uint8_t*>(destination), capacity);
}

size_t FastZipCompressor::Bound(size_t length) const { return FastZipBound(length); }

std::unique_ptr<Compressor> CreateCompressor(int code) {
  if (code == 0) return std::make_unique<UncompressedCompressor>();
  if (code == 1) return std::make_unique<FastZipCompressor>();
  if (code >= 2 && code <= kLastCompressionMethod)
    return std::make_unique<ZLibCompressor>(code - 2);
  throw Error(kUnknownCompression);
}

std::unique_ptr<Compressor> CreateDecompressor(int code) {
  if (code == 0) return std::make_unique<UncompressedDecompressor>();
  if (code >= 1 && code <= kLastCompressionMethod) return std::make_unique<ZLibDecompressor>();
  throw Error(kUnknownDecompression);
}

}  // namespace resizer
