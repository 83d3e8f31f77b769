#pragma once
// The coders of archive chunks, one per compression method code:
//   0        stored, followed by the little-endian Adler-32 of the data
//   1        the fast encoder (a zlib stream), read back by the zlib decompressor
//   2 to 11  zlib deflate at level code - 2, read back by the zlib decompressor
// A coder belongs to one thread at a time; each worker creates its own once and reuses it for
// every chunk. Failures are thrown as resizer::Error: "Image corrupted" for a damaged block,
// "Not enough memory", and internal errors for misuse (a destination below Bound).

#include <cstddef>
#include <memory>

struct z_stream_s;
struct libdeflate_decompressor;

namespace resizer {

constexpr int kDefaultCompressionMethod = 5;
constexpr int kLastCompressionMethod = 11;

class Compressor {
 public:
  Compressor() = default;
  Compressor(const Compressor&) = delete;
  Compressor& operator=(const Compressor&) = delete;
  virtual ~Compressor() = default;

  // A compressor codes the whole source; a decompressor decodes one whole coded block. Returns
  // the number of bytes written to destination. A decompressor may return fewer bytes than the
  // caller expects: callers compare the length themselves.
  virtual size_t Process(const void* source, size_t sourceLength, void* destination,
                         size_t capacity) = 0;

  // The largest output Process can give for a source of this length; destinations are sized
  // with it.
  virtual size_t Bound(size_t length) const = 0;
};

class UncompressedCompressorBase : public Compressor {
 public:
  size_t Bound(size_t length) const override { return length + 4; }
};

class UncompressedCompressor : public UncompressedCompressorBase {
 public:
  size_t Process(const void* source, size_t sourceLength, void* destination,
                 size_t capacity) override;
};

class UncompressedDecompressor : public UncompressedCompressorBase {
 public:
  size_t Process(const void* source, size_t sourceLength, void* destination,
                 size_t capacity) override;
};

// Owns one zlib stream, reset between blocks.
class ZLibCompressorBase : public Compressor {
 public:
  ~ZLibCompressorBase() override;
  size_t Bound(size_t length) const override { return length / 1000 + length + 12; }

 protected:
  ZLibCompressorBase();
  z_stream_s& stream() { return *stream_; }

 private:
  std::unique_ptr<z_stream_s> stream_;
};

class ZLibCompressor : public ZLibCompressorBase {
 public:
  explicit ZLibCompressor(int level);
  ~ZLibCompressor() override;
  size_t Process(const void* source, size_t sourceLength, void* destination,
                 size_t capacity) override;
};

// Chunks are whole buffers, so they are inflated by libdeflate's whole-buffer zlib decoder, which
// is several times faster than zlib's streaming inflate and checks the same: the header, the
// deflate data, the Adler-32 trailer, and that nothing follows the stream.
class ZLibDecompressor : public ZLibCompressorBase {
 public:
  ZLibDecompressor();
  ~ZLibDecompressor() override;
  size_t Process(const void* source, size_t sourceLength, void* destination,
                 size_t capacity) override;

 private:
  libdeflate_decompressor* inflater_;
};

// The fast encoder (fast_deflate.h); it has no state.
class FastZipCompressor : public Compressor {
 public:
  size_t Process(const void* source, size_t sourceLength, void* destination,
                 size_t capacity) override;
  size_t Bound(size_t length) const override;
};

// The compressor of a method code 0 to 11; other codes throw an internal error.
std::unique_ptr<Compressor> CreateCompressor(int code);

// The decompressor of a method code: 0 the stored one, 1 to 11 the zlib one; other codes throw
// an internal error.
std::unique_ptr<Compressor> CreateDecompressor(int code);

}  // namespace resizer
