// The shipped layout file against libxkbcommon over xkb-data and libX11's compose table, the
// font's glyphs for what it types, and its lookup through the resource store.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "files/posix_dir.h"
#include "files/resource_store.h"
#include "graphics/kbdmaker/xkb_compose.h"
#include "graphics/kbdmaker/xkb_keys.h"
#include "graphics/smart_keyboard.h"
#include "graphics/tests/kbd_fixture.h"
#include "graphics/vmf_container.h"
#include "testing/mem_file.h"

namespace VELMORA_TEST_FILE {

namespace {

using grtest::Name;

std::vector<uint8_t> ReadBytes(const char* path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

class ShippedLayouts : public ::testing::Test {
 protected:
  void SetUp() override {
    vtest::MemFile file(ReadBytes(VELMORA_KEYBOARD_FILE));
    ASSERT_TRUE(keyboard_.loadLayoutsFromStream(&file));
    ASSERT_NE(context_, nullptr);
  }
  void TearDown() override { xkb_context_unref(context_); }

  // The layout of the file with that name.
  GrSmartKeyLayout* layout(const std::u16string& name) {
    for (GrSmartKeyLayout* each = keyboard_.firstLayout(); each; each = each->next)
      if (Name(each->name()) == name) return each;
    return nullptr;
  }

  GrSmartKeyboard keyboard_;
  xkb_context* context_ = xkb_context_new(XKB_CONTEXT_NO_ENVIRONMENT_NAMES);
};

struct State {
  const char* what;
  int flags;
  unsigned xkbMods;
};

constexpr State kStates[] = {
    {"plain", 0, 0},
    {"Shift", GrModShift, KBD::kXkbShift},
    {"Caps", GrModCapsLock, KBD::kXkbLock},
    {"Caps+Shift", GrModCapsLock | GrModShift, KBD::kXkbLock | KBD::kXkbShift},
    {"AltGr", GrModAlt | GrModAltGr, KBD::kXkbLevel3},
    {"AltGr+Shift", GrModAlt | GrModAltGr | GrModShift, KBD::kXkbLevel3 | KBD::kXkbShift},
    {"Num Lock", GrModNumLock, KBD::kXkbNumLock},
};

uint16_t Unit(uint32_t code) { return code <= 0xFFFF ? static_cast<uint16_t>(code) : 0; }

// xkb's character for the state; where Caps Lock types a character that is neither of the
// pair's two, the file (which can only swap them) keeps the character without Caps Lock.
uint16_t Expected(KBD::XkbKeys& keys, int key, unsigned mods) {
  const uint16_t typed = Unit(keys.character(key, mods));
  if (!(mods & KBD::kXkbLock)) return typed;
  const uint16_t unlocked = Unit(keys.character(key, mods & ~KBD::kXkbLock));
  const uint16_t swapped = Unit(keys.character(key, (mods & ~KBD::kXkbLock) ^ KBD::kXkbShift));
  return typed == swapped ? typed : unlocked;
}

// Every key in every state types what xkb types: the key's own keysym (the Num Lock keysym on
// the keypad), xkb's character for the state, no AltGr character on keys without a third level,
// and on a dead key a dead character that opens a compose row no typed character opens.
TEST_F(ShippedLayouts, TranslateEveryKeyAsLibxkbcommonDoes) {
  for (const auto& [name, xkbName] : {std::pair{u"US", "us"}, std::pair{u"DE", "de"}}) {
    GrSmartKeyLayout* layout = this->layout(name);
    ASSERT_NE(layout, nullptr);
    KBD::XkbKeys keys(context_, xkbName);
    ASSERT_TRUE(keys.valid());
    for (int key = 0; key < 128; ++key) {
      const xkb_keysym_t own = keys.keysym(key, 0);
      const bool usable = own != XKB_KEY_NoSymbol && own <= 0xFFFF && key != KBD::kRightAltKey;
      const bool keypad = keys.keysym(key, KBD::kXkbNumLock) != own;
      for (const State& state : kStates) {
        SCOPED_TRACE(testing::Message() << xkbName << " key " << key << " " << state.what);
        int flags = state.flags;
        uint16_t character = 0;
        const int keysym = layout->lookup(key, flags, &character);
        if (key == KBD::kRightAltKey) {
          EXPECT_EQ(keysym, KBD::kRightAltKeysym);
          EXPECT_EQ(character, 0);
          continue;
        }
        if (!usable) {
          EXPECT_EQ(keysym, 0);
          EXPECT_EQ(character, 0);
          continue;
        }
        const bool numLocked = keypad && (state.xkbMods & KBD::kXkbNumLock);
        const xkb_keysym_t reported = numLocked ? keys.keysym(key, state.xkbMods) : own;
        EXPECT_EQ(keysym, static_cast<int>(reported <= 0xFFFF ? reported : 0));
        const xkb_keysym_t typed = keys.keysym(key, state.xkbMods);
        if (KBD::IsDeadKeysym(typed)) {
          if (character) {
            EXPECT_GE(layout->findComposeRow(character), 0);
          }
          continue;
        }
        const bool noLevel3 = keypad || keys.levels(key) < 3;
        const uint16_t expected =
            (state.xkbMods & KBD::kXkbLevel3) && noLevel3 ? 0 : Expected(keys, key, state.xkbMods);
        EXPECT_EQ(character, expected);
        if (character) {
          EXPECT_EQ(layout->findComposeRow(character), -1);
        }
      }
    }
  }
}

// A few keys as a German or American user knows them, typed through the keyboard: the checks
// above take xkb's word for everything.
TEST_F(ShippedLayouts, TypeWhatTheKeycapsShow) {
  struct Typed {
    const char* what;
    std::vector<uint8_t> keyBytes;
    int count;
    int first;
    int second;
  };
  constexpr uint8_t R = 0x80;
  const Typed us[] = {
      {"shift a", {42, 30}, 1, 'A', 0},
      {"shift 2", {42, 3}, 1, '@', 0},
      {"right alt q types nothing", {100, 16}, 0, 0, 0},
      {"grave key", {41}, 1, '`', 0},
  };
  const Typed de[] = {
      {"z and y swap places", {21}, 1, 'z', 0},
      {"altgr q", {100, 16}, 1, '@', 0},
      {"altgr e", {100, 18}, 1, 0x20AC, 0},
      {"shift 2", {42, 3}, 1, '"', 0},
      {"umlaut key", {40}, 1, 0xE4, 0},
      {"circumflex then e", {41, 41 | R, 18}, 1, 0xEA, 0},
      {"acute then shift a", {13, 13 | R, 42, 30}, 1, 0xC1, 0},
      {"grave then space", {42, 13, 13 | R, 42 | R, 57}, 1, '`', 0},
      {"circumflex then x", {41, 41 | R, 45}, 2, '^', 'x'},
      {"keypad 7 with num lock", {69, 69 | R, 71}, 1, '7', 0},
  };
  for (const auto& [layoutName, cases] :
       {std::pair{u"US", std::vector<Typed>(std::begin(us), std::end(us))},
        std::pair{u"DE", std::vector<Typed>(std::begin(de), std::end(de))}}) {
    for (const Typed& typed : cases) {
      GrSmartKeyboard keyboard;
      vtest::MemFile file(ReadBytes(VELMORA_KEYBOARD_FILE));
      ASSERT_TRUE(keyboard.loadLayoutsFromStream(&file));
      if (Name(keyboard.currentLayout()->name()) != layoutName) {
        // Ctrl+Shift to the other layout.
        GrInputEvent chord;
        for (uint8_t keyByte : {29, 42, 42 | R, 29 | R}) keyboard.translate(&chord, keyByte);
      }
      ASSERT_EQ(Name(keyboard.currentLayout()->name()), layoutName);
      GrInputEvent event;
      for (uint8_t keyByte : typed.keyBytes) keyboard.translate(&event, keyByte);
      SCOPED_TRACE(typed.what);
      EXPECT_EQ(event.characterCount, typed.count);
      EXPECT_EQ(event.firstCharacter, typed.first);
      EXPECT_EQ(event.secondCharacter, typed.second);
    }
  }
}

// Each dead key followed by each character the layout types composes what libX11's table
// composes from the two keysyms, when that is one character.
TEST_F(ShippedLayouts, ComposeAsTheComposeTable) {
  xkb_compose_table* table = KBD::LoadComposeTable(context_, VELMORA_COMPOSE_TABLE);
  ASSERT_NE(table, nullptr);
  KBD::Composer composer(table);
  KBD::XkbKeys keys(context_, "de");
  GrSmartKeyLayout* layout = this->layout(u"DE");
  ASSERT_NE(layout, nullptr);
  int composed = 0;
  for (int deadKey = 0; deadKey < 128; ++deadKey) {
    for (unsigned deadMods : {0u, KBD::kXkbShift, KBD::kXkbLevel3, KBD::kXkbLevel3 | 1u}) {
      const xkb_keysym_t dead = keys.keysym(deadKey, deadMods);
      if (!KBD::IsDeadKeysym(dead)) continue;
      int deadFlags = kStates[0].flags;
      for (const State& state : kStates)
        if (state.xkbMods == deadMods) deadFlags = state.flags;
      uint16_t deadCharacter = 0;
      layout->lookup(deadKey, deadFlags, &deadCharacter);
      const int row = layout->findComposeRow(deadCharacter);
      if (!deadCharacter) continue;
      ASSERT_GE(row, 0);
      for (int key = 0; key < 128; ++key) {
        for (const State& state : kStates) {
          const xkb_keysym_t keysym = keys.keysym(key, state.xkbMods);
          int flags = state.flags;
          uint16_t character = 0;
          layout->lookup(key, flags, &character);
          if (!character || character == ' ' || KBD::IsDeadKeysym(keysym)) continue;
          const uint16_t expected = composer.compose(dead, xkb_utf32_to_keysym(character));
          SCOPED_TRACE(testing::Message() << "dead 0x" << std::hex << dead << " then 0x" << keysym);
          EXPECT_EQ(layout->compose(row, character), expected != 0);
          if (expected) {
            EXPECT_EQ(character, expected);
          }
          composed += expected != 0;
        }
      }
    }
  }
  EXPECT_GT(composed, 300);
  xkb_compose_table_unref(table);
}

// What a layout types or composes, or a dead key types, has a glyph of its own in the regular
// and the bold font (control characters aside).
TEST_F(ShippedLayouts, EveryTypedOrComposedCharacterHasAGlyph) {
  const std::vector<uint8_t> fontFile = ReadBytes(VELMORA_FONT_FILE);
  VMF_Container fonts;
  ASSERT_TRUE(fonts.load(fontFile.data(), fontFile.size()));
  std::set<uint16_t> characters;
  for (GrSmartKeyLayout* layout = keyboard_.firstLayout(); layout; layout = layout->next) {
    for (int key = 0; key < 128; ++key) {
      for (const State& state : kStates) {
        int flags = state.flags;
        uint16_t character = 0;
        layout->lookup(key, flags, &character);
        if (character < 0x20 || (character >= 0x7F && character < 0xA0)) continue;
        characters.insert(character);
        if (int row = layout->findComposeRow(character); row >= 0) {
          for (uint16_t typed = 0x21; typed < 0x3000; ++typed) {
            uint16_t composed = typed;
            if (layout->compose(row, composed)) characters.insert(composed);
          }
        }
      }
    }
  }
  EXPECT_GT(characters.size(), 400u);
  for (int fontId : {1, 2}) {
    const VMF_Font* font = fonts.find(fontId);
    ASSERT_NE(font, nullptr);
    for (uint16_t character : characters) {
      const VMF_Glyph* glyph = font->ownGlyph(character);
      EXPECT_TRUE(glyph && glyph->advance > 0)
          << "U+" << std::hex << character << " in font " << std::dec << fontId;
    }
  }
}

// The keyboard opens its layouts by name through the resource store, and fails without them.
TEST(LayoutResource, OpenLoadsTheShippedFileFromTheStore) {
  for (const auto& [directory, found] :
       {std::pair{VELMORA_KEYBOARD_DIR, true}, std::pair{VELMORA_FONT_DIR, false}}) {
    posix_dir working(directory);
    // The store's first lookup decides whether the directory serves: start afresh.
    const std::string program = std::string(directory) + "/no-program";
    const std::u16string programPath(program.begin(), program.end());
    ResetResourceStore(&programPath, &working);
    GrSmartKeyboard keyboard;
    EXPECT_EQ(keyboard.open(), found) << directory;
    EXPECT_EQ(keyboard.layoutCount(), found ? 2 : 0);
    if (found) {
      EXPECT_EQ(Name(keyboard.currentLayout()->name()), u"US");
    }
    keyboard.close();
    ResetResourceStore();
  }
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
