#pragma once
// The processor's short way to the engine and to the pending operation's label.

#include <cstdint>

#include "toolkit/text/unicode_string.h"

namespace diskadmin {

int32_t command(int code, intptr_t value);
intptr_t query(int id);
// The current partition's label as the pending operation holds it.
FXUnicodeString pendingVolumeLabel();
// Stores the label in the pending operation (nothing when its kind has no label).
void setPendingVolumeLabel(const FXUnicodeString& label);
// The value of a journal mark that names an operation: its catalogue text.
intptr_t markText(int32_t slot);

}  // namespace diskadmin
