#include "toolkit/io/dict.h"

#include <gtest/gtest.h>
#include <unicode/locid.h>

#include <algorithm>
#include <string>
#include <vector>

#include "toolkit/io/string_dict.h"
#include "toolkit/tests/stream_test_support.h"
#include "toolkit/tests/string_test_support.h"

namespace VELMORA_TEST_FILE {

namespace {

using fxtest::Bytes;
using fxtest::Reader;
using fxtest::text;
using fxtest::utf8;

void* tag(intptr_t value) { return reinterpret_cast<void*>(value); }

// Counts what the dictionary stores and discards.
class CountingDict : public FXDict {
 public:
  ~CountingDict() override { clearTable(); }
  int stored = 0;
  int discarded = 0;

 protected:
  void* storeData(const void* data) override {
    ++stored;
    return FXDict::storeData(data);
  }
  void discardData(void*) override { ++discarded; }
};

std::vector<std::string> usedKeys(const FXDict& dict) {
  std::vector<std::string> keys;
  for (int32_t slot = dict.firstUsed(); slot < dict.size(); slot = dict.nextUsed(slot))
    keys.push_back(utf8(dict.key(slot)));
  return keys;
}

TEST(DictTest, KeysAreOneWhateverTheirCaseAndKeptUpperCased) {
  FXDict dict;
  EXPECT_EQ(dict.insert(text("abc"), tag(1)), tag(1));
  EXPECT_EQ(dict.find(text("ABC")), tag(1));
  EXPECT_EQ(dict.find(text("aBc")), tag(1));
  EXPECT_EQ(dict.insert(text("stra\u00dfe"), tag(2)), tag(2));
  EXPECT_EQ(dict.find(text("STRASSE")), tag(2));
  EXPECT_EQ(dict.insert(text("\u00e9t\u00e9"), tag(3)), tag(3));
  EXPECT_EQ(dict.find(text("\u00c9T\u00c9")), tag(3));
  EXPECT_EQ(dict.find(text("abd")), nullptr);
  std::vector<std::string> keys = usedKeys(dict);
  std::sort(keys.begin(), keys.end());
  EXPECT_EQ(keys, (std::vector<std::string>{"ABC", "STRASSE", "\u00c9T\u00c9"}));
}

// Keys are upper-cased by the root locale's rules: a Turkish default locale would turn "width"
// into "WİDTH", which the Latin-1 settings file cannot hold.
TEST(DictTest, KeysIgnoreTheDefaultLocale) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Locale pinned = icu::Locale::getDefault();
  icu::Locale::setDefault(icu::Locale("tr", "TR"), status);
  FXDict dict;
  dict.insert(text("width"), tag(1));
  dict.insert(text("width\u00e9"), tag(2));
  std::vector<std::string> keys = usedKeys(dict);
  const bool found = dict.find(text("WIDTH")) == tag(1) && dict.find(text("WIDTH\u00c9")) == tag(2);
  icu::Locale::setDefault(pinned, status);
  std::sort(keys.begin(), keys.end());
  EXPECT_EQ(keys, (std::vector<std::string>{"WIDTH", "WIDTH\u00c9"}));
  EXPECT_TRUE(found);
}

TEST(DictTest, InsertingAPresentKeyKeepsTheOldDataAndStoresNothing) {
  CountingDict dict;
  dict.insert(text("key"), tag(1));
  EXPECT_EQ(dict.insert(text("KEY"), tag(2)), tag(1));
  EXPECT_EQ(dict.stored, 1);
  EXPECT_EQ(dict.find(text("key")), tag(1));

  FXStringDict strings;
  const void* first = strings.insert(text("key"), u"one");
  EXPECT_EQ(strings.insert(text("Key"), u"two"), first);
  EXPECT_EQ(std::u16string(static_cast<const char16_t*>(strings.find(text("key")))), u"one");
}

// The entry's mark against the given one decides whether replace changes anything.
TEST(DictTest, MarksDecideReplace) {
  struct Case {
    bool oldMark;
    bool newMark;
    bool replaced;
  };
  for (const Case& c : {Case{true, false, false}, Case{true, true, true}, Case{false, false, true},
                        Case{false, true, true}}) {
    CountingDict dict;
    dict.insert(text("k"), tag(1), c.oldMark);
    EXPECT_EQ(dict.replace(text("K"), tag(2), c.newMark), c.replaced ? tag(2) : tag(1));
    const int32_t slot = dict.firstUsed();
    EXPECT_EQ(dict.mark(slot), c.replaced ? c.newMark : c.oldMark);
    EXPECT_EQ(dict.discarded, c.replaced ? 1 : 0);
    EXPECT_EQ(dict.stored, c.replaced ? 2 : 1);
  }
  FXDict dict;
  EXPECT_EQ(dict.replace(text("new"), tag(5), true), tag(5));
  EXPECT_TRUE(dict.mark(dict.firstUsed()));
}

TEST(DictTest, TheTableGrowsAt80PercentAndShrinksAt10) {
  FXDict dict;
  std::vector<int32_t> sizes;
  for (int i = 0; i < 13; ++i) {
    dict.insert(text(("key" + std::to_string(i)).c_str()), tag(i + 1));
    sizes.push_back(dict.size());
  }
  EXPECT_EQ(sizes, (std::vector<int32_t>{4, 4, 4, 8, 8, 8, 16, 16, 16, 16, 16, 16, 32}));
  sizes.clear();
  for (int i = 0; i < 12; ++i) {
    dict.remove(text(("KEY" + std::to_string(i)).c_str()));
    sizes.push_back(dict.size());
  }
  // 32 slots hold on until 3 entries are left (32 × 10 ≥ 3 × 100); the rebuild halves the size
  // only while a quarter of it exceeds four, so 16 slots stay from then on.
  EXPECT_EQ(sizes, (std::vector<int32_t>{32, 32, 32, 32, 32, 32, 32, 32, 32, 16, 16, 16}));
  EXPECT_EQ(dict.find(text("key12")), tag(13));
  EXPECT_EQ(dict.no(), 1);
}

// "A", "E" and "I" hash to themselves (65, 69, 73) and all start at slot (h × 13) mod 4 = 1, with
// the step ((h × 17) mod 3) | 1 = 1.
TEST(DictTest, RemovedSlotsArePassedOverAndReused) {
  FXDict dict;
  dict.insert(text("a"), tag(1));
  dict.insert(text("e"), tag(2));
  ASSERT_EQ(utf8(dict.key(1)), "A");
  ASSERT_EQ(utf8(dict.key(2)), "E");
  dict.remove(text("a"));
  EXPECT_EQ(dict.firstUsed(), 2);
  EXPECT_EQ(dict.find(text("e")), tag(2));
  EXPECT_EQ(dict.find(text("a")), nullptr);
  dict.insert(text("i"), tag(3));
  EXPECT_EQ(utf8(dict.key(1)), "I");
  EXPECT_EQ(dict.find(text("i")), tag(3));
  EXPECT_EQ(dict.size(), 4);
}

TEST(DictTest, EmptyDictionaries) {
  FXDict dict;
  EXPECT_EQ(dict.find(text("x")), nullptr);
  EXPECT_EQ(dict.remove(text("x")), nullptr);
  EXPECT_EQ(dict.firstUsed(), 4);
  EXPECT_EQ(dict.lastUsed(), -1);
  dict.insert(text("x"), tag(1));
  EXPECT_EQ(dict.lastUsed(), dict.firstUsed());
  EXPECT_EQ(dict.prevUsed(dict.firstUsed()), -1);
  EXPECT_EQ(dict.nextUsed(dict.firstUsed()), 4);
}

TEST(DictDeathTest, TheEmptyKeyIsFatal) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  FXDict dict;
  EXPECT_DEATH(dict.insert(FXUnicodeString(), nullptr), "^FXDict::insert: NULL key argument\\.\n$");
  EXPECT_DEATH(dict.replace(FXUnicodeString(), nullptr), "^FXDict::replace: NULL key argument\\.\n$");
  EXPECT_DEATH(dict.remove(FXUnicodeString()), "^FXDict::remove: NULL key argument\\.\n$");
  EXPECT_DEATH(dict.find(FXUnicodeString()), "^FXDict::find: NULL key argument\\.\n$");
}

