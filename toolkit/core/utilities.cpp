#include "toolkit/core/utilities.h"

#include "graphics/key_layout.h"

namespace {

fxtesting::NanosleepCall nanosleepCall = ::nanosleep;

// The characters that AltGr types on the keys of a German layout's top row and Q and ß.
int32_t altGrCharacter(uint32_t key) {
  switch (key) {
    case '7':
      return '{';
    case '8':
      return '[';
    case '9':
      return ']';
    case '0':
      return '}';
    case 'q':
      return '@';
    case 223:
      return '\\';
    default:
      return 0;
  }
}

// Editing keys and the keypad.
int32_t functionKeyCharacter(uint32_t key) {
  if (key >= 0xFF08 && key <= 0xFF0D) return static_cast<int32_t>(key & 0xFF);
  if (key >= 0x7FB0 && key <= 0x7FB9) return static_cast<int32_t>('0' + (key - 0x7FB0));
  switch (key) {
    case 0xFF1B:
      return 27;
    case 0x7F80:
      return ' ';
    case 0x7F89:
      return '\t';
    case 0x7F8D:
      return '\r';
    case 0x7FAA:
      return '*';
    case 0x7FAB:
      return '+';
    case 0x7FAD:
      return '-';
    case 0x7FAE:
      return '.';
    case 0x7FAF:
      return '/';
    case 0x7FBD:
      return '=';
    default:
      return 0;
  }
}

}  // namespace

void fxsleep(uint32_t microseconds) {
  timespec request{};
  request.tv_sec = microseconds / 1000000;
  request.tv_nsec = static_cast<long>(microseconds % 1000000) * 1000;
  nanosleepCall(&request, nullptr);
}

uint32_t fxnextrandom(uint32_t& seed) {
  seed = seed * 1664525u + 1013904223u;
  return seed;
}

int32_t fxkeytochar(uint32_t key, uint32_t state) {
  constexpr uint32_t kControl = GrModCtrl;
  // The keyboard reports AltGr as the right Alt key.
  constexpr uint32_t kAltGr = GrModAltGr;
  if ((state & kControl) != 0 && key >= 'a' && key <= 'z') return static_cast<int32_t>(key - 96);
  if ((state & kAltGr) != 0) {
    if (int32_t character = altGrCharacter(key)) return character;
  }
  if (int32_t character = functionKeyCharacter(key)) return character;
  if (key < 32) return 0;
  uint32_t low = key & 0xFFFF;
  return (low >> 8) == 0 ? static_cast<int32_t>(low) : 0;
}

namespace fxtesting {
NanosleepCall setNanosleepCall(NanosleepCall call) {
  NanosleepCall previous = nanosleepCall;
  nanosleepCall = call;
  return previous;
}
}  // namespace fxtesting
