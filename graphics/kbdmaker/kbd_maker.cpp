// Makes the keyboard layout file "keyboard.kbd" at build time from xkb-data's layouts through
// libxkbcommon, with compose rows for the dead keys from libX11's compose table.
//
// kbd_maker OUTPUT COMPOSEFILE XKBLAYOUT:NAME...
//
// Rules of the made file:
// - a key's keysym is its level-1 keysym; a key whose keysym does not fit 16 bits is left empty;
//   the right Alt key is AltGr (0xFFEA) in every layout;
// - characters are xkb's for the state, 0 above U+FFFF; the AltGr pair only for keys with a third
//   level; a keypad key (one that Num Lock changes) keeps its Num Lock character and keysym there;
// - a Caps Lock bit is set where Caps Lock gives the shifted character;
// - a dead key types its dead character: what the compose table makes of it with space, else of
//   it twice, else its spacing modifier letter, the first that no key of the layout types and no
//   other dead key took (a typed character would open the row); a dead key left without one types
//   nothing;
// - a Caps Lock that types a character other than the pair's two changes nothing there;
// - its compose row pairs every character the layout types with what the compose table makes of
//   the dead key followed by that character's keysym, when that is one character and not a
//   combining mark (no dead character is one either).

#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "graphics/kbdmaker/kbd_writer.h"
#include "graphics/kbdmaker/xkb_compose.h"
#include "graphics/kbdmaker/xkb_keys.h"

namespace {

using KBD::Composer;
using KBD::IsCombining;
using KBD::XkbKeys;

// The level states whose characters a key entry holds.
constexpr unsigned kTypingStates[] = {0, KBD::kXkbShift, KBD::kXkbLevel3,
                                      KBD::kXkbLevel3 | KBD::kXkbShift, KBD::kXkbNumLock};

// The spacing modifier letters of the dead diacritics that have one.
struct SpacingDiacritic {
  xkb_keysym_t dead;
  uint16_t character;
};
constexpr SpacingDiacritic kSpacingDiacritics[] = {
    {XKB_KEY_dead_grave, 0x2CB},       {XKB_KEY_dead_acute, 0x2CA},
    {XKB_KEY_dead_circumflex, 0x2C6},  {XKB_KEY_dead_tilde, 0x2DC},
    {XKB_KEY_dead_macron, 0x2C9},      {XKB_KEY_dead_breve, 0x2D8},
    {XKB_KEY_dead_abovedot, 0x2D9},    {XKB_KEY_dead_diaeresis, 0xA8},
    {XKB_KEY_dead_abovering, 0x2DA},   {XKB_KEY_dead_doubleacute, 0x2DD},
    {XKB_KEY_dead_caron, 0x2C7},       {XKB_KEY_dead_cedilla, 0xB8},
    {XKB_KEY_dead_ogonek, 0x2DB},      {XKB_KEY_dead_belowring, 0x2F3},
    {XKB_KEY_dead_belowmacron, 0x2CD}, {XKB_KEY_dead_belowtilde, 0x2F7}};

uint16_t SpacingCharacter(xkb_keysym_t dead) {
  for (const SpacingDiacritic& entry : kSpacingDiacritics)
    if (entry.dead == dead) return entry.character;
  return 0;
}

uint16_t Unit(uint32_t code) { return code <= 0xFFFF ? static_cast<uint16_t>(code) : 0; }

struct LayoutMaker {
  XkbKeys& keys;
  Composer& composer;
  // Characters that keys type, each with its keysym.
  std::map<uint16_t, xkb_keysym_t> typed;
  std::map<xkb_keysym_t, uint16_t> deadCharacters;
  std::vector<xkb_keysym_t> deadOrder;

  bool usableKey(int key) {
    const xkb_keysym_t keysym = keys.keysym(key, 0);
    return key != KBD::kRightAltKey && keysym != XKB_KEY_NoSymbol && keysym <= 0xFFFF;
  }

  void collect() {
    for (int key = 0; key < static_cast<int>(KBD::kKeyCount); ++key) {
      if (!usableKey(key)) continue;
      for (unsigned state : kTypingStates) {
        for (unsigned caps : {0u, KBD::kXkbLock}) {
          const xkb_keysym_t keysym = keys.keysym(key, state | caps);
          if (KBD::IsDeadKeysym(keysym)) {
            if (!deadCharacters.count(keysym)) deadOrder.push_back(keysym);
            deadCharacters[keysym] = 0;
          } else if (const uint16_t unit = Unit(keys.character(key, state | caps))) {
            // Compose by the character's own keysym: Caps Lock may type one as U+0053 where
            // the compose table knows only S.
            typed.emplace(unit, xkb_utf32_to_keysym(unit));
          }
        }
      }
    }
  }

