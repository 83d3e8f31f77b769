#include "imaging/archive/chunk_codec.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "fsproc/generic/error.h"
#include "fsproc/tests/thrown_message.h"
#include "testing/checker.h"

namespace VELMORA_TEST_FILE {

namespace {

using fsproc_test::ThrownMessage;
using Bytes = std::vector<uint8_t>;
using resizer::Compressor;

// ---- Sources ----

enum class Shape { kZeros, kText, kRuns, kRandom, kPeriod20000, kPeriod32768 };

const char* ShapeName(Shape shape) {
  switch (shape) {
    case Shape::kZeros:
      return "zeros";
    case Shape::kText:
      return "text";
    case Shape::kRuns:
      return "runs";
    case Shape::kRandom:
      return "random";
    case Shape::kPeriod20000:
      return "period20000";
    case Shape::kPeriod32768:
      return "period32768";
  }
  return "?";
}

Bytes RandomBytes(size_t size, uint32_t seed) {
  std::mt19937 random(seed);
  Bytes bytes(size);
  for (uint8_t& b : bytes) b = uint8_t(random());
  return bytes;
}

// Words from a small vocabulary: many short matches at every distance.
Bytes Text(size_t size, uint32_t seed) {
  static const char* const kWords[] = {"disk",    "image",  "archive", "partition", "the",
                                       "of",      "a",      "sector",  "chunk",     "volume",
                                       "restore", "backup", "fat",     "ntfs",      "ext2",
                                       "table",   "0x7fff", "cluster", "\n"};
  std::mt19937 random(seed);
  Bytes bytes;
  while (bytes.size() < size) {
    const char* word = kWords[random() % std::size(kWords)];
    bytes.insert(bytes.end(), word, word + std::strlen(word));
    bytes.push_back(random() % 5 == 0 ? ',' : ' ');
  }
  bytes.resize(size);
  return bytes;
}

Bytes Runs(size_t size, uint32_t seed) {
  std::mt19937 random(seed);
  Bytes bytes;
  while (bytes.size() < size) bytes.insert(bytes.end(), 1 + random() % 600, uint8_t(random()));
  bytes.resize(size);
  return bytes;
}

// Random bytes repeating with the given period: only matches at that distance exist.
Bytes Periodic(size_t size, size_t period, uint32_t seed) {
  Bytes pattern = RandomBytes(period, seed);
  Bytes bytes(size);
  for (size_t i = 0; i < size; ++i) bytes[i] = pattern[i % period];
  return bytes;
}

Bytes MakeSource(Shape shape, size_t size) {
  uint32_t seed = uint32_t(size * 7 + int(shape));
  switch (shape) {
    case Shape::kZeros:
      return Bytes(size, 0);
    case Shape::kText:
      return Text(size, seed);
    case Shape::kRuns:
      return Runs(size, seed);
    case Shape::kRandom:
      return RandomBytes(size, seed);
    case Shape::kPeriod20000:
      return Periodic(size, 20000, seed);
    case Shape::kPeriod32768:
      return Periodic(size, 32768, seed);
  }
  return {};
}

// ---- Coding helpers: destinations are exactly as large as allowed, so ASan sees any overrun ----

Bytes Encode(Compressor& compressor, const Bytes& source) {
  Bytes coded(compressor.Bound(source.size()));
  coded.resize(compressor.Process(source.data(), source.size(), coded.data(), coded.size()));
  return coded;
}

Bytes Decode(Compressor& decompressor, const Bytes& coded, size_t capacity) {
  Bytes decoded(capacity);
  decoded.resize(decompressor.Process(coded.data(), coded.size(), decoded.data(), decoded.size()));
  return decoded;
}

Bytes FastEncode(const Bytes& source) {
  resizer::FastZipCompressor compressor;
  return Encode(compressor, source);
}

Bytes ZlibDecode(const Bytes& coded, size_t capacity) {
  resizer::ZLibDecompressor decompressor;
  return Decode(decompressor, coded, capacity);
}

// ---- Independent check with Python's zlib ----

void AppendLe(std::string& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(char(value >> (8 * i)));
}

class PythonZlibCheck {
 public:
  void Add(const std::string& label, const Bytes& stream, const Bytes& expected) {
    AppendLe(records_, uint32_t(label.size()), 2);
    records_ += label;
    AppendLe(records_, uint32_t(stream.size()), 4);
    AppendLe(records_, uint32_t(expected.size()), 4);
    AppendLe(records_, uint32_t(crc32_z(0, expected.data(), expected.size())), 4);
    records_.append(reinterpret_cast<const char*>(stream.data()), stream.size());
    ++count_;
  }

