#include "imaging/tape/tape_random.h"

#include <random>

#include "core/random_bytes.h"

namespace backupmedia {

uint32_t RandomTapeWord() {
  uint32_t word = 0;
  if (Processor::ReadRandomBytes(&word, sizeof word)) return word;
  // An identifier only has to differ from the other tapes', which the clock still gives.
  return std::random_device{}();
}

}  // namespace backupmedia
