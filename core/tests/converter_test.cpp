#include "core/converter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/code_page_converters.h"
#include "core/converter_encode.h"
#include "core/converter_icu.h"
#include "core/converter_utf8.h"
#include "core/message_catalogue.h"
#include "testing/checker.h"

namespace VELMORA_TEST_FILE {

namespace {

using namespace Processor;

// Exactly sized heap copies, so that a read or write past the end trips the address sanitizer.
std::vector<char> Bytes(std::initializer_list<int> values) {
  std::vector<char> bytes;
  for (int value : values) bytes.push_back(static_cast<char>(value));
  return bytes;
}

std::u16string Decoded(Converter& converter, const std::vector<char>& bytes, int32_t room) {
  std::vector<char16_t> out(size_t(std::max(room, 0)));
  const int32_t count = converter.Decode(out.data(), room, bytes.data(), int32_t(bytes.size()));
  return std::u16string(out.data(), size_t(count));
}

std::vector<char> Encoded(Converter& converter, const std::u16string& units, int32_t room) {
  std::vector<char> out(size_t(std::max(room, 0)));
  const int32_t count = converter.Encode(out.data(), room, units.data(), int32_t(units.size()));
  out.resize(size_t(count));
  return out;
}

TEST(FastConverter, EveryByteRoundTripsAndCountsStopAtTheSmallerSide) {
  const std::unique_ptr<Converter> converter = CreateFastConverter();
  std::vector<char> bytes;
  for (int value = 0; value < 256; ++value) bytes.push_back(static_cast<char>(value));

  const std::u16string units = Decoded(*converter, bytes, 256);
  ASSERT_EQ(units.size(), 256u);
  for (int value = 0; value < 256; ++value) EXPECT_EQ(units[size_t(value)], char16_t(value));
  EXPECT_EQ(Encoded(*converter, units, 256), bytes);

  String appended(u"x");
  EXPECT_EQ(converter->DecodeToString(appended, bytes.data(), 256), 256);
  EXPECT_EQ(appended.length(), 257);
  EXPECT_EQ(appended[256], u'\xFF');

  EXPECT_EQ(Decoded(*converter, bytes, 10).size(), 10u);
  EXPECT_EQ(Encoded(*converter, u"\x1234\x41", 5), Bytes({0x34, 0x41}));
  EXPECT_EQ(converter->EncodedSize(7), 7);
}

TEST(UTF8Converter, DecodesOneUnitPerSequenceAndNeverReadsPastACutOne) {
  struct Case {
    std::vector<char> bytes;
    std::u16string units;
  };
  const Case cases[] = {
      {Bytes({0x41}), u"A"},
      {Bytes({0xC3, 0xA9}), u"\u00E9"},
      {Bytes({0xE2, 0x82, 0xAC}), u"\u20AC"},
      {Bytes({0xF0, 0x9F, 0x98, 0x80}), u"\uF600"},  // the low 16 bits of U+1F600
      {Bytes({0x80}), u"\u0080"},
      {Bytes({0xBF, 0xF5, 0xFF}), u"\u00BF\u00F5\u00FF"},
      {Bytes({0xC0, 0x81}), u"\u0001"},  // overlong, taken as it is
      // Cut sequences: the lead byte stands alone and what follows is read on its own.
      {Bytes({0xC3}), u"\u00C3"},
      {Bytes({0x41, 0xE2, 0x82}), u"A\u00E2\u0082"},
      {Bytes({0xF0, 0x9F, 0x98}), u"\u00F0\u009F\u0098"},
  };
  ConverterUTF8 converter;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.units));
    EXPECT_EQ(Decoded(converter, c.bytes, 8), c.units);
    String appended(u"<");
    EXPECT_EQ(converter.DecodeToString(appended, c.bytes.data(), int32_t(c.bytes.size())),
              int32_t(c.units.size()) + 1);
    EXPECT_EQ(appended, String(u"<") + String(c.units.data(), int32_t(c.units.size())));
  }
  EXPECT_EQ(Decoded(converter, Bytes({0xC3, 0xA9, 0x41, 0x42}), 2), u"\u00E9A");
}

