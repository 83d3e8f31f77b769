#include "graphics/smart_keyboard.h"

#include <cstddef>
#include <vector>

#include "core/monotonic_clock.h"
#include "files/resource_store.h"

using Processor::LoadLe;

namespace {

constexpr char kLayoutResource[] = "keyboard.kbd";
constexpr uint64_t kMinimumFileSize = KBD::kHeaderSize + sizeof(KBD::LayoutBlock);
constexpr int kChordShift = 1;
constexpr int kChordCtrl = 2;

// Device lock bits of the modifier flags: Caps Lock 4, Num Lock 2, Scroll Lock 1.
int LedBits(int modifiers) {
  return (modifiers & GrModCapsLock ? 4 : 0) | (modifiers & GrModNumLock ? 2 : 0) |
         (modifiers & GrModScrollLock ? 1 : 0);
}

// The modifier bit a lock key toggles, 0 for other keys.
int LockFlag(int keysym) {
  switch (keysym) {
    case GrKeyScrollLock:
      return GrModScrollLock;
    case GrKeyInsert:
      return GrModInsert;
    case GrKeyNumLock:
      return GrModNumLock;
    case GrKeyCapsLock:
      return GrModCapsLock;
  }
  return 0;
}

// The offsets of a layout's compose rows, or false when a row count above 127, a row that
// leaves the file or a row too small for its pairs makes the block unusable.
bool ComposeRowOffsets(const uint8_t* file, uint64_t size, const uint8_t* block,
                       std::vector<uint64_t>& offsets) {
  const uint32_t count = LoadLe<uint32_t>(block + offsetof(KBD::LayoutBlock, rowCount));
  if (count > KBD::kMaxComposeRows) return false;
  uint64_t offset = LoadLe<uint32_t>(block + offsetof(KBD::LayoutBlock, firstRowOffset));
  offsets.clear();
  for (uint32_t row = 0; row < count; ++row) {
    if (offset + sizeof(KBD::ComposeRowHead) > size) return false;
    const uint64_t rowSize = LoadLe<uint32_t>(file + offset);
    const uint64_t pairs = LoadLe<uint32_t>(file + offset + 8);
    if (sizeof(KBD::ComposeRowHead) + 4 * pairs > rowSize || offset + rowSize > size) return false;
    offsets.push_back(offset);
    offset += rowSize;
  }
  return true;
}

// The whole stream in a new buffer; null when it is too short, too long or reads back short.
std::unique_ptr<uint8_t[]> ReadLayoutFile(si_file& stream, uint64_t& size) {
  size = stream.get_size();
  if (size < kMinimumFileSize || size > UINT32_MAX) return nullptr;
  auto buffer = std::make_unique<uint8_t[]>(size);
  uint64_t filled = 0;
  while (filled < size) {
    uint32_t done = 0;
    stream.read(buffer.get() + filled, static_cast<uint32_t>(size - filled), done);
    if (done == 0) return nullptr;
    filled += done;
  }
  return buffer;
}

}  // namespace

bool GrSmartKeyboard::loadLayouts(const char* name) {
  std::unique_ptr<si_file> stream = ResourceOpenCallback(name);
  if (!stream) return false;
  return loadLayoutsFromStream(stream.get());
}

bool GrSmartKeyboard::loadLayoutsFromStream(si_file* stream) {
  if (!stream) return false;
  uint64_t size = 0;
  std::unique_ptr<uint8_t[]> file = ReadLayoutFile(*stream, size);
  if (!file) return false;
  const uint32_t layouts = LoadLe<uint16_t>(file.get());
  if (KBD::kHeaderSize + uint64_t{layouts} * sizeof(KBD::LayoutBlock) > size) return false;
  std::vector<std::vector<uint64_t>> rows(layouts);
  for (uint32_t layout = 0; layout < layouts; ++layout) {
    const uint8_t* block = file.get() + KBD::kHeaderSize + layout * sizeof(KBD::LayoutBlock);
    if (!ComposeRowOffsets(file.get(), size, block, rows[layout])) return false;
  }
  clearLayouts();
  pendingRow_ = -1;
  fileBuffer_ = std::move(file);
  for (uint32_t layout = 0; layout < layouts; ++layout) {
    auto* installed = new GrSmartKeyLayout(fileBuffer_.get() + KBD::kHeaderSize +
                                           layout * sizeof(KBD::LayoutBlock));
    for (uint32_t row = 0; row < rows[layout].size(); ++row)
      installed->setComposeRow(row, fileBuffer_.get() + rows[layout][row]);
    installed->setComposeRowCount(static_cast<uint32_t>(rows[layout].size()));
    appendLayout(installed);
  }
  return true;
}