  void ExpectAllDecode() const {
    const char* source_dir = std::getenv("VELMORA_SOURCE_DIR");
    ASSERT_NE(source_dir, nullptr) << "run through ctest";
    vtest::CheckerResult result = vtest::RunChecker(
        {"python3", std::string(source_dir) + "/imaging/tests/zlib_check.py"}, records_);
    EXPECT_EQ(result.exit_code, 0) << result.out << result.err;
    EXPECT_NE(result.out.find("checked " + std::to_string(count_) + " streams, 0 failed"),
              std::string::npos)
        << result.out << result.err;
  }

 private:
  std::string records_;
  size_t count_ = 0;
};

// ---- Round trips of every method ----

const Shape kShapes[] = {Shape::kZeros,  Shape::kText,        Shape::kRuns,
                         Shape::kRandom, Shape::kPeriod20000, Shape::kPeriod32768};
// Stored blocks hold 65535 bytes, so sizes around its multiples matter.
const size_t kSizes[] = {0,     1,     2,      3,      4,      5,      257,    4096,   65534,
                         65535, 65536, 131069, 131070, 131071, 196605, 262144, 1 << 20};

class EveryMethod : public testing::TestWithParam<int> {};

TEST_P(EveryMethod, RoundTripsEverySizeAndShape) {
  const int code = GetParam();
  std::unique_ptr<Compressor> compressor = resizer::CreateCompressor(code);
  std::unique_ptr<Compressor> decompressor = resizer::CreateDecompressor(code);
  PythonZlibCheck python;
  // One coder pair for every block, as a worker uses it.
  for (Shape shape : kShapes) {
    for (size_t size : kSizes) {
      std::string label =
          "method " + std::to_string(code) + " " + ShapeName(shape) + " " + std::to_string(size);
      SCOPED_TRACE(label);
      Bytes source = MakeSource(shape, size);
      Bytes coded = Encode(*compressor, source);
      ASSERT_LE(coded.size(), compressor->Bound(size));
      ASSERT_EQ(Decode(*decompressor, coded, size), source);
      if (code != 0) python.Add(label, coded, source);
    }
  }
  if (code != 0) python.ExpectAllDecode();
}

INSTANTIATE_TEST_SUITE_P(Codes, EveryMethod,
                         testing::Range(0, resizer::kLastCompressionMethod + 1));

TEST(ChunkCodec, FactoriesGiveEachMethodItsBound) {
  struct Case {
    int code;
    bool decompressor;
    size_t (*bound)(size_t);
  };
  auto stored = [](size_t n) { return n + 4; };
  auto fast = [](size_t n) { return n / 13107 + n + 11; };
  auto zlib = [](size_t n) { return n / 1000 + n + 12; };
  std::vector<Case> cases = {
      {0, false, stored}, {0, true, stored}, {1, false, fast}, {1, true, zlib}};
  for (int code = 2; code <= 11; ++code) {
    cases.push_back({code, false, zlib});
    cases.push_back({code, true, zlib});
  }
  for (const Case& c : cases) {
    auto coder =
        c.decompressor ? resizer::CreateDecompressor(c.code) : resizer::CreateCompressor(c.code);
    for (size_t n :
         {size_t(0), size_t(999), size_t(1000), size_t(13106), size_t(13107), size_t(1) << 20})
      EXPECT_EQ(coder->Bound(n), c.bound(n))
          << "code " << c.code << " decompressor " << c.decompressor << " n " << n;
  }
}

TEST(ChunkCodec, UnknownCodesAreInternalErrors) {
  for (int code : {-1, 12, 1000}) {
    resizer::ErrorText compress = ThrownMessage([&] { resizer::CreateCompressor(code); });
    resizer::ErrorText decompress = ThrownMessage([&] { resizer::CreateDecompressor(code); });
    ASSERT_NE(compress, nullptr);
    ASSERT_NE(decompress, nullptr);
    EXPECT_STREQ(resizer::ErrorDescription(compress),
                 "Internal error: unknown compression algorithm in CreateCompressor");
    EXPECT_STREQ(resizer::ErrorDescription(decompress),
                 "Internal error: unknown decompression algorithm");
    EXPECT_EQ(resizer::ErrorCode(compress), 1);
    EXPECT_EQ(resizer::ErrorCode(decompress), 1);
  }
}

TEST(ChunkCodec, ZlibCodesMapToLevels) {
  // Code 2 is level 0, which only stores; code 3 is level 1, which compresses.
  Bytes zeros(100000, 0);
  EXPECT_GT(Encode(*resizer::CreateCompressor(2), zeros).size(), zeros.size());
  EXPECT_LT(Encode(*resizer::CreateCompressor(3), zeros).size(), 1000u);
}

TEST(ChunkCodec, DestinationBelowBoundIsAnInternalErrorAndTheCoderStaysUsable) {
  Bytes source = RandomBytes(5000, 1);
  for (int code : {0, 1, 2, 3, 11}) {
    SCOPED_TRACE("code " + std::to_string(code));
    std::unique_ptr<Compressor> compressor = resizer::CreateCompressor(code);
    Bytes small(code <= 1 ? compressor->Bound(source.size()) - 1 : 100);
    resizer::ErrorText message = ThrownMessage(
        [&] { compressor->Process(source.data(), source.size(), small.data(), small.size()); });
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(resizer::ErrorCode(message), 1) << resizer::ErrorDescription(message);
    EXPECT_EQ(
        Decode(*resizer::CreateDecompressor(code), Encode(*compressor, source), source.size()),
        source);
  }
}

// ---- The fast encoder's choices, read back symbol by symbol ----

// A literal (length 0, value the byte) or a match (length, distance).
struct Symbol {
  uint32_t length;
  uint32_t value;
  bool operator==(const Symbol&) const = default;
};
Symbol Literal(uint8_t byte) { return {0, byte}; }
Symbol Match(uint32_t length, uint32_t distance) { return {length, distance}; }

std::ostream& operator<<(std::ostream& out, const Symbol& s) {
  if (s.length == 0) return out << "lit " << s.value;
  return out << "match " << s.length << "@" << s.value;
}

// Reads the one fixed-Huffman block of a fast-encoder stream.
class FixedBlockReader {
 public:
  explicit FixedBlockReader(const Bytes& stream) : stream_(stream), bit_(2 * 8) {
    if (stream.size() < 8 || Bits(3) != 3)
      throw std::runtime_error("not a final fixed-Huffman block");
  }

