// Throughput of every chunk compression method on 1 MiB chunks of mixed disk-like data, one
// thread, beside zlib's own level 1 (compress2) as the reference for the fast encoder, and zlib's
// inflate (one call per chunk, as the decoder ran before libdeflate) as the reference for the
// decompressor.

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "imaging/archive/chunk_codec.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr size_t kChunkSize = 1 << 20;
constexpr size_t kSegment = 64 << 10;

// Segments of 64 KiB in turn: text, zero fill, a small-record table, random (already compressed
// files), runs, and code-like bytes with repeats at mid distances.
Bytes MixedChunk() {
  static const char* const kWords[] = {"the ", "disk ",   "image ",  "partition ", "of ",
                                       "and ", "sector ", "backup ", "volume ",    "file ",
                                       "\r\n", "system ", "data "};
  std::mt19937 random(12345);
  Bytes chunk;
  chunk.reserve(kChunkSize);
  for (int segment = 0; chunk.size() < kChunkSize; ++segment) {
    size_t end = chunk.size() + kSegment;
    switch (segment % 6) {
      case 0:
        while (chunk.size() < end) {
          const char* word = kWords[random() % std::size(kWords)];
          chunk.insert(chunk.end(), word, word + std::strlen(word));
        }
        break;
      case 1:
        chunk.resize(end, 0);
        break;
      case 2:
        for (uint32_t record = 0; chunk.size() < end; ++record) {
          uint32_t fields[4] = {record, record * 512, uint32_t(random() % 16), 0x20};
          chunk.insert(chunk.end(), reinterpret_cast<uint8_t*>(fields),
                       reinterpret_cast<uint8_t*>(fields + 4));
        }
        break;
      case 3:
        while (chunk.size() < end) chunk.push_back(uint8_t(random()));
        break;
      case 4:
        while (chunk.size() < end)
          chunk.insert(chunk.end(), 1 + random() % 300, uint8_t(random() % 4));
        break;
      case 5: {
        Bytes piece(1500);
        for (uint8_t& b : piece) b = uint8_t(random() % 48);
        while (chunk.size() < end) {
          chunk.insert(chunk.end(), piece.begin(), piece.end());
          piece[random() % piece.size()] = uint8_t(random());
        }
        break;
      }
    }
    chunk.resize(std::min(chunk.size(), end));
  }
  chunk.resize(kChunkSize);
  return chunk;
}

const Bytes& Chunk() {
  static const Bytes chunk = MixedChunk();
  return chunk;
}

void Report(benchmark::State& state, size_t coded) {
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kChunkSize));
  state.counters["ratio%"] = 100.0 * double(coded) / double(kChunkSize);
}

void Compress(benchmark::State& state) {
  int code = int(state.range(0));
  std::unique_ptr<resizer::Compressor> compressor = resizer::CreateCompressor(code);
  Bytes coded(compressor->Bound(kChunkSize));
  size_t length = 0;
  for (auto _ : state) {
    length = compressor->Process(Chunk().data(), kChunkSize, coded.data(), coded.size());
    benchmark::DoNotOptimize(coded.data());
  }
  Report(state, length);
}

void Decompress(benchmark::State& state) {
  int code = int(state.range(0));
  std::unique_ptr<resizer::Compressor> compressor = resizer::CreateCompressor(code);
  std::unique_ptr<resizer::Compressor> decompressor = resizer::CreateDecompressor(code);
  Bytes coded(compressor->Bound(kChunkSize));
  coded.resize(compressor->Process(Chunk().data(), kChunkSize, coded.data(), coded.size()));
  Bytes decoded(kChunkSize);
  for (auto _ : state) {
    size_t length =
        decompressor->Process(coded.data(), coded.size(), decoded.data(), decoded.size());
    if (length != kChunkSize) state.SkipWithError("decoded length differs");
    benchmark::DoNotOptimize(decoded.data());
  }
  Report(state, coded.size());
}

// zlib's one-call interface at level 1: the speed the fast encoder is there to beat.
void ReferenceZlibLevel1(benchmark::State& state) {
  Bytes coded(compressBound(kChunkSize));
  uLongf length = 0;
  for (auto _ : state) {
    length = uLongf(coded.size());
    if (compress2(coded.data(), &length, Chunk().data(), kChunkSize, 1) != Z_OK)
      state.SkipWithError("compress2 failed");
    benchmark::DoNotOptimize(coded.data());
  }
  Report(state, length);
}

// zlib's streaming inflate over the whole chunk in one call, reset between chunks.
void ReferenceZlibInflate(benchmark::State& state) {
  std::unique_ptr<resizer::Compressor> compressor = resizer::CreateCompressor(int(state.range(0)));
  Bytes coded(compressor->Bound(kChunkSize));
  coded.resize(compressor->Process(Chunk().data(), kChunkSize, coded.data(), coded.size()));
  Bytes decoded(kChunkSize);
  z_stream stream{};
  if (inflateInit(&stream) != Z_OK) {
    state.SkipWithError("inflateInit failed");
    return;
  }
  for (auto _ : state) {
    stream.next_in = coded.data();
    stream.avail_in = uInt(coded.size());
    stream.next_out = decoded.data();
    stream.avail_out = uInt(decoded.size());
    if (inflate(&stream, Z_FINISH) != Z_STREAM_END || stream.total_out != kChunkSize)
      state.SkipWithError("inflate failed");
    inflateReset(&stream);
    benchmark::DoNotOptimize(decoded.data());
  }
  inflateEnd(&stream);
  Report(state, coded.size());
}

BENCHMARK(Compress)
    ->DenseRange(0, resizer::kLastCompressionMethod)
    ->ArgName("method")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(ReferenceZlibLevel1)->Unit(benchmark::kMillisecond);
BENCHMARK(Decompress)
    ->DenseRange(0, resizer::kLastCompressionMethod)
    ->ArgName("method")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(ReferenceZlibInflate)
    ->Arg(1)
    ->Arg(5)
    ->Arg(11)
    ->ArgName("method")
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
