#include "graphics/keyboard.h"

#include <cstring>

GrKeyboard* GrKeyboard::current = nullptr;

namespace {

// Device lock bits: 0 Scroll Lock, 1 Num Lock, 2 Caps Lock.
constexpr int kDeviceScroll = 1;
constexpr int kDeviceNum = 2;
constexpr int kDeviceCaps = 4;

}  // namespace

GrKeyboard::~GrKeyboard() { clearLayouts(); }

int GrKeyboard::getModifiers() { return modifiers_; }

int GrKeyboard::readLockState() { return 0; }

void GrKeyboard::setLockState(int) {}

bool GrKeyboard::hasInput() { return false; }

void GrKeyboard::readEvent(GrInputEvent*) {}

int GrKeyboard::keysymForChar(int character) { return character; }

bool GrKeyboard::open() {
  loadLockState();
  return true;
}

bool GrKeyboard::close() { return true; }

void GrKeyboard::resync() {}

void GrKeyboard::keyChanged(int, bool) {}

void GrKeyboard::toggleLock(int, bool) {}

void GrKeyboard::loadLockState() {
  const int bits = readLockState() & (kDeviceScroll | kDeviceNum | kDeviceCaps);
  modifiers_ = (bits & kDeviceCaps ? GrModCapsLock : 0) | (bits & kDeviceNum ? GrModNumLock : 0) |
               (bits & kDeviceScroll ? GrModScrollLock : 0);
  locksHeld_ = 0;
  std::memset(keysDown_, 0, sizeof keysDown_);
  setLockState(bits);
}

int GrKeyboard::layoutCount() const {
  int count = 0;
  for (const GrSmartKeyLayout* layout = first_; layout; layout = layout->next) ++count;
  return count;
}

void GrKeyboard::appendLayout(GrSmartKeyLayout* layout) {
  layout->next = nullptr;
  layout->previous = last_;
  if (last_)
    last_->next = layout;
  else
    first_ = layout;
  last_ = layout;
  if (!current_) current_ = layout;
}

GrSmartKeyLayout* GrKeyboard::layoutAfter(const GrSmartKeyLayout* layout) const {
  return layout ? layout->next : first_;
}

void GrKeyboard::clearLayouts() {
  while (first_) {
    GrSmartKeyLayout* next = first_->next;
    delete first_;
    first_ = next;
  }
  last_ = nullptr;
  current_ = nullptr;
}
