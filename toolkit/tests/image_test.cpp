#include "toolkit/draw/image.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "graphics/image.h"
#include "toolkit/core/memory.h"
#include "toolkit/draw/icon.h"
#include "toolkit/draw/png_image.h"
#include "toolkit/tests/png_fixtures.h"
#include "toolkit/tests/stream_test_support.h"

namespace VELMORA_TEST_FILE {

namespace {

using Colours = std::vector<uint32_t>;

// An owned buffer holding the colours (3 bytes each, or 4 with ImageAlpha).
uint8_t* bufferOf(const Colours& colours, uint32_t options) {
  const size_t channels = (options & ImageAlpha) ? 4 : 3;
  uint8_t* pixels = nullptr;
  fxmalloc(&pixels, colours.size() * channels);
  for (size_t index = 0; index < colours.size(); ++index)
    for (size_t channel = 0; channel < channels; ++channel)
      pixels[index * channels + channel] = uint8_t(colours[index] >> (8 * channel));
  return pixels;
}

// An image over the colours, without a display: the buffer operations need none.
struct TestImage {
  TestImage(int32_t width, int32_t height, const Colours& colours, uint32_t options = 0)
      : image(nullptr, bufferOf(colours, options), options | ImageOwned, width, height) {}
  FXImage image;
};

Colours coloursOf(const FXImage& image) {
  Colours colours;
  if (image.getData() == nullptr) return colours;
  for (int32_t y = 0; y < image.getHeight(); ++y)
    for (int32_t x = 0; x < image.getWidth(); ++x) colours.push_back(image.pixelAt(x, y));
  return colours;
}

// Opaque grey levels as colour words.
uint32_t grey(uint32_t level) { return 0xff000000u | level * 0x010101u; }

struct Shape {
  int32_t width, height;
  Colours colours;
};

bool operator==(const Shape& a, const Shape& b) {
  return a.width == b.width && a.height == b.height && a.colours == b.colours;
}
void PrintTo(const Shape& shape, std::ostream* out) {
  *out << shape.width << "x" << shape.height << " {";
  for (uint32_t colour : shape.colours) *out << std::hex << " " << colour;
  *out << " }";
}
Shape shapeOf(const FXImage& image) {
  return {image.getWidth(), image.getHeight(), coloursOf(image)};
}

// Six distinct pixels a b c / d e f.
constexpr uint32_t A = 0xff000001, B = 0xff000002, C = 0xff000003, D = 0xff000004, E = 0xff000005,
                   F = 0xff000006;

// The filter step by step along one line of one channel, as the resampling is defined: every
// source pixel split into D parts, every destination pixel owed S parts.
void stepwiseFilter(const uint8_t* from, size_t fromStep, uint32_t sourceLength, uint8_t* to,
                    size_t toStep, uint32_t destinationLength) {
  uint32_t partsIn = destinationLength, partsOwed = sourceLength;
  uint64_t sum = 0;
  for (uint32_t written = 0; written < destinationLength;) {
    if (partsIn < partsOwed) {
      sum += uint64_t(partsIn) * *from;
      partsOwed -= partsIn;
      from += fromStep;
      partsIn = destinationLength;
    } else {
      sum += uint64_t(partsOwed) * *from;
      *to = uint8_t(sum / sourceLength);
      to += toStep;
      sum = 0;
      partsIn -= partsOwed;
      partsOwed = sourceLength;
      ++written;
    }
  }
}

// Rows first, then columns, each channel alone.
std::vector<uint8_t> stepwiseResample(const std::vector<uint8_t>& pixels, uint32_t channels,
                                      uint32_t width, uint32_t height, uint32_t newWidth,
                                      uint32_t newHeight) {
  std::vector<uint8_t> across(size_t(newWidth) * height * channels);
  for (uint32_t y = 0; y < height; ++y)
    for (uint32_t c = 0; c < channels; ++c)
      stepwiseFilter(&pixels[(size_t(y) * width) * channels + c], channels, width,
                     &across[(size_t(y) * newWidth) * channels + c], channels, newWidth);
  std::vector<uint8_t> result(size_t(newWidth) * newHeight * channels);
  const size_t row = size_t(newWidth) * channels;
  for (size_t column = 0; column < row; ++column)
    stepwiseFilter(&across[column], row, height, &result[column], row, newHeight);
  return result;
}

// Random pixels on awkward ratios, shrinking and growing, and a source long enough that the
// averages are divided the slow way, give what the stepwise filter gives. The ratios reach each
// way of summing (one to four pairs of source pixels a result pixel and more, 16-bit sums where
// the divisor is small, rows and columns left over beside whole vectors, one dimension kept)
// and each way of dividing.
TEST(ImageTest, ResampleMatchesTheStepwiseFilter) {
  const struct {
    uint32_t options;
    int32_t width, height, newWidth, newHeight;
  } cases[] = {
      {ImageAlpha, 37, 23, 16, 29},   {0, 37, 23, 16, 29},
      {ImageAlpha, 3, 5, 11, 2},      {0, 1024, 7, 640, 5},
      {ImageAlpha, 5000, 2, 7, 3},    {0, 2, 4500, 3, 1001},
      {ImageAlpha, 255, 255, 254, 1}, {ImageAlpha, 1024, 77, 640, 48},
      {ImageAlpha, 401, 40, 100, 7},  {ImageAlpha, 45, 130, 7, 129},
      {ImageAlpha, 1000, 3, 3, 2},    {ImageAlpha, 13, 50, 29, 17},
      {ImageAlpha, 9, 300, 9, 41},    {ImageAlpha, 300, 9, 41, 9},
      {ImageAlpha, 2, 1, 1, 5},       {0, 64, 1000, 24, 999},
      {ImageAlpha, 7, 9, 2, 700},     {ImageAlpha, 997, 5, 600, 3},
  };
  uint32_t seed = 12345;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " to " << c.newWidth << "x"
                                    << c.newHeight << " options " << c.options);
    const uint32_t channels = (c.options & ImageAlpha) ? 4 : 3;
    std::vector<uint8_t> pixels(size_t(c.width) * c.height * channels);
    for (uint8_t& byte : pixels) {
      seed = seed * 1103515245u + 12345u;
      byte = uint8_t(seed >> 24);
    }
    // Full and empty pixels too, where truncation errors show first.
    pixels[0] = 255;
    pixels[1] = 0;
    uint8_t* buffer = nullptr;
    fxmemdup(&buffer, pixels.size(), pixels.data());
    FXImage image(nullptr, buffer, c.options | ImageOwned, c.width, c.height);
    image.resample(c.newWidth, c.newHeight);
    ASSERT_NE(image.getData(), nullptr);
    const std::vector<uint8_t> expected = stepwiseResample(
        pixels, channels, uint32_t(c.width), uint32_t(c.height), uint32_t(c.newWidth),
        uint32_t(c.newHeight));
    EXPECT_EQ(std::vector<uint8_t>(image.getData(), image.getData() + expected.size()), expected);
  }
}

