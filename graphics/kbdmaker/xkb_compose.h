#pragma once
// Two-key sequences of libX11's compose table through libxkbcommon, for the layout tool and the
// test that checks the made file against it.

#include <xkbcommon/xkbcommon-compose.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace KBD {

// The one UTF-16 unit of a UTF-8 text, or 0 when it is more or other than that.
inline uint16_t SingleUnit(const char* text) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  uint32_t code = 0;
  size_t length = 0;
  if (bytes[0] < 0x80) {
    code = bytes[0];
    length = 1;
  } else if ((bytes[0] & 0xE0) == 0xC0) {
    code = bytes[0] & 0x1Fu;
    length = 2;
  } else if ((bytes[0] & 0xF0) == 0xE0) {
    code = bytes[0] & 0x0Fu;
    length = 3;
  } else {
    return 0;
  }
  for (size_t i = 1; i < length; ++i) {
    if ((bytes[i] & 0xC0) != 0x80) return 0;
    code = code << 6 | (bytes[i] & 0x3Fu);
  }
  return bytes[length] == 0 ? static_cast<uint16_t>(code) : 0;
}

// A combining mark is no character of its own: it has no glyph to show alone.
inline bool IsCombining(uint16_t unit) { return unit >= 0x300 && unit <= 0x36F; }

// The compose table of a file, or null.
inline xkb_compose_table* LoadComposeTable(xkb_context* context, const char* path) {
  FILE* file = std::fopen(path, "r");
  if (!file) return nullptr;
  xkb_compose_table* table = xkb_compose_table_new_from_file(
      context, file, "en_US.UTF-8", XKB_COMPOSE_FORMAT_TEXT_V1, XKB_COMPOSE_COMPILE_NO_FLAGS);
  std::fclose(file);
  return table;
}

class Composer {
 public:
  explicit Composer(xkb_compose_table* table)
      : state_(xkb_compose_state_new(table, XKB_COMPOSE_STATE_NO_FLAGS)) {}
  ~Composer() { xkb_compose_state_unref(state_); }
  Composer(const Composer&) = delete;
  Composer& operator=(const Composer&) = delete;

  // What the dead key followed by `keysym` composes, as one UTF-16 unit, else 0.
  uint16_t compose(xkb_keysym_t dead, xkb_keysym_t keysym) {
    xkb_compose_state_reset(state_);
    xkb_compose_state_feed(state_, dead);
    xkb_compose_state_feed(state_, keysym);
    if (xkb_compose_state_get_status(state_) != XKB_COMPOSE_COMPOSED) return 0;
    char text[16] = {};
    xkb_compose_state_get_utf8(state_, text, sizeof text);
    const uint16_t unit = SingleUnit(text);
    return IsCombining(unit) ? 0 : unit;
  }

 private:
  xkb_compose_state* state_;
};

}  // namespace KBD