  void chooseDeadCharacters() {
    std::set<uint16_t> taken;
    for (xkb_keysym_t dead : deadOrder) {
      const uint16_t candidates[] = {composer.compose(dead, XKB_KEY_space),
                                     composer.compose(dead, dead), SpacingCharacter(dead)};
      for (uint16_t unit : candidates) {
        if (unit && !IsCombining(unit) && !typed.count(unit) && !taken.count(unit)) {
          deadCharacters[dead] = unit;
          taken.insert(unit);
          break;
        }
      }
      if (!deadCharacters[dead])
        std::fprintf(stderr, "kbd_maker: dead keysym 0x%x types nothing\n", dead);
    }
  }

  uint16_t character(int key, unsigned mods) {
    const xkb_keysym_t keysym = keys.keysym(key, mods);
    if (KBD::IsDeadKeysym(keysym)) return deadCharacters[keysym];
    return Unit(keys.character(key, mods));
  }

  // The Caps Lock bit of a pair: Caps Lock gives the shifted character.
  uint8_t capsBit(int key, unsigned level, uint16_t plain, uint16_t shifted) {
    const uint16_t locked = character(key, level | KBD::kXkbLock);
    return locked != plain && locked == shifted ? KBD::kCapsActsAsShift : 0;
  }

  KBD::KeyEntry entry(int key) {
    KBD::KeyEntry entry;
    if (key == KBD::kRightAltKey) entry.keysym = KBD::kRightAltKeysym;
    if (!usableKey(key)) return entry;
    const xkb_keysym_t keysym = keys.keysym(key, 0);
    entry.keysym = static_cast<uint16_t>(keysym);
    entry.plain = character(key, 0);
    entry.shifted = character(key, KBD::kXkbShift);
    entry.flags = capsBit(key, 0, entry.plain, entry.shifted);
    const xkb_keysym_t numLockKeysym = keys.keysym(key, KBD::kXkbNumLock);
    if (numLockKeysym != keysym) {
      entry.flags = entry.flags | KBD::kKeypad;
      entry.altGr = character(key, KBD::kXkbNumLock);
      entry.altGrShifted = numLockKeysym <= 0xFFFF ? static_cast<uint16_t>(numLockKeysym) : 0;
    } else if (keys.levels(key) >= 3) {
      entry.altGr = character(key, KBD::kXkbLevel3);
      entry.altGrShifted = character(key, KBD::kXkbLevel3 | KBD::kXkbShift);
      entry.altGrFlags = capsBit(key, KBD::kXkbLevel3, entry.altGr, entry.altGrShifted);
    }
    return entry;
  }

  KBD::ComposeRow row(xkb_keysym_t dead) {
    KBD::ComposeRow row;
    row.dead = deadCharacters[dead];
    // Space is the translation's own: it types the dead character.
    for (const auto& [unit, keysym] : typed) {
      if (unit == ' ') continue;
      if (const uint16_t composed = composer.compose(dead, keysym))
        row.pairs.emplace_back(unit, composed);
    }
    for (xkb_keysym_t other : deadOrder) {
      if (const uint16_t composed = composer.compose(dead, other))
        row.pairs.emplace_back(deadCharacters[other], composed);
    }
    return row;
  }

  bool make(const std::string& name, KBD::Layout& layout) {
    collect();
    chooseDeadCharacters();
    std::erase_if(deadOrder, [this](xkb_keysym_t dead) { return !deadCharacters[dead]; });
    if (deadOrder.size() > KBD::kMaxComposeRows) return false;
    layout.name.assign(name.begin(), name.end());
    for (int key = 0; key < static_cast<int>(KBD::kKeyCount); ++key) layout.keys[key] = entry(key);
    for (xkb_keysym_t dead : deadOrder) layout.rows.push_back(row(dead));
    return true;
  }
};

bool WriteFile(const char* path, const std::vector<uint8_t>& bytes) {
  FILE* file = std::fopen(path, "wb");
  if (!file) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  return std::fclose(file) == 0 && written;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: kbd_maker OUTPUT COMPOSEFILE XKBLAYOUT:NAME...\n");
    return 2;
  }
  xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_ENVIRONMENT_NAMES);
  xkb_compose_table* table = context ? KBD::LoadComposeTable(context, argv[2]) : nullptr;
  if (!context || !table) {
    std::fprintf(stderr, "kbd_maker: cannot read the compose table %s\n", argv[2]);
    return 1;
  }
  Composer composer(table);
  std::vector<KBD::Layout> layouts;
  for (int argument = 3; argument < argc; ++argument) {
    const std::string layoutArgument = argv[argument];
    const size_t colon = layoutArgument.find(':');
    const std::string xkbName = layoutArgument.substr(0, colon);
    XkbKeys keys(context, xkbName.c_str());
    LayoutMaker maker{keys, composer, {}, {}, {}};
    layouts.emplace_back();
    if (colon == std::string::npos || !keys.valid() ||
        !maker.make(layoutArgument.substr(colon + 1), layouts.back())) {
      std::fprintf(stderr, "kbd_maker: cannot make layout %s\n", layoutArgument.c_str());
      return 1;
    }
  }
  xkb_compose_table_unref(table);
  xkb_context_unref(context);
  if (!WriteFile(argv[1], KBD::FileBytes(layouts))) {
    std::fprintf(stderr, "kbd_maker: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
