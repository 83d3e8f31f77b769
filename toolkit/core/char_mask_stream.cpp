// The mask's stream form: its eight words as 32-bit items, word 0 first.
#include "toolkit/core/char_mask.h"
#include "toolkit/io/stream.h"

void FXCharMask::save(FXStream& stream) const { stream.save32(words, 8); }

void FXCharMask::load(FXStream& stream) { stream.load32(words, 8); }