  std::vector<Symbol> Symbols() {
    std::vector<Symbol> symbols;
    for (;;) {
      uint32_t symbol = LiteralLengthSymbol();
      if (symbol < 256) {
        symbols.push_back(Literal(uint8_t(symbol)));
      } else if (symbol == 256) {
        return symbols;
      } else {
        uint32_t length = Length(symbol);
        symbols.push_back(Match(length, Distance()));
      }
    }
  }

 private:
  uint32_t Bit() {
    if (bit_ / 8 >= stream_.size() - 4) throw std::runtime_error("block runs into the checksum");
    uint32_t value = (stream_[bit_ / 8] >> (bit_ % 8)) & 1;
    ++bit_;
    return value;
  }
  uint32_t Bits(int count) {
    uint32_t value = 0;
    for (int i = 0; i < count; ++i) value |= Bit() << i;
    return value;
  }
  uint32_t HuffmanBits(int count) {
    uint32_t value = 0;
    for (int i = 0; i < count; ++i) value = (value << 1) | Bit();
    return value;
  }
  uint32_t LiteralLengthSymbol() {
    uint32_t code = HuffmanBits(7);
    if (code <= 23) return 256 + code;
    code = (code << 1) | Bit();
    if (code >= 0x30 && code <= 0xBF) return code - 0x30;
    if (code >= 0xC0 && code <= 0xC7) return 280 + code - 0xC0;
    code = (code << 1) | Bit();
    return 144 + code - 0x190;
  }
  uint32_t Length(uint32_t symbol) {
    static const uint32_t kBase[] = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                     15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                     67, 83, 99, 115, 131, 163, 195, 227, 258};
    static const int kExtra[] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
    if (symbol > 285) throw std::runtime_error("bad length symbol");
    return kBase[symbol - 257] + Bits(kExtra[symbol - 257]);
  }
  uint32_t Distance() {
    uint32_t symbol = HuffmanBits(5);
    if (symbol > 29) throw std::runtime_error("bad distance symbol");
    if (symbol < 4) return symbol + 1;
    int extra = int(symbol / 2) - 1;
    uint32_t base = ((2 + (symbol & 1)) << extra) + 1;
    return base + Bits(extra);
  }