TEST(UTF8Converter, EncodesWholeSequencesOnlyWhileTheyFit) {
  struct Case {
    std::u16string units;
    std::vector<char> bytes;
  };
  const Case cases[] = {
      {u"A", Bytes({0x41})},
      {u"\u00E9", Bytes({0xC3, 0xA9})},
      {u"\u07FF", Bytes({0xDF, 0xBF})},
      {u"\u20AC", Bytes({0xE2, 0x82, 0xAC})},
      {std::u16string(1, char16_t(0xD83D)), Bytes({0xED, 0xA0, 0xBD})},  // a lone surrogate
  };
  ConverterUTF8 converter;
  for (const Case& c : cases) EXPECT_EQ(Encoded(converter, c.units, 3), c.bytes);

  // "A", e-acute and the euro sign need 1, 2 and 3 bytes: a room that cuts a unit stops before it.
  const std::u16string text = u"A\u00E9\u20AC";
  const size_t expected_length[] = {0, 1, 1, 3, 3, 3, 6, 6};
  for (int32_t room = 0; room < 8; ++room) {
    EXPECT_EQ(Encoded(converter, text, room).size(), expected_length[room]) << room;
  }
  EXPECT_EQ(converter.EncodedSize(3), 12);
}

TEST(UTF8Converter, EveryUnitRoundTrips) {
  std::u16string units;
  for (uint32_t unit = 0; unit <= 0xFFFF; ++unit) units.push_back(char16_t(unit));
  ConverterUTF8 converter;
  const std::vector<char> bytes =
      Encoded(converter, units, converter.EncodedSize(int32_t(units.size())));
  EXPECT_EQ(Decoded(converter, bytes, int32_t(units.size())), units);
}

TEST(EncodeConverter, RoundTripsInPrintableSymbols) {
  const std::unique_ptr<Converter> converter = CreateConverter(kConverterEncode);
  ASSERT_NE(converter, nullptr);

  const std::vector<char> header = Encoded(*converter, u"", 3);
  EXPECT_EQ(header.size(), 3u);
  EXPECT_EQ(Decoded(*converter, header, 4), u"");

  // Longer than the key table, so the key index wraps.
  std::u16string text = u"Backup \u00E9t\u00E9 \u20AC";
  text.push_back(0);
  for (int32_t i = 0; i < 2100; ++i) text.push_back(char16_t(i * 37 + 11));
  const int32_t size = converter->EncodedSize(int32_t(text.size()));
  EXPECT_EQ(size, 3 * int32_t(text.size()) + 3);
  const std::vector<char> bytes = Encoded(*converter, text, size);
  ASSERT_EQ(bytes.size(), size_t(size));
  for (char symbol : bytes) EXPECT_TRUE(symbol > ' ' && symbol < 0x7F) << int(symbol);
  EXPECT_EQ(Decoded(*converter, bytes, int32_t(text.size())), text);

  String appended(u"=");
  EXPECT_EQ(converter->DecodeToString(appended, bytes.data(), size), int32_t(text.size()));
  EXPECT_EQ(appended, String(u"=") + String(text.data(), int32_t(text.size())));

  // Another header value reads none of it.
  ConverterEncode other(2);
  EXPECT_EQ(Decoded(other, bytes, int32_t(text.size())), u"");
}

TEST(EncodeConverter, HeaderTamperingIsDetected) {
  const std::unique_ptr<Converter> converter = CreateConverter(kConverterEncode);
  const std::vector<char> original = Encoded(*converter, u"secret", 21);
  ASSERT_EQ(original.size(), 21u);
  for (size_t position = 0; position < 3; ++position) {
    for (int replacement = 0; replacement < 256; ++replacement) {
      if (static_cast<char>(replacement) == original[position]) continue;
      std::vector<char> tampered = original;
      tampered[position] = static_cast<char>(replacement);
      char16_t out[8];
      EXPECT_EQ(converter->Decode(out, 8, tampered.data(), 21), 0) << position << replacement;
      String untouched(u"kept");
      EXPECT_EQ(converter->DecodeToString(untouched, tampered.data(), 21), 0);
      EXPECT_EQ(untouched, String(u"kept"));
    }
  }
  // A text too short for its header is refused as well.
  EXPECT_EQ(Decoded(*converter, std::vector<char>(original.begin(), original.begin() + 2), 8), u"");
}

TEST(EncodeConverter, WritesAndReadsWholeUnitsOnly) {
  const std::unique_ptr<Converter> converter = CreateConverter(kConverterEncode);
  const std::u16string text = u"abc";
  const size_t expected_length[] = {0, 0, 0, 3, 3, 3, 6, 6, 6, 9, 9, 9, 12, 12};
  for (int32_t room = 0; room < 14; ++room) {
    EXPECT_EQ(Encoded(*converter, text, room).size(), expected_length[room]) << room;
  }
  const std::vector<char> full = Encoded(*converter, text, 12);
  // A trailing part of a unit is ignored; a small room stops decoding.
  EXPECT_EQ(Decoded(*converter, std::vector<char>(full.begin(), full.begin() + 11), 8), u"ab");
  EXPECT_EQ(Decoded(*converter, full, 1), u"a");
}