bool GrSmartKeyboard::open() {
  const bool locks = GrKeyboard::open();
  const bool layouts = loadLayouts(kLayoutResource);
  return locks && layouts;
}

bool GrSmartKeyboard::close() {
  // The layouts read the buffer: they go with it.
  clearLayouts();
  pendingRow_ = -1;
  fileBuffer_.reset();
  return true;
}

int GrSmartKeyboard::keysymForChar(int character) {
  for (GrSmartKeyLayout* layout = first_; layout; layout = layout->next)
    if (const int keysym = layout->keyForChar(character)) return keysym;
  return 0;
}

void GrSmartKeyboard::translate(GrInputEvent* event, uint8_t keyByte) {
  if (!current_) {
    // Nothing typed: a keysym left from an earlier event must not pass for this one.
    event->keysym = 0;
    event->characterCount = 0;
    return;
  }
  const bool pressed = !(keyByte & 0x80);
  const int key = keyByte & 0x7F;
  event->repeat = pressed && keysDown_[key];
  keysDown_[key] = pressed;
  int flags = modifiers_;
  event->characterCount = 0;
  event->firstCharacter = 0;
  event->secondCharacter = 0;
  uint16_t character = 0;
  const int keysym = current_->lookup(key, flags, &character);
  event->keysym = keysym;
  if (character) {
    event->characterCount = 1;
    event->firstCharacter = character;
    if (pressed) composeDeadKey(*event, character, keysym);
  }
  keyChanged(keysym, pressed);
  event->code = pressed ? GrEventKeyPress : GrEventKeyRelease;
  event->window = nullptr;
  event->modifiers = flags;
  event->time = Processor::MonotonicMilliseconds();
  event->extra = 0;
}

void GrSmartKeyboard::composeDeadKey(GrInputEvent& event, uint16_t character, int keysym) {
  if (pendingRow_ < 0) {
    const int row = current_->findComposeRow(character);
    if (row < 0) return;
    // A dead key types nothing yet.
    pendingRow_ = row;
    event.firstCharacter = 0;
    pendingDead_ = character;
    pendingDeadKeysym_ = keysym;
    return;
  }
  if (character == ' ') {
    event.firstCharacter = pendingDead_;
  } else if (current_->compose(pendingRow_, character)) {
    event.firstCharacter = character;
  } else {
    event.characterCount = 2;
    event.firstCharacter = pendingDead_;
    event.secondCharacter = character;
  }
  pendingRow_ = -1;
}

void GrSmartKeyboard::keyChanged(int keysym, bool pressed) {
  if (const int lock = LockFlag(keysym)) {
    toggleLock(lock, pressed);
    chord_ = 0;
    return;
  }
  switch (keysym) {
    case GrKeyShiftLeft:
    case GrKeyShiftRight:
      chordKey(GrModShift, kChordShift, kChordCtrl, pressed);
      return;
    case GrKeyCtrlLeft:
    case GrKeyCtrlRight:
      chordKey(GrModCtrl, kChordCtrl, kChordShift, pressed);
      return;
    case GrKeyAltLeft:
      setModifier(GrModAlt, pressed);
      break;
    case GrKeyAltRight:
      setModifier(GrModAlt | GrModAltGr, pressed);
      break;
  }
  chord_ = 0;
}

void GrSmartKeyboard::setModifier(int bits, bool pressed) {
  if (pressed)
    modifiers_ |= bits;
  else
    modifiers_ &= ~bits;
}

void GrSmartKeyboard::chordKey(int modifier, int ownChord, int otherChord, bool pressed) {
  setModifier(modifier, pressed);
  if (pressed) {
    chord_ |= ownChord;
    return;
  }
  if (chord_ & otherChord) nextLayout();
  chord_ &= ~ownChord;
}

void GrSmartKeyboard::toggleLock(int flag, bool pressed) {
  if (!pressed) {
    locksHeld_ &= ~flag;
  } else if (!(locksHeld_ & flag)) {
    // Auto-repeat of a held lock key toggles nothing.
    modifiers_ ^= flag;
    locksHeld_ |= flag;
  }
  setLockState(LedBits(modifiers_));
}

void GrSmartKeyboard::nextLayout() {
  if (!(chord_ & (kChordShift | kChordCtrl))) return;
  GrSmartKeyLayout* next = layoutAfter(current_);
  if (!next) next = first_;
  if (next == current_) return;
  current_ = next;
  GrInputEvent event;
  event.code = GrEventLayoutChanged;
  event.layoutName = current_->name();
  GrSendEvent(event);
}