  const Bytes& stream_;
  size_t bit_;
};

std::vector<Symbol> FastSymbols(const Bytes& source) {
  Bytes coded = FastEncode(source);
  EXPECT_EQ(ZlibDecode(coded, source.size()), source);
  return FixedBlockReader(coded).Symbols();
}

Bytes FromText(const std::string& text) { return Bytes(text.begin(), text.end()); }

TEST(FastZip, EmptySourceIsTheFixedEightBytes) {
  Bytes coded = FastEncode({});
  EXPECT_EQ(coded, (Bytes{0x78, 0x01, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01}));
  EXPECT_EQ(ZlibDecode(coded, 0).size(), 0u);
  PythonZlibCheck python;
  python.Add("empty", coded, {});
  python.ExpectAllDecode();
}

TEST(FastZip, ShortSourcesAndFirstMatches) {
  struct Case {
    std::string source;
    std::vector<Symbol> expected;
  };
  const Case cases[] = {
      {"a", {Literal('a')}},
      {"ab", {Literal('a'), Literal('b')}},
      // Up to 3 bytes nothing is matched, even where a match exists.
      {"aaa", {Literal('a'), Literal('a'), Literal('a')}},
      // At 4 bytes the matching loop runs once.
      {"aaaa", {Literal('a'), Match(3, 1)}},
      {"abcd", {Literal('a'), Literal('b'), Literal('c'), Literal('d')}},
      // The table starts out pointing at the source start, so the first repeat is found.
      {"abcabc", {Literal('a'), Literal('b'), Literal('c'), Match(3, 3)}},
      {"abcabcabcab", {Literal('a'), Literal('b'), Literal('c'), Match(8, 3)}},
      // The last two bytes go out as literals after the loop.
      {"abcdabcXY",
       {Literal('a'), Literal('b'), Literal('c'), Literal('d'), Match(3, 4), Literal('X'),
        Literal('Y')}},
  };
  for (const Case& c : cases) EXPECT_EQ(FastSymbols(FromText(c.source)), c.expected) << c.source;
}

TEST(FastZip, LongRunIsDistanceOneMatchesOfMaximalLength) {
  const size_t size = 100000;  // 1 + 387 * 258 + 153
  std::vector<Symbol> symbols = FastSymbols(Bytes(size, 'Z'));
  std::vector<Symbol> expected = {Literal('Z')};
  expected.insert(expected.end(), 387, Match(258, 1));
  expected.push_back(Match(153, 1));
  EXPECT_EQ(symbols, expected);
}

TEST(FastZip, ShortMatchesOnlyWithinSixteenKiB) {
  struct Case {
    size_t distance;
    std::string token;
    bool matched;
  };
  const Case cases[] = {
      {16384, "XYZ", true},  {16385, "XYZ", false},  {20000, "XYZW", true},
      {32768, "XYZW", true}, {32769, "XYZW", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.distance) + " " + c.token);
    // 'A', the token, zeros up to the repeat, the token again, then a byte that ends the match.
    Bytes source = FromText("A" + c.token);
    source.resize(1 + c.distance, 0);
    source.insert(source.end(), c.token.begin(), c.token.end());
    source.push_back(1);
    std::vector<Symbol> symbols = FastSymbols(source);
    size_t position = 0;
    std::vector<Symbol> atRepeat;
    for (const Symbol& s : symbols) {
      if (position >= 1 + c.distance) atRepeat.push_back(s);
      position += s.length == 0 ? 1 : s.length;
    }
    std::vector<Symbol> expected;
    if (c.matched) {
      expected.push_back(Match(uint32_t(c.token.size()), uint32_t(c.distance)));
    } else {
      for (char ch : c.token) expected.push_back(Literal(uint8_t(ch)));
    }
    expected.push_back(Literal(1));
    EXPECT_EQ(atRepeat, expected);
  }
}

