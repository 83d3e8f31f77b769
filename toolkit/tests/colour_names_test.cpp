#include "toolkit/core/colour_names.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "core/message_catalogue.h"
#include "toolkit/tests/string_test_support.h"

namespace VELMORA_TEST_FILE {

namespace {

using fxtest::text;
using fxtest::utf8;

constexpr uint32_t rgba(uint32_t r, uint32_t g, uint32_t b, uint32_t a = 255) {
  return r | (g << 8) | (b << 16) | (a << 24);
}

struct SlotRun {
  int first;
  int last;
};
constexpr SlotRun kNameSlots[] = {
    {163, 178},   {327, 350},   {536, 566},   {655, 714},   {962, 968},
    {976, 1197},  {1218, 1227}, {1258, 1267}, {1269, 1273}, {1354, 1416},
    {1547, 1581}, {1619, 1626}, {1716, 1736}, {1987, 2025}, {2173, 2187},
    {2311, 2363}, {2415, 2434}, {2530, 2535}, {2635, 2641}, {2643, 2648}};

std::vector<int> NameSlots() {
  std::vector<int> slots;
  for (const SlotRun& run : kNameSlots)
    for (int slot = run.first; slot <= run.last; ++slot) slots.push_back(slot);
  return slots;
}

// A catalogue served from memory: every slot empty but the given UTF-16 ones.
class MemoryCatalogue : public CatalogSource {
 public:
  explicit MemoryCatalogue(const std::vector<std::pair<int, std::u16string>>& texts) {
    std::vector<uint32_t> offsets(kCatalogSlots, 0);
    std::vector<uint8_t> block(2, 0);  // the empty text, for 8-bit slots too
    for (const auto& [slot, units] : texts) {
      offsets[size_t(slot)] = uint32_t(block.size());
      for (char16_t unit : units) {
        block.push_back(uint8_t(unit));
        block.push_back(uint8_t(unit >> 8));
      }
      block.insert(block.end(), {0, 0});
    }
    Put(uint32_t(kCatalogSlots));
    Put(uint32_t(block.size()));
    for (uint32_t offset : offsets) Put(offset);
    bytes_.insert(bytes_.end(), block.begin(), block.end());
  }

  bool Read(void* buffer, uint32_t length) override {
    if (bytes_.size() - position_ < length) return false;
    std::memcpy(buffer, bytes_.data() + position_, length);
    position_ += length;
    return true;
  }

 private:
  void Put(uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) bytes_.push_back(uint8_t(value >> shift));
  }

