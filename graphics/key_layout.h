#pragma once
// Keyboard layouts: what a key code types under the modifier flags. A GrSmartKeyLayout is one
// layout of the file "keyboard.kbd"; it reads the file buffer that the keyboard owns, so it lives
// no longer than that buffer. GUI thread only.

#include <cstdint>

#include "graphics/kbd_format.h"

// Modifier flags, kept by the keyboard and reported in key and mouse events.
constexpr int GrModShift = 0x001;
constexpr int GrModCapsLock = 0x002;
constexpr int GrModCtrl = 0x004;
constexpr int GrModAlt = 0x008;
constexpr int GrModAltGr = 0x010;
constexpr int GrModNumLock = 0x020;
constexpr int GrModScrollLock = 0x040;
constexpr int GrModInsert = 0x400;

// Keysyms the keyboard interprets itself (X11 numbering).
constexpr int GrKeyScrollLock = 0xFF14;
constexpr int GrKeyInsert = 0xFF63;
constexpr int GrKeyNumLock = 0xFF7F;
constexpr int GrKeyShiftLeft = 0xFFE1;
constexpr int GrKeyShiftRight = 0xFFE2;
constexpr int GrKeyCtrlLeft = 0xFFE3;
constexpr int GrKeyCtrlRight = 0xFFE4;
constexpr int GrKeyCapsLock = 0xFFE5;
constexpr int GrKeyAltLeft = 0xFFE9;
constexpr int GrKeyAltRight = 0xFFEA;
constexpr int GrKeyF1 = 0xFFBE;
constexpr int GrKeyF10 = 0xFFC7;

class GrKeyLayout {
 public:
  // The layout's name: at most 8 UTF-16 units, terminated.
  virtual const uint16_t* name() = 0;
  // The keysym of key code `key` (0 above 127). `flags` comes in as the modifier state and loses
  // the bits that the key consumed; `character`, when given, receives the typed UTF-16 unit or 0.
  virtual int lookup(int key, int& flags, uint16_t* character) = 0;
  // The keysym of a key that types `character`, 0 when none.
  virtual int keyForChar(int character);

 protected:
  // Layouts are deleted as what they are, never through this interface.
  ~GrKeyLayout() = default;
};

class GrSmartKeyLayout : public GrKeyLayout {
 public:
  // `block` points at the layout's block in a file buffer that the loader has checked.
  explicit GrSmartKeyLayout(const uint8_t* block);
  virtual ~GrSmartKeyLayout();
  GrSmartKeyLayout(const GrSmartKeyLayout&) = delete;
  GrSmartKeyLayout& operator=(const GrSmartKeyLayout&) = delete;

  const uint16_t* name() override;
  int lookup(int key, int& flags, uint16_t* character) override;
  int keyForChar(int character) override;
  // The index of the first compose row opened by `dead`, else -1.
  virtual int findComposeRow(int dead);
  // Replaces `character` by what row `row` composes from it; false when the row has no pair.
  virtual bool compose(int row, uint16_t& character);

  // The loader's: the compose rows, each checked to lie inside the file buffer.
  void setComposeRow(uint32_t index, const uint8_t* row);
  void setComposeRowCount(uint32_t count) { rowCount_ = count; }

  GrSmartKeyLayout* next = nullptr;
  GrSmartKeyLayout* previous = nullptr;
  // Never set by the loader; when set, the destructor frees the block (allocated with new[]).
  bool ownsData = false;

 private:
  KBD::KeyEntry entry(int key) const;

  const uint8_t* block_;
  const uint8_t* rows_[KBD::kMaxComposeRows] = {};
  uint32_t rowCount_ = 0;
  uint16_t name_[KBD::kNameUnits + 1] = {};
};