TEST(FastZip, IncompressibleSourcesFallBackToStoredBlocks) {
  for (size_t size : {size_t(1000), size_t(65535), size_t(65536), size_t(131070), size_t(200000)}) {
    SCOPED_TRACE(size);
    Bytes source = RandomBytes(size, uint32_t(size));
    Bytes coded = FastEncode(source);
    size_t blocks = (size + 65534) / 65535;
    ASSERT_EQ(coded.size(), size + 5 * blocks + 6);
    // Every block but the last is a full non-final one.
    for (size_t block = 0; block < blocks; ++block) {
      size_t header = 2 + block * (65535 + 5);
      uint16_t length = uint16_t(coded[header + 1] | coded[header + 2] << 8);
      uint16_t complement = uint16_t(coded[header + 3] | coded[header + 4] << 8);
      bool last = block + 1 == blocks;
      EXPECT_EQ(coded[header], last ? 1 : 0);
      EXPECT_EQ(length, last ? size - block * 65535 : 65535);
      EXPECT_EQ(uint16_t(~complement), length);
    }
    EXPECT_EQ(ZlibDecode(coded, size), source);
  }
}

// ---- Damaged blocks ----

TEST(UncompressedDecoder, RefusesDamagedBlocks) {
  Bytes good = Encode(*resizer::CreateCompressor(0), FromText("chunk data"));
  Bytes badSum = good;
  badSum.back() ^= 0x40;
  Bytes badData = good;
  badData[3] ^= 0x01;
  struct Case {
    const char* what;
    Bytes block;
    size_t capacity;
  };
  const Case cases[] = {
      {"empty", {}, 100},
      {"3 bytes", {0x01, 0x00, 0x00}, 100},
      {"wrong checksum", badSum, 100},
      {"changed data", badData, 100},
      {"data longer than the destination", good, good.size() - 5},
  };
  resizer::UncompressedDecompressor decoder;
  for (const Case& c : cases) {
    EXPECT_EQ(ThrownMessage([&] { Decode(decoder, c.block, c.capacity); }),
              resizer::kImageCorrupted)
        << c.what;
  }
  EXPECT_EQ(Decode(decoder, good, good.size() - 4), FromText("chunk data"));
  EXPECT_EQ(Decode(decoder, {0x01, 0x00, 0x00, 0x00}, 0).size(), 0u);
}