TEST(ConverterFactory, MakesTheFiveKindsAndNothingElse) {
  for (int32_t type = 0; type <= 4; ++type) EXPECT_NE(CreateConverter(type), nullptr) << type;
  EXPECT_EQ(CreateConverter(5), nullptr);
  EXPECT_EQ(CreateConverter(-1), nullptr);
  EXPECT_EQ(CreateConverter(kConverterUTF8)->EncodedSize(2), 8);
  EXPECT_EQ(CreateConverter(kConverterDefaultCodePage)->EncodedSize(2), 4);
}

TEST(ICUConverter, AConverterThatDidNotOpenConvertsNothing) {
  ConverterICU converter("no-such-code-page");
  EXPECT_FALSE(converter.IsOpen());
  EXPECT_EQ(Decoded(converter, Bytes({0x41}), 4), u"");
  String out(u"kept");
  EXPECT_EQ(converter.DecodeToString(out, "A", 1), 0);
  EXPECT_EQ(Encoded(converter, u"A", 4).size(), 0u);
  char buffer[4];
  EXPECT_EQ(converter.EncodeString(buffer, 4, String(u"A")), 0);
}

TEST(ICUConverter, ATooSmallBufferGivesZero) {
  ConverterICU converter("windows-1252");
  ASSERT_TRUE(converter.IsOpen());
  EXPECT_EQ(Decoded(converter, Bytes({0x41, 0x42, 0x43}), 2), u"");
  EXPECT_EQ(Decoded(converter, Bytes({0x41, 0x42, 0x43}), 3), u"ABC");
  EXPECT_EQ(Encoded(converter, u"ABC", 2).size(), 0u);
  // EncodeString reports the full length, as the other fill-a-buffer calls do.
  char buffer[2];
  EXPECT_EQ(converter.EncodeString(buffer, 2, String(u"ABC")), 3);
}

std::string Utf16Le(const std::u16string& units) {
  std::string bytes;
  for (char16_t unit : units) {
    bytes.push_back(static_cast<char>(unit & 0xFF));
    bytes.push_back(static_cast<char>(unit >> 8));
  }
  return bytes;
}

// The catalogue's code pages through the factory, checked against ICU's own command-line tool.
TEST(ICUConverter, CatalogueCodePagesAgreeWithUconv) {
  if (!vtest::HaveTool("uconv")) GTEST_SKIP() << "uconv (icu-devtools) is not installed";
  ASSERT_TRUE(LoadMessageCatalogFile(VELMORA_MESSAGE_CATALOGUE));
  CloseCodePageConverters();
  SetCatalogCodePageNames();

  struct Case {
    int32_t type;
    const char* code_page;
  };
  for (const Case c : {Case{kConverterPrimaryCodePage, "ibm-437"},
                       Case{kConverterSecondaryCodePage, "windows-1252"}}) {
    SCOPED_TRACE(c.code_page);
    std::string bytes;
    for (int value = 0x20; value < 256; ++value) bytes.push_back(static_cast<char>(value));
    const vtest::CheckerResult decoded =
        vtest::RunChecker({"uconv", "-f", c.code_page, "-t", "UTF-16LE"}, bytes);
    ASSERT_EQ(decoded.exit_code, 0) << decoded.err;

    std::unique_ptr<Converter> converter = CreateConverter(c.type);
    String text;
    EXPECT_EQ(converter->DecodeToString(text, bytes.data(), int32_t(bytes.size())),
              int32_t(bytes.size()));
    const std::u16string units(text.getBuffer(), size_t(text.length()));
    EXPECT_EQ(Utf16Le(units), decoded.out);

    // Converting back; the shared converter must survive the first converter's deletion.
    converter.reset();
    converter = CreateConverter(c.type);
    const std::u16string sample = u"Caf\u00E9 \u00C7a \u00FC\u00DF";
    const vtest::CheckerResult encoded =
        vtest::RunChecker({"uconv", "-f", "UTF-16LE", "-t", c.code_page}, Utf16Le(sample));
    ASSERT_EQ(encoded.exit_code, 0) << encoded.err;
    const std::vector<char> ours = Encoded(*converter, sample, converter->EncodedSize(20));
    EXPECT_EQ(std::string(ours.begin(), ours.end()), encoded.out);
    std::vector<char> buffer(32);
    EXPECT_EQ(
        converter->EncodeString(buffer.data(), 32, String(sample.data(), int32_t(sample.size()))),
        int32_t(encoded.out.size()));
  }
  CloseCodePageConverters();
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
