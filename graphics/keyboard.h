#pragma once
// The keyboard: the modifier and lock state, the keys held down and the list of layouts. The
// device (the console keyboard) derives from it and feeds key bytes to `translate`, which runs on
// the GUI thread inside the event wait; nothing here takes a lock.

#include <cstdint>

#include "graphics/input_event.h"
#include "graphics/key_layout.h"

class GrKeyboard {
 public:
  // The process-wide keyboard, null until the screen opens one.
  static GrKeyboard* current;

  GrKeyboard() = default;
  GrKeyboard(const GrKeyboard&) = delete;
  GrKeyboard& operator=(const GrKeyboard&) = delete;
  // Deletes the layouts of the list.
  virtual ~GrKeyboard();

  // Fills `event` from one key byte (code in bits 0-6, bit 7 set on release).
  virtual void translate(GrInputEvent* event, uint8_t keyByte) = 0;
  virtual int getModifiers();
  // The device's lock state: bit 0 Scroll Lock, bit 1 Num Lock, bit 2 Caps Lock (and LEDs).
  virtual int readLockState();
  virtual void setLockState(int bits);
  // Key bytes wait to be read.
  virtual bool hasInput();
  // Reads one key byte into `event` through translate, when there is one.
  virtual void readEvent(GrInputEvent* event);
  // The keysym of a key that types `character`.
  virtual int keysymForChar(int character);
  virtual bool open();
  virtual bool close();
  // Called when the console comes back: keys may have changed while it was away.
  virtual void resync();
  virtual void keyChanged(int keysym, bool pressed);
  virtual void toggleLock(int flag, bool pressed);

  // The toolkit's name for the reverse lookup: the key code of a key that types `character`.
  int translateChar(int character) { return keysymForChar(character); }

  GrSmartKeyLayout* currentLayout() const { return current_; }
  GrSmartKeyLayout* firstLayout() const { return first_; }
  int layoutCount() const;
  // Appends at the end of the list, which takes ownership; the first appended becomes current.
  void appendLayout(GrSmartKeyLayout* layout);
  // The layout after `layout`, the first when `layout` is null.
  GrSmartKeyLayout* layoutAfter(const GrSmartKeyLayout* layout) const;

 protected:
  // Sets the modifier flags from scratch from the device's lock state (held keys are forgotten)
  // and writes the same bits back.
  void loadLockState();
  // Deletes every layout.
  void clearLayouts();

  GrSmartKeyLayout* current_ = nullptr;
  // One byte per key code: nonzero while the key is down.
  uint8_t keysDown_[KBD::kKeyCount] = {};
  int modifiers_ = 0;
  // The lock keys held down, as modifier bits.
  int locksHeld_ = 0;
  GrSmartKeyLayout* first_ = nullptr;
  GrSmartKeyLayout* last_ = nullptr;
};
