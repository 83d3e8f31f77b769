#pragma once
// The processor's short way to the engine.

#include <cstdint>

namespace diskadmin {

int32_t command(int code, intptr_t value);
intptr_t query(int id);
// The value of a journal mark that names an operation: its catalogue text.
intptr_t markText(int32_t slot);

}  // namespace diskadmin