  std::vector<uint8_t> bytes_;
  size_t position_ = 0;
};

class ColourNamesTest : public ::testing::Test {
 protected:
  // As at the program's start: the catalogue first, then the table from it. Cases that read the
  // table directly must not depend on an earlier lookup having filled it.
  static void SetUpTestSuite() {
    ASSERT_TRUE(LoadMessageCatalogFile(VELMORA_MESSAGE_CATALOGUE));
    fxnamedcolorsinit();
  }
};

// Cases that load other catalogues, put the program's own back afterwards.
class OtherCatalogueTest : public ColourNamesTest {
 protected:
  void TearDown() override {
    ASSERT_TRUE(LoadMessageCatalogFile(VELMORA_MESSAGE_CATALOGUE));
    fxnamedcolorsinit();
  }
};

TEST_F(ColourNamesTest, TheCatalogueHoldsEveryNameInItsSlotRunsInOrder) {
  int total = 0;
  for (const SlotRun& run : kNameSlots) {
    int named = 0;
    for (int slot = run.first; slot <= run.last; ++slot) {
      const char16_t* name = CatalogText(slot);
      ASSERT_NE(name, nullptr) << slot;
      const std::u16string_view view(name);
      if (!view.empty() && view.find(u' ') == view.npos) ++named;
    }
    EXPECT_EQ(named, run.last - run.first + 1) << run.first;
    total += named;
  }
  EXPECT_EQ(total, kNamedColorCount);

  const std::vector<int> slots = NameSlots();
  for (size_t i = 1; i < slots.size(); ++i)
    EXPECT_LT(FXUnicodeString::compareNoCaseTexts(CatalogText(slots[i - 1]), CatalogText(slots[i])),
              0)
        << "slots " << slots[i - 1] << " and " << slots[i];
  fxnametocolor(text("white"));  // the table fills on first use
  for (int i = 0; i < kNamedColorCount; ++i)
    EXPECT_EQ(std::u16string_view(fxnamedcolors[i].name), CatalogText(slots[size_t(i)])) << i;
}

TEST_F(ColourNamesTest, TellingEntries) {
  struct Case {
    int index;
    const char* name;
    uint32_t colour;
  };
  const Case cases[] = {
      {0, "AliceBlue", rgba(240, 248, 255)},     {1, "AntiqueWhite", rgba(250, 235, 215)},
      {2, "AntiqueWhite1", rgba(255, 239, 219)}, {3, "AntiqueWhite2", rgba(238, 223, 204)},
      {4, "AntiqueWhite3", rgba(205, 192, 176)}, {5, "AntiqueWhite4", rgba(139, 131, 120)},
      {6, "aquamarine", rgba(127, 255, 212)},    {7, "aquamarine1", rgba(127, 255, 212)},
      {490, "None", 0},                          {650, "white", rgba(255, 255, 255)},
      {652, "yellow", rgba(255, 255, 0)},        {653, "yellow1", rgba(255, 255, 0)},
      {657, "YellowGreen", rgba(154, 205, 50)},
  };
  fxnametocolor(text("white"));
  for (const Case& c : cases) {
    EXPECT_EQ(utf8(FXUnicodeString::fromUtf16(fxnamedcolors[c.index].name)), c.name) << c.index;
    EXPECT_EQ(fxnamedcolors[c.index].color, c.colour) << c.index;
    EXPECT_EQ(fxnametocolor(text(c.name)), c.colour) << c.name;
  }
  for (int i = 0; i < kNamedColorCount; ++i) {
    const uint32_t alpha = i == 490 ? 0 : 255;
    EXPECT_EQ(fxnamedcolors[i].color >> 24, alpha) << i;
  }
}

TEST_F(ColourNamesTest, HexForms) {
  struct Case {
    const char* text;
    uint32_t colour;
  };
  const Case cases[] = {
      {"#f00", rgba(255, 0, 0)},
      {"#F0a", rgba(255, 0, 170)},
      {"#f008", rgba(255, 0, 0, 136)},
      {"#ff0000", rgba(255, 0, 0)},
      {"#0080fF", rgba(0, 128, 255)},
      {"#ff000080", rgba(255, 0, 0, 128)},
      {"#fff800010", rgba(255, 128, 1)},  // three digits a channel, divided by 16
      {"#ffff00000000", rgba(255, 0, 0)},
      {"#01010202fefe", rgba(1, 2, 254)},  // four digits a channel, divided by 257
      {"#ffff0000ffff8000", rgba(255, 0, 255, 127)},
      {"# f f 0 0 0 0", rgba(255, 0, 0)},
      {"\t#ff\n00\r\n00 ", rgba(255, 0, 0)},
      {"#12345", 0},
      {"#1", 0},
      {"#12", 0},
      {"#1234567", 0},
      {"#", 0},
      {"", 0},
      {"   ", 0},
      {"#gg0000", 0},
      {"#+f0000", 0},
      {"#-10000", 0},
      {"#0x1234", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(fxnametocolor(text(c.text)), c.colour) << c.text;
}

TEST_F(ColourNamesTest, NamesInAnyCaseAndTooLongTexts) {
  struct Case {
    std::string text;
    uint32_t colour;
  };
  const std::string padded = std::string(200, ' ') + "red" + std::string(200, '\t');
  const Case cases[] = {
      {"AliceBlue", rgba(240, 248, 255)},
      {"aliceblue", rgba(240, 248, 255)},
      {"ALICEBLUE", rgba(240, 248, 255)},
      {" Alice Blue ", rgba(240, 248, 255)},
      {"NavyBlue", rgba(0, 0, 128)},
      {"NONE", 0},
      {"OldLace", rgba(253, 245, 230)},
      {"YELLOWgreen", rgba(154, 205, 50)},
      {"gray0", rgba(0, 0, 0)},
      {"Blurple", 0},
      {"red2x", 0},
      {"re", 0},
      {padded, rgba(255, 0, 0)},  // blanks do not count towards the limit
      {std::string(97, 'x') + "red", 0},
      {"#" + std::string(100, 'f'), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(fxnametocolor(text(c.text.c_str())), c.colour) << c.text;
  // A NUL inside the text does not cut it short.
  EXPECT_EQ(fxnametocolor(FXUnicodeString::fromUtf16N(u"red\0blue", 8)), 0u);
  const std::u16string hex = u"#ff" + std::u16string(1, u'\0') + u"000";
  EXPECT_EQ(fxnametocolor(FXUnicodeString::fromUtf16N(hex.data(), int32_t(hex.size()))), 0u);
}

TEST_F(ColourNamesTest, ColoursToNames) {
  struct Case {
    uint32_t colour;
    const char* text;
  };
  const Case cases[] = {
      {0x80FF0000, "#0000ff80"},
      {rgba(240, 248, 255), "AliceBlue"},
      {rgba(127, 255, 212), "aquamarine"},  // the first of entries sharing a colour
      {0, "None"},
      {rgba(1, 2, 3), "#010203"},
      {rgba(0xAB, 0xCD, 0xEF), "#abcdef"},
      {rgba(255, 255, 255, 0), "#ffffff00"},
  };
  for (const Case& c : cases) EXPECT_EQ(utf8(fxcolortoname(c.colour)), c.text) << std::hex << c.colour;
  EXPECT_EQ(utf8(fxcolortohexform(rgba(240, 248, 255))), "#f0f8ff");
  EXPECT_EQ(utf8(fxcolortohexform(0)), "#00000000");
}

TEST_F(ColourNamesTest, EveryEntryAndAMillionWordsReadBack) {
  for (const FXNamedColor& entry : fxnamedcolors) {
    EXPECT_EQ(fxnametocolor(FXUnicodeString::fromUtf16(entry.name)), entry.color)
        << utf8(FXUnicodeString::fromUtf16(entry.name));
    EXPECT_EQ(fxnametocolor(fxcolortoname(entry.color)), entry.color) << std::hex << entry.color;
  }
  std::mt19937 random(20261216);
  int mismatches = 0;
  for (int i = 0; i < 1000000; ++i) {
    uint32_t colour = random();
    if (i % 4 == 0) colour |= 0xFF000000;  // opaque words go through the names
    if (fxnametocolor(fxcolortoname(colour)) != colour && ++mismatches <= 5)
      ADD_FAILURE() << std::hex << colour << " reads back as " << utf8(fxcolortoname(colour));
  }
  EXPECT_EQ(mismatches, 0);
}

// A translated catalogue need not keep its colour names sorted: the table sorts itself and every
// name and colour is still found.
TEST_F(OtherCatalogueTest, ATableOutOfOrderIsSorted) {
  std::vector<uint32_t> colours;
  for (const FXNamedColor& entry : fxnamedcolors) colours.push_back(entry.color);
  auto nameOf = [](int index) { return u"Farbe" + std::u16string(1, u'A' + index % 26) +
                                       std::u16string(1, u'a' + (kNamedColorCount - index) / 26); };
  std::vector<std::pair<int, std::u16string>> texts;
  const std::vector<int> slots = NameSlots();
  for (int i = 0; i < kNamedColorCount; ++i) texts.push_back({slots[size_t(i)], nameOf(i)});
  MemoryCatalogue catalogue(texts);
  ASSERT_TRUE(LoadMessageCatalog(catalogue, "translated"));
  fxnamedcolorsinit();

  for (int i = 1; i < kNamedColorCount; ++i)
    EXPECT_LE(FXUnicodeString::compareNoCaseTexts(fxnamedcolors[i - 1].name, fxnamedcolors[i].name),
              0)
        << i;
  for (int i = 0; i < kNamedColorCount; ++i) {
    const FXUnicodeString name = FXUnicodeString::fromUtf16(nameOf(i).c_str());
    EXPECT_EQ(fxnametocolor(name), colours[size_t(i)]) << utf8(name);
    EXPECT_EQ(fxnametocolor(fxcolortoname(colours[size_t(i)])), colours[size_t(i)]) << i;
  }
  EXPECT_EQ(fxnametocolor(text("AliceBlue")), 0u);
}

// Without a catalogue there are no names: "#" forms carry every colour, 0 included.
TEST_F(OtherCatalogueTest, WithoutNamesOnlyHexForms) {
  UnloadMessageCatalog();
  fxnamedcolorsinit();
  EXPECT_EQ(fxnametocolor(text("red")), 0u);
  EXPECT_EQ(fxnametocolor(text("")), 0u);
  EXPECT_EQ(fxnametocolor(text("#f00")), rgba(255, 0, 0));
  for (uint32_t colour : {0u, rgba(255, 0, 0), rgba(240, 248, 255), rgba(1, 2, 3, 4)})
    EXPECT_EQ(fxnametocolor(fxcolortoname(colour)), colour) << std::hex << colour;
  EXPECT_EQ(utf8(fxcolortoname(0)), "#00000000");
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