// Streams of each kind the coders write, small enough to damage at every byte.
struct StreamKind {
  const char* what;
  int code;
  Bytes source;
};

std::vector<StreamKind> StreamKinds() {
  return {
      {"fast, Huffman", 1, Text(600, 3)},
      {"fast, stored", 1, RandomBytes(300, 4)},
      {"fast, empty", 1, {}},
      {"zlib level 0", 2, Text(300, 5)},
      {"zlib level 6, dynamic Huffman", 8, Text(900, 6)},
  };
}

// A damaged stream must be refused with "Image corrupted", or (when the damage hits bits the
// decoder never reads) give the source back; nothing else, and never a crash.
void ExpectRefusedOrIntact(Compressor& decoder, const Bytes& stream, const Bytes& source,
                           size_t capacity, const std::string& what) {
  Bytes decoded(capacity);
  try {
    decoded.resize(decoder.Process(stream.data(), stream.size(), decoded.data(), decoded.size()));
  } catch (const resizer::Error& error) {
    EXPECT_EQ(error.Message(), resizer::kImageCorrupted) << what;
    return;
  }
  EXPECT_EQ(decoded, source) << what;
}

TEST(ZlibDecoder, RefusesTruncatedStreams) {
  resizer::ZLibDecompressor decoder;
  for (const StreamKind& kind : StreamKinds()) {
    Bytes stream = Encode(*resizer::CreateCompressor(kind.code), kind.source);
    for (size_t cut = 0; cut < stream.size(); ++cut) {
      Bytes prefix(stream.begin(), stream.begin() + cut);
      EXPECT_EQ(ThrownMessage([&] { Decode(decoder, prefix, kind.source.size()); }),
                resizer::kImageCorrupted)
          << kind.what << " cut at " << cut;
    }
    EXPECT_EQ(Decode(decoder, stream, kind.source.size()), kind.source) << kind.what;
  }
}

TEST(ZlibDecoder, RefusesFlippedBitsTrailingBytesAndShortDestinations) {
  resizer::ZLibDecompressor decoder;
  for (const StreamKind& kind : StreamKinds()) {
    Bytes stream = Encode(*resizer::CreateCompressor(kind.code), kind.source);
    for (size_t bit = 0; bit < stream.size() * 8; ++bit) {
      Bytes damaged = stream;
      damaged[bit / 8] ^= uint8_t(1 << (bit % 8));
      ExpectRefusedOrIntact(decoder, damaged, kind.source, kind.source.size() + 64,
                            std::string(kind.what) + " bit " + std::to_string(bit));
    }
    Bytes trailing = stream;
    trailing.push_back(0);
    EXPECT_EQ(ThrownMessage([&] { Decode(decoder, trailing, kind.source.size()); }),
              resizer::kImageCorrupted)
        << kind.what;
    if (!kind.source.empty()) {
      EXPECT_EQ(ThrownMessage([&] { Decode(decoder, stream, kind.source.size() - 1); }),
                resizer::kImageCorrupted)
          << kind.what;
    }
    // A failed block leaves the decoder ready for the next.
    EXPECT_EQ(Decode(decoder, stream, kind.source.size()), kind.source) << kind.what;
  }
}

TEST(ZlibDecoder, RefusesGarbage) {
  resizer::ZLibDecompressor decoder;
  for (uint32_t seed = 0; seed < 200; ++seed) {
    Bytes garbage = RandomBytes(2 + seed * 7, seed);
    if (seed % 2 == 0) {
      garbage[0] = 0x78;  // a valid header, so the damage reaches the deflate data
      garbage[1] = 0x01;
    }
    EXPECT_EQ(ThrownMessage([&] { Decode(decoder, garbage, 4096); }), resizer::kImageCorrupted)
        << seed;
  }
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
