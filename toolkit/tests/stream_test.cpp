#include "toolkit/io/stream.h"

#include <gtest/gtest.h>

#include <cstring>

#include "testing/temp_dir.h"
#include "toolkit/app/app.h"
#include "toolkit/core/char_mask.h"
#include "toolkit/core/id.h"
#include "toolkit/core/memory.h"
#include "toolkit/io/file_stream.h"
#include "toolkit/io/memory_stream.h"
#include "toolkit/tests/stream_test_support.h"
#include "toolkit/tests/string_test_support.h"

namespace VELMORA_TEST_FILE {

namespace {

using fxtest::Bytes;
using fxtest::Reader;

TEST(StreamTest, ItemsAreSavedInHostOrderAndSwappedOnLoad) {
  const Bytes written = fxtest::savedBytes([](FXStream& s) {
    s.save8(uint8_t(1));
    s.save16(uint16_t(0x0302));
    s.save32(0x07060504u);
    s.save64(uint64_t(0x0F0E0D0C0B0A0908));
  });
  EXPECT_EQ(fxtest::hexText(written), "01 02 03 04 05 06 07 08 09 0a 0b 0c 0d 0e 0f");

  // The same four bytes as one 32-bit item, two 16-bit items and four bytes.
  const Bytes bytes{1, 2, 3, 4};
  struct Case {
    bool swap;
    uint32_t word;
    uint16_t halves[2];
  };
  for (const Case& c : {Case{true, 0x01020304u, {0x0102, 0x0304}},
                        Case{false, 0x04030201u, {0x0201, 0x0403}}}) {
    Reader word(bytes, c.swap), halves(bytes, c.swap), single(bytes, c.swap);
    uint32_t value = 0;
    word.stream().load32(value);
    EXPECT_EQ(value, c.word);
    uint16_t pair[2] = {};
    halves.stream().load16(pair, 2);
    EXPECT_EQ(pair[0], c.halves[0]);
    EXPECT_EQ(pair[1], c.halves[1]);
    uint8_t each[4] = {};
    single.stream().load8(each, 4);
    EXPECT_EQ(Bytes(each, each + 4), bytes);
  }

  Reader eight({1, 2, 3, 4, 5, 6, 7, 8}, true);
  uint64_t big = 0;
  eight.stream().load64(big);
  EXPECT_EQ(big, 0x0102030405060708u);
}

TEST(StreamTest, DoublesRoundTrip) {
  const double values[] = {1.5, -0.0, 1e300};
  const Bytes bytes = fxtest::savedBytes([&](FXStream& s) {
    s.saveDouble(3.25);
    s.saveDoubles(values, 3);
  });
  ASSERT_EQ(bytes.size(), 32u);
  Reader reader(bytes);
  double first = 0, rest[3] = {};
  reader.stream().loadDouble(first);
  reader.stream().loadDoubles(rest, 3);
  EXPECT_EQ(first, 3.25);
  EXPECT_EQ(std::memcmp(rest, values, sizeof values), 0);
}

// A caller's buffer takes exactly its size; the ninth byte fails and is not written, and from
// then on nothing is, while the position still counts every item.
TEST(MemoryStreamTest, ACallersBufferIsFullAtItsSize) {
  uint8_t buffer[12] = {};
  FXMemoryStream stream;
  ASSERT_TRUE(stream.open(buffer, 8, StreamWriting));
  stream.save64(uint64_t(0x0807060504030201));
  EXPECT_EQ(stream.status(), StreamGood);
  stream.save8(uint8_t(9));
  EXPECT_EQ(stream.status(), StreamWriteFailed);
  stream.save8(uint8_t(10));
  EXPECT_EQ(stream.position(), 10u);
  EXPECT_EQ(fxtest::hexText(Bytes(buffer, buffer + 12)), "01 02 03 04 05 06 07 08 00 00 00 00");
  EXPECT_FALSE(stream.position(0));
  EXPECT_FALSE(stream.close());

  // Reopened, the stream starts good again.
  ASSERT_TRUE(stream.open(buffer, 8, StreamReading));
  EXPECT_EQ(stream.status(), StreamGood);
  EXPECT_TRUE(stream.close());
}

TEST(MemoryStreamTest, AnOwnedBufferGrowsToWhatIsWritten) {
  FXMemoryStream stream;
  ASSERT_TRUE(stream.open(nullptr, 8, StreamWriting));
  stream.save64(uint64_t(0));
  stream.save8(uint8_t(9));
  EXPECT_EQ(stream.status(), StreamGood);
  EXPECT_EQ(stream.getSpace(), 9u);
  // Moving past the end grows the buffer with zeros.
  EXPECT_TRUE(stream.position(12));
  stream.save8(uint8_t(0xEE));
  uint8_t* buffer = nullptr;
  uint32_t space = 0;
  stream.yieldBuffer(buffer, space);
  EXPECT_EQ(fxtest::hexText(Bytes(buffer, buffer + space)), "00 00 00 00 00 00 00 00 09 00 00 00 ee");
  EXPECT_EQ(stream.getSpace(), 0u);
  EXPECT_TRUE(stream.close());
  fxfree(&buffer);
}

// Reading past the end copies nothing: the destination holds zeros, not the bytes that were
// there; every later read gives zeros too, though bytes remain.
TEST(MemoryStreamTest, ReadingPastTheEndCopiesNothing) {
  Reader reader({0x61, 0x62, 0x63});
  FXMemoryStream& stream = reader.stream();
  uint32_t word = 0xAAAAAAAA;
  stream.load32(word);
  EXPECT_EQ(stream.status(), StreamShortRead);
  EXPECT_EQ(word, 0u);
  EXPECT_EQ(stream.position(), 4u);
  EXPECT_FALSE(stream.position(0));
  uint8_t byte = 0xAA;
  stream.load8(byte);
  EXPECT_EQ(byte, 0u);
  EXPECT_EQ(stream.position(), 5u);
  stream.setError(StreamBadFormat);
  EXPECT_EQ(stream.status(), StreamShortRead);
}

TEST(MemoryStreamTest, PositionStaysWithinTheBuffer) {
  uint8_t buffer[4] = {1, 2, 3, 4};
  struct Case {
    FXStreamDirection direction;
    uint32_t offset;
    bool moved;
    FXStreamStatus status;
  };
  const Case cases[] = {
      {StreamReading, 4, true, StreamGood},
      {StreamReading, 5, false, StreamShortRead},
      {StreamWriting, 4, true, StreamGood},
      {StreamWriting, 5, false, StreamWriteFailed},
  };
  for (const Case& c : cases) {
    FXMemoryStream stream;
    ASSERT_TRUE(stream.open(buffer, 4, c.direction));
    EXPECT_EQ(stream.position(c.offset), c.moved) << c.offset;
    EXPECT_EQ(stream.status(), c.status) << c.offset;
    EXPECT_EQ(stream.position(), c.moved ? c.offset : 0u);
    stream.close();
  }
  FXMemoryStream stream;
  ASSERT_TRUE(stream.open(buffer, 4, StreamReading));
  ASSERT_TRUE(stream.position(2));
  uint8_t byte = 0;
  stream.load8(byte);
  EXPECT_EQ(byte, 3);
  EXPECT_EQ(stream.bytesLeft(), 1u);
}

TEST(MemoryStreamTest, BuffersChangeHands) {
  uint8_t* given = nullptr;
  ASSERT_TRUE(fxmalloc(&given, 2));
  given[0] = 7;
  given[1] = 8;
  FXMemoryStream stream;
  stream.giveBuffer(given, 2);
  stream.setSpace(3);
  EXPECT_EQ(stream.getSpace(), 3u);
  uint8_t* taken = nullptr;
  uint32_t space = 0;
  stream.yieldBuffer(taken, space);
  ASSERT_EQ(space, 3u);
  EXPECT_EQ(fxtest::hexText(Bytes(taken, taken + 3)), "07 08 00");
  fxfree(&taken);
}

class FileStreamTest : public testing::Test {
 protected:
  FXUnicodeString path(const char* name) { return fxtest::text((dir / name).c_str()); }
  vtest::TempDir dir;
};

TEST_F(FileStreamTest, ItemsRoundTripThroughAFile) {
  FXFileStream out;
  ASSERT_TRUE(out.open(path("items"), StreamWriting));
  out.save32(0x04030201u);
  out.save16(uint16_t(0x0605));
  FXUnicodeString::save(out, fxtest::text("ab"));
  EXPECT_EQ(out.position(), 14u);
  ASSERT_TRUE(out.close());
  const std::string written = vtest::ReadFileBytes(dir / "items");
  EXPECT_EQ(fxtest::hexText(Bytes(written.begin(), written.end())),
            "01 02 03 04 05 06 02 00 00 00 61 00 62 00");

  FXFileStream in;
  ASSERT_TRUE(in.open(path("items"), StreamReading));
  in.swapBytes(true);
  uint32_t word = 0;
  in.load32(word);
  EXPECT_EQ(word, 0x01020304u);
  EXPECT_EQ(in.bytesLeft(), 10u);
  ASSERT_TRUE(in.position(6));
  in.swapBytes(false);
  FXUnicodeString text;
  FXUnicodeString::load(in, text);
  EXPECT_EQ(fxtest::utf8(text), "ab");
  uint8_t beyond = 0xAA;
  in.load8(beyond);
  EXPECT_EQ(in.status(), StreamShortRead);
  EXPECT_EQ(beyond, 0);
  EXPECT_FALSE(in.close());
}

TEST_F(FileStreamTest, FilesThatCannotBeOpenedSetTheirStatus) {
  FXFileStream in;
  EXPECT_FALSE(in.open(path("missing"), StreamReading));
  EXPECT_EQ(in.status(), StreamCannotOpen);
  EXPECT_EQ(in.direction(), StreamClosed);
  FXFileStream out;
  EXPECT_FALSE(out.open(path("no-such-dir/file"), StreamWriting));
  EXPECT_EQ(out.status(), StreamCannotCreate);
}

TEST(CharMaskStreamTest, WordsGoOutInOrderAndComeBackSwapped) {
  FXCharMask mask(u"\x01 A");
  const Bytes bytes = fxtest::savedBytes([&](FXStream& s) { mask.save(s); });
  ASSERT_EQ(bytes.size(), 32u);
  // Unit 1 and the space (32) are bits 1 of word 0 and 0 of word 1, "A" (65) bit 1 of word 2.
  EXPECT_EQ(fxtest::hexText(Bytes(bytes.begin(), bytes.begin() + 12)),
            "02 00 00 00 01 00 00 00 02 00 00 00");

  Bytes swapped = bytes;
  for (size_t i = 0; i < swapped.size(); i += 4) std::reverse(swapped.begin() + i, swapped.begin() + i + 4);
  Reader reader(swapped, true);
  FXCharMask loaded;
  loaded.load(reader.stream());
  EXPECT_EQ(std::memcmp(loaded.words, mask.words, sizeof mask.words), 0);
}

// The application travels as an object reference; an object of another class in its place is
// bad data and never lands in the field.
TEST(IdStreamTest, TheApplicationIsAnObjectReference) {
  FXObject container;
  FXApp* application = reinterpret_cast<FXApp*>(&container);
  FXId bound(application), unbound;
  EXPECT_EQ(fxtest::hexText(fxtest::savedBytes([&](FXStream& s) { bound.save(s); }, &container)),
            "00 00 00 80");
  EXPECT_EQ(fxtest::hexText(fxtest::savedBytes([&](FXStream& s) { unbound.save(s); })),
            "00 00 00 00");

  Reader none({0, 0, 0, 0});
  FXId loaded(application);
  loaded.load(none.stream());
  EXPECT_EQ(loaded.getApp(), nullptr);
  EXPECT_EQ(none.stream().status(), StreamGood);

  Reader notAnApplication({0, 0, 0, 0x80}, false, &container);
  loaded.load(notAnApplication.stream());
  EXPECT_EQ(loaded.getApp(), nullptr);
  EXPECT_EQ(notAnApplication.stream().status(), StreamBadFormat);
}

TEST(IdStreamTest, AnApplicationObjectIsAccepted) {
  FXApp application;
  Reader reader({0, 0, 0, 0x80}, false, &application);
  FXId loaded;
  loaded.load(reader.stream());
  EXPECT_EQ(loaded.getApp(), &application);
  EXPECT_EQ(reader.stream().status(), StreamGood);
}

// Misuse stops the program with the operation's own line.
TEST(StreamDeathTest, MisuseIsFatalWithItsText) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  uint8_t buffer[4] = {};
  vtest::TempDir dir;
  vtest::WriteFileBytes(dir / "file", "bytes");
  const FXUnicodeString file = fxtest::text((dir / "file").c_str());
  struct Case {
    std::function<void()> misuse;
    const char* text;
  };
  const Case cases[] = {
      {[] { FXStream s; s.open(StreamWriting); s.open(StreamWriting); }, "FXStream::open: stream is already open."},
      {[] { FXStream s; s.close(); }, "FXStream::close: stream is not open."},
      {[] { FXStream s; s.position(0); }, "FXStream::position: stream is not open."},
      {[] { FXStream s; s.open(StreamReading); s.saveObject(nullptr); }, "FXStream::saveObject: wrong stream direction."},
      {[] { FXStream s; FXObject* o = nullptr; s.open(StreamWriting); s.loadObject(o); }, "FXStream::loadObject: wrong stream direction."},
      {[&] { FXMemoryStream s; s.open(buffer, 4, StreamReading); s.save8(uint8_t(1)); }, "FXMemoryStream::saveItems: wrong stream direction."},
      {[&] { FXMemoryStream s; s.open(buffer, 4, StreamWriting); uint8_t b = 0; s.load8(b); }, "FXMemoryStream::loadItems: wrong stream direction."},
      {[] { FXMemoryStream s; s.position(0); }, "FXMemoryStream::position: stream is not open."},
      {[] { FXMemoryStream s; s.giveBuffer(nullptr, 1); }, "FXMemoryStream::giveBuffer: NULL buffer argument."},
      {[&] { FXMemoryStream s; s.open(buffer, 4, StreamWriting); s.setSpace(8); }, "FXMemoryStream::setSpace: cannot resize non-owned data buffer."},
      {[&] { FXFileStream s; s.open(file, StreamReading); s.save8(uint8_t(1)); }, "FXFileStream::saveItems: wrong stream direction."},
      {[&] { FXFileStream s; s.open(file, StreamWriting); uint8_t b = 0; s.load8(b); }, "FXFileStream::loadItems: wrong stream direction."},
      {[&] { FXFileStream s; s.open(file, StreamReading); s.open(file, StreamReading); }, "FXFileStream::open: stream is already open."},
      {[] { FXFileStream s; s.position(0); }, "FXFileStream::position: stream is not open."},
  };
  for (const Case& c : cases) {
    std::string pattern = "^";
    for (const char* p = c.text; *p; ++p) {
      if (std::strchr(".()[]*+?", *p)) pattern += '\\';
      pattern += *p;
    }
    EXPECT_DEATH(c.misuse(), pattern + "\n$") << c.text;
  }
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