TEST(StringDictTest, TextsAreCopiedAndFreed) {
  char16_t value[] = u"value";
  FXStringDict dict;
  const void* kept = dict.insert(text("k"), value);
  EXPECT_NE(kept, value);
  value[0] = u'X';
  EXPECT_EQ(std::u16string(static_cast<const char16_t*>(dict.find(text("k")))), u"value");
  dict.replace(text("k"), u"other");
  EXPECT_EQ(std::u16string(static_cast<const char16_t*>(dict.find(text("k")))), u"other");
  EXPECT_EQ(dict.insert(text("none"), nullptr), nullptr);
}

// Saved and loaded, a dictionary has the same slots: keys, marks, hashes and removed slots
// (saving it again gives the same bytes). Data are not part of the stream.
TEST(StringDictTest, SavedAndLoadedEqualsTheOriginal) {
  FXStringDict original;
  for (int i = 0; i < 20; ++i) {
    original.insert(text(("entry" + std::to_string(i)).c_str()), u"v", i % 3 == 0);
  }
  for (int i = 0; i < 20; i += 4) original.remove(text(("ENTRY" + std::to_string(i)).c_str()));
  for (const bool swap : {false, true}) {
    Bytes bytes = fxtest::savedBytes([&](FXStream& s) { original.save(s); });
    if (swap) {
      // The writer's other byte order: 32- and 16-bit items reversed, mark bytes as they are.
      Reader reader(bytes);
      bytes = fxtest::savedBytes([&](FXStream& out) {
        auto word = [&] {
          uint32_t value = 0;
          reader.stream().load32(value);
          out.save32(__builtin_bswap32(value));
          return value;
        };
        const uint32_t slots = word();
        word();
        for (uint32_t i = 0; i < slots; ++i) {
          if (int32_t(word()) < 0) continue;
          const uint32_t length = word();
          uint8_t mark = 0;
          reader.stream().load8(mark);
          out.save8(mark);
          for (uint32_t u = 0; u < length; ++u) {
            uint16_t unit = 0;
            reader.stream().load16(unit);
            out.save16(__builtin_bswap16(unit));
          }
        }
      });
    }
    Reader reader(bytes, swap);
    FXStringDict loaded;
    loaded.load(reader.stream());
    EXPECT_EQ(reader.stream().status(), StreamGood);
    EXPECT_EQ(loaded.size(), original.size());
    EXPECT_EQ(loaded.no(), original.no());
    for (int32_t slot = 0; slot < original.size(); ++slot) {
      EXPECT_EQ(utf8(loaded.key(slot)), utf8(original.key(slot))) << slot;
      EXPECT_EQ(loaded.mark(slot), original.mark(slot)) << slot;
      EXPECT_EQ(loaded.data(slot), nullptr);
    }
    EXPECT_EQ(fxtest::savedBytes([&](FXStream& s) { loaded.save(s); }),
              fxtest::savedBytes([&](FXStream& s) { original.save(s); }));
    EXPECT_EQ(loaded.find(text("entry5")), nullptr);
    loaded.replace(text("entry5"), u"w");
    EXPECT_EQ(std::u16string(static_cast<const char16_t*>(loaded.find(text("ENTRY5")))), u"w");
  }
}

