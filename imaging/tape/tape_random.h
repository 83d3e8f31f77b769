#pragma once
// Identifiers of tape sets and volumes.

#include <cstdint>

namespace backupmedia {

uint32_t RandomTapeWord();

}  // namespace backupmedia
