#pragma once
// The PNG pictures the program reads whole from its resource store at start-up, before the
// toolkit runs: the logo (resource "velmora_logo.png") that the XP theme shows, and the 16-pixel
// window icon (resource "main16.png") that the display opening uses. A missing resource leaves
// its slot empty. The bytes are freed at exit. Filled before the GUI starts, read on the GUI
// thread.

#include <cstddef>
#include <cstdint>
#include <memory>

struct FXStartupImage {
  std::unique_ptr<uint8_t[]> bytes;
  size_t length = 0;

  bool present() const { return bytes != nullptr; }
  // Takes the bytes (none empties the slot).
  void set(std::unique_ptr<uint8_t[]> data, size_t size);
  void clear() { set(nullptr, 0); }
};

// "velmora_logo.png"
extern FXStartupImage fxStartupLogo;
// "main16.png"
extern FXStartupImage fxStartupIcon16;
