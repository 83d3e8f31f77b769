#include "toolkit/draw/png_io.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "testing/checker.h"
#include "testing/temp_dir.h"
#include "toolkit/core/memory.h"
#include "toolkit/io/memory_stream.h"
#include "toolkit/tests/png_fixtures.h"

namespace VELMORA_TEST_FILE {

namespace {

struct Decoded {
  bool decoded = false;
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> rgba;
  std::string errorOutput;
  uint32_t bytesRead = 0;
};

Decoded decode(const std::vector<uint8_t>& bytes) {
  FXMemoryStream stream;
  EXPECT_TRUE(
      stream.open(const_cast<uint8_t*>(bytes.data()), uint32_t(bytes.size()), StreamReading));
  Decoded result;
  uint8_t* pixels = nullptr;
  uint32_t transparent = 0;
  ::testing::internal::CaptureStderr();
  result.decoded = fxpngRead(stream, pixels, transparent, result.width, result.height, "fixture");
  result.errorOutput = ::testing::internal::GetCapturedStderr();
  result.bytesRead = stream.position();
  if (pixels != nullptr)
    result.rgba.assign(pixels, pixels + size_t(result.width) * size_t(result.height) * 4);
  fxfree(&pixels);
  stream.close();
  return result;
}

std::vector<uint8_t> encode(const std::vector<uint8_t>& rgba, int32_t width, int32_t height) {
  FXMemoryStream stream;
  EXPECT_TRUE(stream.openUnsized(StreamWriting));
  EXPECT_TRUE(fxpngWrite(stream, rgba.data(), 0, width, height));
  const uint32_t length = stream.position();
  uint8_t* buffer = nullptr;
  uint32_t space = 0;
  stream.yieldBuffer(buffer, space);
  std::vector<uint8_t> bytes(buffer, buffer + length);
  fxfree(&buffer);
  stream.close();
  return bytes;
}

size_t count(const std::string& text, const std::string& part) {
  size_t found = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++found;
  return found;
}

TEST(PngTest, FixturesDecodeToTheWrittenPixels) {
  for (const fxtest::DecodedFixture& fixture : fxtest::ReaderFixtures()) {
    SCOPED_TRACE(fixture.name);
    const std::vector<uint8_t> file = fxtest::MakePng(fixture.fixture);
    ASSERT_FALSE(file.empty());
    const Decoded result = decode(file);
    EXPECT_TRUE(result.decoded);
    EXPECT_EQ(result.width, fixture.fixture.width);
    EXPECT_EQ(result.height, fixture.fixture.height);
    EXPECT_EQ(result.rgba, fixture.rgba);
    EXPECT_EQ(result.errorOutput, "");
    // The whole file and no more is taken from the stream.
    EXPECT_EQ(result.bytesRead, file.size());
  }
}

// Data that does not decode gives a 1 x 1 transparent picture and one warning, whatever point
// of the file it breaks at.
TEST(PngTest, BrokenDataGivesOneTransparentPixelAndOneWarning) {
  const std::vector<uint8_t> file = fxtest::MakePng(fxtest::ReaderFixtures().back().fixture);
  ASSERT_GT(file.size(), 100u);
  std::vector<uint8_t> badCrc = file;
  badCrc[40] ^= 0xff;
  // A header claiming 8193 columns.
  std::vector<uint8_t> tooWide =
      fxtest::MakePng({8193, 1, 8, 0, false, std::vector<uint8_t>(8193, 7)});
  const struct {
    const char* name;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"truncated in the image data", {file.begin(), file.begin() + long(file.size() / 2)}},
      {"truncated in the header", {file.begin(), file.begin() + 20}},
      {"without its end chunk", {file.begin(), file.end() - 12}},
      {"not a PNG", {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0}},
      {"empty", {}},
      {"damaged data", badCrc},
      {"wider than the limit", tooWide},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Decoded result = decode(c.bytes);
    EXPECT_FALSE(result.decoded);
    EXPECT_EQ(result.width, 1);
    EXPECT_EQ(result.height, 1);
    EXPECT_EQ(result.rgba, std::vector<uint8_t>(4, 0));
    EXPECT_EQ(count(result.errorOutput, "fixture: unreadable PNG picture: "), 1u)
        << result.errorOutput;
    EXPECT_EQ(count(result.errorOutput, "\n"), 1u) << result.errorOutput;
  }
}

// What the writer writes passes pngcheck and reads back as the same pixels.
TEST(PngTest, WrittenPicturesPassPngcheckAndReadBack) {
  std::vector<uint8_t> rgba;
  const int32_t width = 7, height = 5;
  for (int32_t index = 0; index < width * height; ++index) {
    const uint8_t pixel[4] = {uint8_t(index * 7), uint8_t(255 - index), uint8_t(index * 31),
                              uint8_t(index % 3 == 0 ? 0 : index * 5)};
    rgba.insert(rgba.end(), pixel, pixel + 4);
  }
  const std::vector<uint8_t> file = encode(rgba, width, height);
  vtest::TempDir dir;
  vtest::WriteFileBytes(dir / "written.png", std::string(file.begin(), file.end()));
  const vtest::CheckerResult check = vtest::RunChecker({"pngcheck", "-q", dir / "written.png"});
  EXPECT_EQ(check.exit_code, 0) << check.out << check.err;
  const Decoded result = decode(file);
  EXPECT_TRUE(result.decoded);
  EXPECT_EQ(result.width, width);
  EXPECT_EQ(result.height, height);
  EXPECT_EQ(result.rgba, rgba);
}

TEST(PngTest, WritingWithoutPixelsOrSizeFails) {
  FXMemoryStream stream;
  ASSERT_TRUE(stream.openUnsized(StreamWriting));
  const uint8_t pixel[4] = {1, 2, 3, 4};
  EXPECT_FALSE(fxpngWrite(stream, nullptr, 0, 1, 1));
  EXPECT_FALSE(fxpngWrite(stream, pixel, 0, 0, 1));
  EXPECT_EQ(stream.position(), 0u);
  stream.close();
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
