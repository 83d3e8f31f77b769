#pragma once
// Key combinations from text: an accelerator such as "Ctrl+Shift+F1", and the hot key that an
// "&" marks in a label. A combination is the key code in the low 16 bits and the modifier state
// (1 Shift, 4 Control, 8 Alt) above them. GUI thread (the hot key asks the current keyboard).

#include <cstdint>

class FXUnicodeString;

// 0 when the text holds no accelerator.
uint32_t fxparseaccel(const FXUnicodeString& text);
// The Alt combination of the key that types the marked character in the loaded keyboard
// layouts; 0 when nothing is marked, the mark is not on a letter or digit, or no keyboard is open.
uint32_t fxfindhotkey(const FXUnicodeString& text);
// The index of the "&" that marks the hot key, -1 when none does.
int32_t fxfindhotkeyoffset(const FXUnicodeString& text);
// A label's text as shown: the part before the first tab, each single "&" (a hot-key mark)
// left out and each "&&" shown as one "&".
FXUnicodeString fxhotkeyshowntext(const FXUnicodeString& text);
// Where in that shown text the marked letter stands, -1 when nothing is marked.
int32_t fxhotkeyshownoffset(const FXUnicodeString& text);