TEST(ImageTest, ResampleAveragesAreasPerChannel) {
  const struct {
    const char* name;
    Shape before;
    int32_t width, height;
    Shape after;
  } cases[] = {
      {"row of three to two",
       {3, 1, {grey(10), grey(20), grey(30)}},
       2,
       1,
       {2, 1, {grey(13), grey(26)}}},
      {"column of three to two",
       {1, 3, {grey(10), grey(20), grey(30)}},
       1,
       2,
       {1, 2, {grey(13), grey(26)}}},
      {"same size copies", {2, 1, {A, B}}, 2, 1, {2, 1, {A, B}}},
      {"two by two to one truncates",
       {2, 2, {grey(1), grey(2), grey(3), grey(4)}},
       1,
       1,
       {1, 1, {grey(2)}}},
      {"one to two by two repeats",
       {1, 1, {0xff102030}},
       2,
       2,
       {2, 2, {0xff102030, 0xff102030, 0xff102030, 0xff102030}}},
      {"sizes below one are one", {2, 1, {grey(100), grey(201)}}, 0, -3, {1, 1, {grey(150)}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestImage test(c.before.width, c.before.height, c.before.colours);
    test.image.resample(c.width, c.height);
    EXPECT_EQ(shapeOf(test.image), c.after);
  }
  // The alpha channel is averaged like the others.
  TestImage withAlpha(2, 1, {0x00000000, 0xc8000000}, ImageAlpha);
  withAlpha.image.resample(1, 1);
  EXPECT_EQ(coloursOf(withAlpha.image), Colours{0x64000000});
  // Without pixels only the size changes.
  FXImage empty(nullptr, nullptr, 0, 4, 4);
  empty.resample(2, 3);
  EXPECT_EQ(empty.getWidth(), 2);
  EXPECT_EQ(empty.getHeight(), 3);
  EXPECT_EQ(empty.getData(), nullptr);
}

TEST(ImageTest, RotateTurnsQuarterHalfAndThreeQuarters) {
  const Shape twoByOne{2, 1, {A, B}};
  const Shape wide{3, 2, {A, B, C, D, E, F}};
  const struct {
    const char* name;
    Shape before;
    int32_t degrees;
    Shape after;
  } cases[] = {
      {"90 puts B above A", twoByOne, 90, {1, 2, {B, A}}},
      {"450 is 90", twoByOne, 450, {1, 2, {B, A}}},
      {"-90 is 270", twoByOne, -90, {1, 2, {A, B}}},
      {"90 counter-clockwise", wide, 90, {2, 3, {C, F, B, E, A, D}}},
      {"180", wide, 180, {3, 2, {F, E, D, C, B, A}}},
      {"270 clockwise", wide, 270, {2, 3, {D, A, E, B, F, C}}},
      {"0 changes nothing", wide, 360, wide},
      {"one pixel wide does nothing", {1, 2, {A, B}}, 90, {1, 2, {A, B}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestImage test(c.before.width, c.before.height, c.before.colours);
    test.image.rotate(c.degrees);
    EXPECT_EQ(shapeOf(test.image), c.after);
  }
  // The remainder keeps its sign: -450 is -90, which only warns.
  TestImage test(2, 1, {A, B});
  ::testing::internal::CaptureStderr();
  test.image.rotate(-450);
  test.image.rotate(45);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "FXImage::rotate: rotation by -90 degrees not implemented.\n"
            "FXImage::rotate: rotation by 45 degrees not implemented.\n");
  EXPECT_EQ(shapeOf(test.image), twoByOne);
  // Without pixels a quarter turn swaps the size.
  FXImage empty(nullptr, nullptr, 0, 4, 3);
  empty.rotate(270);
  EXPECT_EQ(empty.getWidth(), 3);
  EXPECT_EQ(empty.getHeight(), 4);
}

TEST(ImageTest, FlipReversesRowsAndColumns) {
  const Shape wide{3, 2, {A, B, C, D, E, F}};
  const struct {
    bool horizontal, vertical;
    Shape after;
  } cases[] = {
      {true, false, {3, 2, {C, B, A, F, E, D}}},
      {false, true, {3, 2, {D, E, F, A, B, C}}},
      {true, true, {3, 2, {F, E, D, C, B, A}}},
      {false, false, wide},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.horizontal << c.vertical);
    TestImage test(3, 2, wide.colours);
    test.image.flip(c.horizontal, c.vertical);
    EXPECT_EQ(shapeOf(test.image), c.after);
  }
  // Both ways is the half turn; a one-column image stays as it is horizontally.
  TestImage flipped(3, 2, wide.colours, ImageAlpha);
  TestImage turned(3, 2, wide.colours, ImageAlpha);
  flipped.image.flip(true, true);
  turned.image.rotate(180);
  EXPECT_EQ(shapeOf(flipped.image), shapeOf(turned.image));
  TestImage column(1, 2, {A, B});
  column.image.flip(true, false);
  EXPECT_EQ(shapeOf(column.image), (Shape{1, 2, {A, B}}));
}

TEST(ImageTest, CropKeepsTheRectangle) {
  const Colours wide{A, B, C, D, E, F};
  const struct {
    int32_t x, y, width, height;
    Shape after;
  } cases[] = {
      {0, 0, 0, 0, {1, 1, {A}}},  {1, 0, 2, 2, {2, 2, {B, C, E, F}}},
      {2, 1, 1, 1, {1, 1, {F}}},  {0, 1, 3, 1, {3, 1, {D, E, F}}},
      {0, 0, 3, 2, {3, 2, wide}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.x << "," << c.y << " " << c.width << "x" << c.height);
    TestImage test(3, 2, wide);
    test.image.crop(c.x, c.y, c.width, c.height);
    EXPECT_EQ(shapeOf(test.image), c.after);
  }
}

TEST(ImageDeathTest, CropOutsideTheImageStops) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const int32_t corners[][4] = {{1, 0, 3, 2}, {0, 1, 3, 2}, {-1, 0, 1, 1}, {0, -1, 1, 1}};
  for (const auto& corner : corners) {
    EXPECT_DEATH(
        {
          TestImage test(3, 2, {A, B, C, D, E, F});
          test.image.crop(corner[0], corner[1], corner[2], corner[3]);
        },
        "^FXImage::crop: rectangle outside of image.\n$");
  }
}

TEST(ImageTest, SetOptionsConvertsOnlyWhenAlphaChanges) {
  const Colours colours{0x80102030, 0x00405060};
  const struct {
    const char* name;
    uint32_t before, after;
    bool ownedBefore;
    int32_t channels;
    bool sameBuffer;
    uint32_t storedOptions;
    Colours pixels;
  } cases[] = {
      {"over background on",
       0,
       ImageOverBackground,
       true,
       3,
       true,
       ImageOverBackground | ImageOwned,
       {}},
      {"over background on, borrowed",
       0,
       ImageOverBackground,
       false,
       3,
       true,
       ImageOverBackground,
       {}},
      {"only ownership differs",
       ImageAlpha,
       ImageAlpha | ImageOwned,
       false,
       4,
       true,
       ImageAlpha,
       {}},
      {"alpha on",
       0,
       ImageAlpha,
       false,
       4,
       false,
       ImageAlpha | ImageOwned,
       {0xff102030, 0xff405060}},
      {"alpha off",
       ImageAlpha,
       ImageNoDither,
       true,
       3,
       false,
       ImageNoDither | ImageOwned,
       {0xff102030, 0xff405060}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    uint8_t* buffer = bufferOf(colours, c.before);
    FXImage image(nullptr, buffer, c.before | (c.ownedBefore ? uint32_t(ImageOwned) : 0), 2, 1);
    image.setOptions(c.after);
    EXPECT_EQ(image.getChannels(), c.channels);
    EXPECT_EQ(image.getData() == buffer, c.sameBuffer);
    EXPECT_EQ(image.getOptions(), c.storedOptions);
    if (!c.pixels.empty() && !c.sameBuffer) {
      EXPECT_EQ(coloursOf(image), c.pixels);
    }
    // A borrowed buffer stays the test's, whether or not the image moved to a new one.
    const bool imageFrees = image.getData() == buffer && (image.getOptions() & ImageOwned);
    if (!imageFrees && !(c.ownedBefore && image.getData() != buffer)) fxfree(&buffer);
  }
}

TEST(ImageTest, ConstructionMakesABufferOnlyWhenOwned) {
  FXImage owned(nullptr, nullptr, ImageOwned | ImageAlpha, 3, 2);
  ASSERT_NE(owned.getData(), nullptr);
  EXPECT_EQ(coloursOf(owned), Colours(6, 0u));
  EXPECT_EQ(owned.getChannels(), 4);
  FXImage bare(nullptr, nullptr, 0, 3, 2);
  EXPECT_EQ(bare.getData(), nullptr);
  EXPECT_EQ(bare.getChannels(), 3);
  // A private visual comes with alpha.
  ASSERT_NE(owned.getVisual(), nullptr);
  EXPECT_EQ(bare.getVisual(), nullptr);
}

// Resizing gives a zero-filled buffer: nothing of an earlier allocation shows through. Icons keep
// an owned buffer's leading bytes.
TEST(ImageTest, ResizeGivesZeroedPixels) {
  TestImage image(2, 1, {A, B});
  image.image.resize(2, 2);
  EXPECT_EQ(coloursOf(image.image), Colours(4, 0xff000000u));
  FXIcon owned(nullptr, bufferOf({A, B}, 0), 0, ImageOwned, 2, 1);
  owned.resize(2, 2);
  EXPECT_EQ(coloursOf(owned), (Colours{A, B, 0xff000000u, 0xff000000u}));
  owned.resize(1, 1);
  EXPECT_EQ(coloursOf(owned), Colours{A});
  uint8_t* borrowed = bufferOf({A, B}, 0);
  FXIcon icon(nullptr, borrowed, 0, 0, 2, 1);
  icon.resize(3, 1);
  EXPECT_NE(icon.getData(), borrowed);
  EXPECT_TRUE(icon.getOptions() & ImageOwned);
  EXPECT_EQ(coloursOf(icon), Colours(3, 0xff000000u));
  fxfree(&borrowed);
}

// Stream data is outside input: a buffer is read only with a channel count an image can have,
// and never larger than what the stream still holds.
TEST(ImageTest, LoadReadsOnlyBuffersTheStreamCanHold) {
  TestImage written(2, 1, {A, B});
  const fxtest::Bytes bytes =
      fxtest::savedBytes([&](FXStream& stream) { written.image.save(stream); });
  // From the end: 6 pixel bytes, the buffer byte, channels, options, height, width.
  const size_t channelsAt = bytes.size() - 11;
  const size_t widthAt = bytes.size() - 23;
  const struct {
    const char* name;
    size_t at;
    uint32_t value;
    FXStreamStatus status;
    Colours pixels;
  } cases[] = {
      {"as written", channelsAt, 3, StreamGood, {A, B}},
      {"five channels", channelsAt, 5, StreamBadFormat, {}},
      {"larger than the stream", widthAt, 100000, StreamShortRead, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fxtest::Bytes changed = bytes;
    std::memcpy(&changed[c.at], &c.value, 4);
    FXImage read;
    fxtest::Reader reader(changed);
    read.load(reader.stream());
    EXPECT_EQ(reader.stream().status(), c.status);
    EXPECT_EQ(coloursOf(read), c.pixels);
  }
}

// An icon over a surface made directly, as create makes it once the display is open.
class SurfacedIcon : public FXIcon {
 public:
  SurfacedIcon(const Colours& colours, uint32_t options, int32_t width, int32_t height)
      : FXIcon(nullptr, bufferOf(colours, options | ImageAlpha), 0,
               options | ImageAlpha | ImageOwned, width, height) {
    mask = new GrBitmap;
    mask->init(width, height);
    etch = new GrBitmap;
    etch->init(width, height);
    platformHandle = makeSurface(width, height);
    render();
  }
  // Column x of row y of a bitmap.
  static bool bit(const GrBitmap* bitmap, int32_t x, int32_t y) {
    return (bitmap->bits[y * bitmap->rowBytes() + x / 8] >> (x % 8)) & 1;
  }
};

TEST(IconTest, MasksMarkOpaqueAndDarkPixels) {
  // Nine pixels so that the masks' rows span two bytes.
  const Colours colours{0x007f7f7f, 0x017f7f80, 0xff7f7f7f, 0x80000000, 0xffffffff,
                        0x00ffffff, 0xff7e7f80, 0xff7f807f, 0x10000000};
  const bool dark[] = {true, false, true, true, false, false, true, false, true};
  for (const uint32_t options : {0u, uint32_t(ImageOverBackground)}) {
    SCOPED_TRACE(options);
    SurfacedIcon icon(colours, options, 9, 1);
    ASSERT_NE(icon.surface(), nullptr);
    for (int32_t x = 0; x < 9; ++x) {
      SCOPED_TRACE(x);
      EXPECT_EQ(SurfacedIcon::bit(icon.getEtch(), x, 0), dark[x]);
      const bool opaque = (colours[size_t(x)] >> 24) != 0 && options == 0;
      EXPECT_EQ(SurfacedIcon::bit(icon.getMask(), x, 0), opaque);
    }
  }
}

TEST(IconTest, GuessTakesTheCornerTheOthersAgreeWith) {
  // Corners in the order top-left, top-right, bottom-left, bottom-right; alpha is ignored.
  const struct {
    const char* name;
    Colours corners;
    uint32_t guess;
  } cases[] = {
      {"A B A C", {A, B, A, C}, A},
      {"A B C D", {A, B, C, D}, A},
      {"B A A B", {B, A, A, B}, B},
      {"C A B B", {C, A, B, B}, B},
      {"alpha ignored", {0x00000001, B, 0x80000001, C}, A},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FXIcon icon(nullptr, bufferOf(c.corners, ImageAlpha), 0, ImageAlpha | ImageOwned, 2, 2);
    EXPECT_EQ(icon.guessTransparentColor(), c.guess);
  }
  FXIcon empty(nullptr, nullptr, 0, 0, 2, 2);
  EXPECT_EQ(empty.guessTransparentColor(), 0xffc0c0c0u);
  FXIcon frames(nullptr, nullptr, 0, IconThreeFrames, 16, 48);
  EXPECT_EQ(frames.getFrameHeight(), 16);
}

TEST(PngImageTest, PicturesLoadWithFourChannels) {
  const fxtest::DecodedFixture fixture = fxtest::ReaderFixtures().front();
  const std::vector<uint8_t> file = fxtest::MakePng(fixture.fixture);
  for (const uint32_t options : {0u, uint32_t(ImageAlpha | ImageKeep)}) {
    SCOPED_TRACE(options);
    FXPNGImage image(nullptr, file.data(), file.size(), options);
    EXPECT_EQ(image.getWidth(), 2);
    EXPECT_EQ(image.getHeight(), 2);
    EXPECT_EQ(image.getChannels(), 4);
    EXPECT_EQ(image.getOptions(), options | ImageOwned);
    ASSERT_NE(image.getData(), nullptr);
    EXPECT_EQ(std::vector<uint8_t>(image.getData(), image.getData() + 16), fixture.rgba);
  }
  const struct {
    uint32_t options, given, transparent;
  } icons[] = {
      {0, 0x12345678, 0xff000000},
      {ImageAlphaOnly, 0x12345678, 0x12345678},
      // Corners 10 20 30 / 40 50 60 / 70 80 90 / 40 50 60: the right ones agree.
      {IconGuessTransparent, 0x12345678, 0xff3c3228},
  };
  for (const auto& c : icons) {
    SCOPED_TRACE(c.options);
    FXPNGIcon icon(nullptr, file.data(), file.size(), c.given, c.options);
    EXPECT_EQ(icon.getTransparentColor(), c.transparent);
    EXPECT_EQ(icon.getOptions(), c.options | ImageAlpha | ImageOwned);
  }
}

TEST(PngImageTest, UnreadableDataLeavesOneTransparentPixel) {
  const std::vector<uint8_t> file = fxtest::MakePng(fxtest::ReaderFixtures().back().fixture);
  ::testing::internal::CaptureStderr();
  FXPNGImage image(nullptr, file.data(), file.size() / 2, ImageAlpha, 5, 5);
  FXPNGIcon icon(nullptr, file.data(), 30, 0, 0, 5, 5);
  const std::string warnings = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(warnings.find("FXPNGImage::readPixels: unreadable PNG picture: "), 0u) << warnings;
  EXPECT_NE(warnings.find("\nFXPNGIcon::readPixels: unreadable PNG picture: "), std::string::npos)
      << warnings;
  for (const FXImage* picture :
       {static_cast<const FXImage*>(&image), static_cast<const FXImage*>(&icon)}) {
    EXPECT_EQ(picture->getWidth(), 1);
    EXPECT_EQ(picture->getHeight(), 1);
    EXPECT_EQ(coloursOf(*picture), Colours{0});
  }
}

// A PNG image saves its pixels as PNG and loads them back.
TEST(PngImageTest, SaveAndLoadCarryThePicture) {
  const fxtest::DecodedFixture fixture = fxtest::ReaderFixtures().back();
  const std::vector<uint8_t> file = fxtest::MakePng(fixture.fixture);
  FXPNGImage written(nullptr, file.data(), file.size(), ImageAlpha);
  FXStreamStatus status = StreamGood;
  const fxtest::Bytes bytes =
      fxtest::savedBytes([&](FXStream& stream) { written.save(stream); }, nullptr, &status);
  EXPECT_EQ(status, StreamGood);
  FXPNGImage read;
  fxtest::Reader reader(bytes);
  read.load(reader.stream());
  EXPECT_EQ(reader.stream().status(), StreamGood);
  EXPECT_EQ(read.getWidth(), 9);
  EXPECT_EQ(read.getHeight(), 9);
  ASSERT_NE(read.getData(), nullptr);
  EXPECT_EQ(std::vector<uint8_t>(read.getData(), read.getData() + fixture.rgba.size()),
            fixture.rgba);
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
