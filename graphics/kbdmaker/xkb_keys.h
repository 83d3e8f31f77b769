#pragma once
// What libxkbcommon says a Linux key code types in a few modifier states, for the layout tool
// and the test that checks the made file against it. Linux key code k is xkb keycode k + 8.
// Layouts come from xkb-data through the evdev rules with a pc105 model.

#include <xkbcommon/xkbcommon.h>

#include <cstdint>

namespace KBD {

// Modifier states asked about.
constexpr unsigned kXkbShift = 1;
constexpr unsigned kXkbLock = 2;
constexpr unsigned kXkbNumLock = 4;
constexpr unsigned kXkbLevel3 = 8;

class XkbKeys {
 public:
  XkbKeys(xkb_context* context, const char* layout) {
    const xkb_rule_names names = {"evdev", "pc105", layout, "", ""};
    keymap_ = xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (!keymap_) return;
    state_ = xkb_state_new(keymap_);
    shift_ = bit(XKB_MOD_NAME_SHIFT);
    lock_ = bit(XKB_MOD_NAME_CAPS);
    numLock_ = bit(XKB_MOD_NAME_NUM);
    level3_ = bit("Mod5");
  }
  ~XkbKeys() {
    xkb_state_unref(state_);
    xkb_keymap_unref(keymap_);
  }
  XkbKeys(const XkbKeys&) = delete;
  XkbKeys& operator=(const XkbKeys&) = delete;

  bool valid() const { return state_ != nullptr; }
  xkb_keysym_t keysym(int key, unsigned mods) {
    set(mods);
    return xkb_state_key_get_one_sym(state_, key + 8);
  }
  uint32_t character(int key, unsigned mods) {
    set(mods);
    return xkb_state_key_get_utf32(state_, key + 8);
  }
  xkb_level_index_t levels(int key) { return xkb_keymap_num_levels_for_key(keymap_, key + 8, 0); }

 private:
  xkb_mod_mask_t bit(const char* name) {
    const xkb_mod_index_t index = xkb_keymap_mod_get_index(keymap_, name);
    return index == XKB_MOD_INVALID ? 0 : xkb_mod_mask_t{1} << index;
  }
  void set(unsigned mods) {
    const xkb_mod_mask_t depressed =
        (mods & kXkbShift ? shift_ : 0) | (mods & kXkbLevel3 ? level3_ : 0);
    const xkb_mod_mask_t locked =
        (mods & kXkbLock ? lock_ : 0) | (mods & kXkbNumLock ? numLock_ : 0);
    xkb_state_update_mask(state_, depressed, 0, locked, 0, 0, 0);
  }

  xkb_keymap* keymap_ = nullptr;
  xkb_state* state_ = nullptr;
  xkb_mod_mask_t shift_ = 0;
  xkb_mod_mask_t lock_ = 0;
  xkb_mod_mask_t numLock_ = 0;
  xkb_mod_mask_t level3_ = 0;
};

// Dead keysyms: the X11 range of dead diacritics.
inline bool IsDeadKeysym(xkb_keysym_t keysym) { return keysym >= 0xFE50 && keysym <= 0xFE8F; }

// The key code of the right Alt key, AltGr in every layout of the file.
constexpr int kRightAltKey = 100;
constexpr uint16_t kRightAltKeysym = 0xFFEA;

}  // namespace KBD