// What a loaded table claims is checked before it sizes anything; a table that does not read
// back whole leaves the dictionary as it was.
TEST(DictStreamTest, LoadRefusesTablesItCannotTrust) {
  struct Case {
    const char* why;
    const char* bytes;
    FXStreamStatus status;
  };
  const Case cases[] = {
      {"not a power of two", "03 00 00 00 00 00 00 00 ff ff ff ff ff ff ff ff ff ff ff ff", StreamBadFormat},
      {"over the limit", "00 00 00 40 00 00 00 00", StreamBadFormat},
      {"more slots than bytes", "00 00 01 00 00 00 00 00 ff ff ff ff", StreamShortRead},
      {"80 % used", "04 00 00 00 04 00 00 00", StreamBadFormat},
      {"used count not met", "04 00 00 00 01 00 00 00 ff ff ff ff ff ff ff ff ff ff ff ff ff ff ff ff", StreamBadFormat},
      {"hash of no kind", "04 00 00 00 00 00 00 00 fd ff ff ff ff ff ff ff ff ff ff ff ff ff ff ff", StreamBadFormat},
      {"hash above 28 bits", "04 00 00 00 01 00 00 00 00 00 00 10 01 00 00 00 00 41 00 ff ff ff ff ff ff ff ff", StreamBadFormat},
      {"empty key", "04 00 00 00 01 00 00 00 41 00 00 00 00 00 00 00 00 ff ff ff ff ff ff ff ff ff ff ff ff", StreamBadFormat},
      {"key longer than the bytes", "04 00 00 00 01 00 00 00 41 00 00 00 ff ff ff 7f 00 41 00 ff ff ff ff ff ff ff ff", StreamShortRead},
      {"cut short", "04 00 00 00 01 00 00 00 ff ff ff ff 41 00 00 00 01 00 00 00 00 41 00 ff ff ff ff", StreamShortRead},
  };
  for (const Case& c : cases) {
    Reader reader(fxtest::fromHex(c.bytes));
    FXStringDict dict;
    dict.insert(text("kept"), u"v");
    dict.load(reader.stream());
    EXPECT_EQ(reader.stream().status(), c.status) << c.why;
    EXPECT_EQ(dict.size(), 4) << c.why;
    EXPECT_EQ(usedKeys(dict), std::vector<std::string>{"KEPT"}) << c.why;
  }
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
