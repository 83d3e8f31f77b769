#pragma once
// The processor's commands (with the engine's answer) and the value of its journal marks.

#include <cstdint>

namespace diskadmin {

int32_t command(int code, intptr_t value);
// The value of a journal mark that names an operation: its catalogue text.
intptr_t markText(int32_t slot);

}  // namespace diskadmin
