#pragma once
// Colour arithmetic shared by the application core, the lists and the colour dialog. Colours are
// 32-bit words: red in the low byte, then green, blue and alpha.

#include <cstdint>

// The lighter border colour of a base colour; opaque.
uint32_t fxhilitecolor(uint32_t colour);
// The darker border colour of a base colour; opaque.
uint32_t fxshadowcolor(uint32_t colour);
// Red, green and blue from 0 to 1 to a hue in degrees (0 up to 360), a saturation and a value.
void fxrgb_to_hsv(float& hue, float& saturation, float& value, float red, float green, float blue);
// The reverse. A hue of 360 counts as 0; hues above 360, and of -60 or below, leave the outputs
// as they were.
void fxhsv_to_rgb(float& red, float& green, float& blue, float hue, float saturation, float value);
