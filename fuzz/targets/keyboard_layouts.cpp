// The keyboard layout file loader over any bytes, then every key of every loaded layout in the
// lookup's states, and the input's first bytes typed as key bytes (switches and dead keys too).
#include <algorithm>

#include "fuzz/fuzz_support.h"
#include "graphics/smart_keyboard.h"

namespace {

constexpr size_t kTypedBytes = 64;
constexpr int kStates[] = {0, GrModShift | GrModCapsLock, GrModAlt | GrModAltGr | GrModShift,
                           GrModNumLock};

void LookUpEveryKey(GrSmartKeyLayout& layout) {
  for (int flags : kStates) {
    for (int key = 0; key < 128; ++key) {
      int out = flags;
      uint16_t character = 0;
      layout.lookup(key, out, &character);
      if (const int row = layout.findComposeRow(character); row >= 0)
        layout.compose(row, character);
    }
  }
  layout.keyForChar(0xE9);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  GrSmartKeyboard keyboard;
  auto input = fuzz::MemoryFile({data, size});
  if (keyboard.loadLayoutsFromStream(input.get())) {
    for (GrSmartKeyLayout* layout = keyboard.firstLayout(); layout; layout = layout->next)
      LookUpEveryKey(*layout);
    GrInputEvent event;
    for (size_t index = 0; index < std::min(size, kTypedBytes); ++index)
      keyboard.translate(&event, data[index]);
  }
  fuzz::ResetGlobals();
  return 0;
}
