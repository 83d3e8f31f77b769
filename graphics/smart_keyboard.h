#pragma once
// The keyboard with layouts from "keyboard.kbd": translation, dead keys through compose rows,
// the lock keys and the Ctrl+Shift switch to the next layout. The device hooks (lock state,
// input) stay with the console keyboard that derives from it. GUI thread only.

#include <cstdint>
#include <memory>

#include "graphics/keyboard.h"

class si_file;

class GrSmartKeyboard : public GrKeyboard {
 public:
  void translate(GrInputEvent* event, uint8_t keyByte) override;
  int keysymForChar(int character) override;
  // The base open, then the layouts of "keyboard.kbd"; true when both succeed.
  bool open() override;
  // Frees the layouts and the file buffer they read.
  bool close() override;
  void keyChanged(int keysym, bool pressed) override;
  void toggleLock(int flag, bool pressed) override;

  // Loads the layouts of a resource; false when it does not open or does not load.
  virtual bool loadLayouts(const char* name);
  // Replaces the layouts by those of the stream; false, with the old ones kept, when the stream
  // is missing, short, or its layouts or compose rows do not lie inside it.
  virtual bool loadLayoutsFromStream(si_file* stream);
  // After a Ctrl+Shift chord: the next layout becomes current and the event callback hears 264.
  virtual void nextLayout();

 private:
  void composeDeadKey(GrInputEvent& event, uint16_t character, int keysym);
  void setModifier(int bits, bool pressed);
  // Shift or Ctrl: the modifier, and the layout switch when the other chord key was pressed.
  void chordKey(int modifier, int ownChord, int otherChord, bool pressed);

  std::unique_ptr<uint8_t[]> fileBuffer_;
  // Bit 0: Shift pressed in a possible Ctrl+Shift chord; bit 1: Ctrl likewise.
  int chord_ = 0;
  uint16_t pendingDead_ = 0;
  int pendingDeadKeysym_ = 0;
  int pendingRow_ = -1;
};
