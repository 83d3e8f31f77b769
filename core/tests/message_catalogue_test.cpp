#include "core/message_catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/byte_order.h"
#include "files/catalogue_stream.h"
#include "testing/checker.h"
#include "testing/mem_file.h"
#include "testing/temp_dir.h"

namespace VELMORA_TEST_FILE {

namespace {

std::u16string Text(int slot) {
  const char16_t* text = CatalogText(slot);
  return text ? std::u16string(text) : u"(null)";
}

// The stored form of a text: UTF-16LE with its terminator.
std::string Utf16(const std::u16string& text) {
  std::string bytes;
  for (char16_t unit : text) {
    bytes.push_back(char(unit & 0xFF));
    bytes.push_back(char(unit >> 8));
  }
  return bytes.append(2, '\0');
}

// A catalogue image: every slot starts on the shared empty text at offset 0.
struct Image {
  uint32_t count = kCatalogSlots;
  std::vector<uint32_t> offsets = std::vector<uint32_t>(kCatalogSlots, 0);
  std::string block = Utf16(u"");
  int64_t declared_size = -1;  // the text size written in the header; -1: the block's size

  // Appends a text at an even offset and points the slot at it.
  Image& Set(int slot, const std::string& stored) {
    if (block.size() % 2) block.push_back('\0');
    offsets[size_t(slot)] = uint32_t(block.size());
    block += stored;
    return *this;
  }

