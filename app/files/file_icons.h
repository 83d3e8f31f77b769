#pragma once
// The 26 pictures that every file browser shares, by index: 0 computer, 1 globe, 2 network,
// 3 network computer, 4 and 9-13 document, 5 application window, 6 closed folder, 7 open folder,
// 8 shared folder, 14-15 floppy, 16-17 and 22-25 hard disk, 18-19 network drive, 20-21 CD.
// Each is a 16 x 48 strip of three 16 x 16 pictures (light, dark, greyed). GUI thread.

#include <cstdint>

class FXApp;
class FXIcon;
struct FXEmbeddedArt;

constexpr int32_t kFileIconCount = 26;

// The embedded PNG of an icon index.
const FXEmbeddedArt& fileIconArt(int32_t index);
// The icon index of an entry kind; open asks for the icon of an open container.
int32_t fileIconIndex(int32_t kind, bool open);

// The icons of the live browsers, loaded by the first and released by the last.
class FXVFileIcons {
 public:
  // Counts a browser; the first loads the icons. Returns the new count.
  static int32_t acquire(FXApp* application);
  // Uncounts one; the last releases them. Returns the new count.
  static int32_t release();
  static int32_t count();
  // Created first; null while no browser lives or out of range.
  static FXIcon* icon(int32_t index);
  // How many times the set was loaded, for the tests.
  static int32_t loads();
};