  std::vector<uint8_t> Bytes() const {
    std::vector<uint8_t> bytes(8 + 4 * offsets.size());
    Processor::StoreLe<uint32_t>(bytes.data(), count);
    uint32_t size = declared_size < 0 ? uint32_t(block.size()) : uint32_t(declared_size);
    Processor::StoreLe<uint32_t>(bytes.data() + 4, size);
    for (size_t slot = 0; slot < offsets.size(); ++slot)
      Processor::StoreLe<uint32_t>(bytes.data() + 8 + 4 * slot, offsets[slot]);
    bytes.insert(bytes.end(), block.begin(), block.end());
    return bytes;
  }
};

// The standard small image: slot i < 128 holds "K<i>", slot 200 shares slot 0's text, the code
// pages and the plural rule are 8-bit.
Image SmallImage(const std::string& plural = "1") {
  Image image;
  for (int slot = 0; slot < kCatalogKeyCount; ++slot) {
    std::string name = std::string(1, 'K').append(std::to_string(slot));
    image.Set(slot, Utf16(std::u16string(name.begin(), name.end())));
  }
  image.offsets[200] = image.offsets[0];
  image.Set(kPrimaryCodePageSlot, std::string("ibm-850") + '\0');
  image.block += "x";  // the next 8-bit text starts at an odd offset, which 8-bit texts may
  image.offsets[kSecondaryCodePageSlot] = uint32_t(image.block.size());
  image.block += std::string("ibm-437") + '\0';
  image.Set(kPluralRuleSlot, plural + '\0');
  return image;
}

bool Load(const Image& image) {
  vtest::MemFile stream(image.Bytes());
  return LoadMessageCatalog(stream);
}

TEST(MessageCatalogue, GeneratedCatalogueCarriesTheSourceTexts) {
  ASSERT_TRUE(LoadMessageCatalogFile(VELMORA_MESSAGE_CATALOGUE));
  EXPECT_EQ(Text(0), u"About");
  EXPECT_EQ(Text(127), u"Tools");
  EXPECT_EQ(FindCatalogText("TEXT_MENU_EXIT"), CatalogText(2));
  EXPECT_STREQ(CatalogText8(kPrimaryCodePageSlot), "ibm-437");
  EXPECT_STREQ(CatalogText8(kSecondaryCodePageSlot), "windows-1252");
  EXPECT_EQ(CatalogNumber(), 1);
  // Slots without a text share one empty text; 8-bit slots are not read as UTF-16.
  EXPECT_EQ(Text(kCatalogSlots - 1), u"");
  int emptySlot = 1;
  while (emptySlot < kCatalogSlots - 1 && !Text(emptySlot).empty()) ++emptySlot;
  ASSERT_LT(emptySlot, kCatalogSlots - 1);
  EXPECT_EQ(CatalogText(emptySlot), CatalogText(kCatalogSlots - 1));
  EXPECT_EQ(CatalogText(kPrimaryCodePageSlot), nullptr);
  EXPECT_EQ(CatalogText8(0), nullptr);
  EXPECT_EQ(CatalogText(kCatalogSlots), nullptr);
  EXPECT_EQ(CatalogText(-1), nullptr);
}

TEST(MessageCatalogue, CompilerResolvesEscapesAndSharesTexts) {
  vtest::TempDir dir;
  vtest::WriteFileBytes(dir / "messages.txt",
                        "# a comment\r\n"
                        "\n"
                        "5 one\\ntwo\\tthree \\\\ caf\xC3\xA9 \\uF800 \xF0\x9F\x98\x80\n"
                        "6 one\\ntwo\\tthree \\\\ caf\xC3\xA9 \\uF800 \xF0\x9F\x98\x80\n"
                        "7  leading blank\n"
                        "8\n"
                        "573 ibm-850\n"
                        "1277  -3x\n");
  vtest::CheckerResult run =
      vtest::RunChecker({VELMORA_CATALOGUE_COMPILER, dir / "messages.txt", dir / "out.msg"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  ASSERT_TRUE(LoadMessageCatalogFile(dir / "out.msg"));
  EXPECT_EQ(Text(5), u"one\ntwo\tthree \\ caf\u00E9 \uF800 \U0001F600");
  EXPECT_EQ(CatalogText(6), CatalogText(5));
  EXPECT_EQ(Text(7), u" leading blank");
  EXPECT_EQ(Text(8), u"");
  EXPECT_STREQ(CatalogText8(kSecondaryCodePageSlot), "ibm-850");
  EXPECT_STREQ(CatalogText8(kPrimaryCodePageSlot), "");
  EXPECT_EQ(CatalogNumber(), -3);
}

TEST(MessageCatalogue, CompilerRefusesFaultySource) {
  struct Case {
    const char* source;
    const char* message;  // expected after "SOURCE:"
  };
  const Case cases[] = {
      {"1 a\n2 b\n1 c\n", "3: slot 1 already given on line 1"},
      {"2650 x\n", "1: slot 2650 out of range"},
      {"# ok\nhello\n", "2: a line starts with its slot number"},
      {"12abc\n", "1: one blank separates the slot number from its text"},
      {"570 ibm-\xC3\xA9\n", "1: slot 570 takes ASCII only"},
      {"3 a\\qb\n", "1: unknown escape \\q"},
      {"3 a\\u12\n", "1: \\u needs four hexadecimal digits"},
      {"3 a\\u0000\n", "1: \\u0000 would end the text early"},
      {"3 trailing\\\n", "1: backslash at the end of the line"},
      {"3 \xC3(\n", "1: malformed UTF-8"},
      {"3 \xED\xA0\x80\n", "1: malformed UTF-8"},  // an encoded surrogate
  };
  vtest::TempDir dir;
  for (const Case& c : cases) {
    const std::string source = dir / "messages.txt";
    vtest::WriteFileBytes(source, c.source);
    vtest::CheckerResult run = vtest::RunChecker({VELMORA_CATALOGUE_COMPILER, source, dir / "out"});
    EXPECT_EQ(run.exit_code, 1) << c.source;
    EXPECT_EQ(run.err, source + ":" + c.message + "\n") << c.source;
    EXPECT_FALSE(std::filesystem::exists(dir / "out")) << c.source;
  }
}

TEST(MessageCatalogue, RefusesShortAndDamagedFilesAndKeepsTheLoadedOne) {
  ASSERT_TRUE(Load(SmallImage()));
  const char16_t* before = CatalogText(0);
  struct Case {
    const char* says;  // part of the one line on stderr
    Image image;
    size_t keep = SIZE_MAX;  // bytes of the file that the stream holds
    int32_t stream_error = fe_none;
  };
  std::vector<Case> cases;
  cases.push_back({"holds 2649 slots instead of 2650", SmallImage()});
  cases.back().image.count = kCatalogSlots - 1;
  cases.push_back({"cannot read its text block of", SmallImage()});
  cases.back().image.declared_size = int64_t(cases.back().image.block.size()) + 1;
  cases.back().stream_error = fe_end_of_data;
  cases.push_back({"cannot read its offsets", SmallImage(), 8 + 4 * 2000, fe_end_of_data});
  cases.push_back({"cannot read its header", SmallImage(), 5, fe_end_of_data});
  cases.push_back({"slot 9 at offset", SmallImage()});
  cases.back().image.offsets[9] = uint32_t(cases.back().image.block.size());
  cases.push_back({"slot 1277 at offset 4294967280 lies outside", SmallImage()});
  cases.back().image.offsets[kPluralRuleSlot] = 0xFFFFFFF0;
  cases.push_back({"slot 300 at offset 1 is odd", SmallImage()});
  cases.back().image.offsets[300] = 1;
  // The zero bytes at 3 and 4 straddle two units: no terminator for a text starting at 2.
  cases.push_back({"slot 1 at offset 2 has no terminator", Image()});
  cases.back().image.block = std::string("\0\0A\0\0B", 6);
  cases.back().image.offsets[1] = 2;
  cases.push_back({"slot 573 at offset 2 has no terminator", Image()});
  cases.back().image.block = std::string("\0\0AB", 4);
  cases.back().image.offsets[kSecondaryCodePageSlot] = 2;
  cases.push_back({"slot 0 at offset 0 lies outside the text block of 0 bytes", Image()});
  cases.back().image.block.clear();

  for (Case& c : cases) {
    std::vector<uint8_t> bytes = c.image.Bytes();
    bytes.resize(std::min(c.keep, bytes.size()));
    vtest::MemFile stream(bytes);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(LoadMessageCatalog(stream)) << c.says;
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find(c.says), std::string::npos) << err;
    EXPECT_EQ(stream.last_error, c.stream_error) << c.says;
    EXPECT_EQ(CatalogText(0), before) << c.says;
  }
}

TEST(MessageCatalogue, StreamErrorFailsTheLoadAndStays) {
  vtest::MemFile stream(SmallImage().Bytes());
  stream.faults().read_fails_at = 5000;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(LoadMessageCatalog(stream));
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(stream.last_error, fe_read);
}

TEST(MessageCatalogue, KeyNamesLeadToTheirSlotsAndSharedOffsetsToOneText) {
  ASSERT_TRUE(Load(SmallImage()));
  for (int slot = 0; slot < kCatalogKeyCount; ++slot) {
    std::string key(CatalogKeyName(slot));
    EXPECT_EQ(FindCatalogText(key.c_str()), CatalogText(slot)) << key;
  }
  EXPECT_EQ(Text(0), u"K0");
  EXPECT_EQ(FindCatalogText("TEXT_MENU_ABOUT"), CatalogText(0));
  EXPECT_EQ(FindCatalogText("TEXT_SHELL_VIEW_TOOLS_GROUP"), CatalogText(127));
  EXPECT_EQ(Text(127), u"K127");
  for (const char* unknown : {"TEXT_MENU_ABOUTX", "TEXT_SHELL_VIEW_TOOLS_GROUPS", "TEXT_MENU_ABOU",
                              "", "text_menu_about", "ZZZ"})
    EXPECT_EQ(FindCatalogText(unknown), nullptr) << unknown;
  EXPECT_EQ(FindCatalogText(nullptr), nullptr);
  EXPECT_EQ(CatalogText(200), CatalogText(0));
  EXPECT_EQ(CatalogText(1000), CatalogText(2000));
  EXPECT_STREQ(CatalogText8(kPrimaryCodePageSlot), "ibm-850");
  EXPECT_STREQ(CatalogText8(kSecondaryCodePageSlot), "ibm-437");
}

TEST(MessageCatalogue, CatalogNumberReadsTheLeadingDecimal) {
  struct Case {
    const char* text;
    int value;
  };
  const Case cases[] = {{"1", 1},
                        {"0", 0},
                        {"  +12abc", 12},
                        {"\t-7", -7},
                        {"x5", 0},
                        {"", 0},
                        {"- 3", 0},
                        {"99999999999", INT_MAX},
                        {"-99999999999", INT_MIN}};
  for (const Case& c : cases) {
    ASSERT_TRUE(Load(SmallImage(c.text))) << c.text;
    EXPECT_EQ(CatalogNumber(), c.value) << '"' << c.text << '"';
  }
}

TEST(MessageCatalogue, MissingFileIsRefusedWithItsName) {
  testing::internal::CaptureStderr();
  EXPECT_FALSE(LoadMessageCatalogFile("/nonexistent/sealbrksrv.msg"));
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "message catalogue /nonexistent/sealbrksrv.msg: No such file or directory\n");
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
