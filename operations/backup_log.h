#pragma once
// How the backup job and its neighbours report: module 1, a catalogue text by slot, and at most
// one argument. Never given a password or a user name.

#include <cstdint>

#include "core/log.h"
#include "core/string.h"

namespace DaProcessor {

inline constexpr uint16_t kBackupLogModule = 1;

void LogBackup(int32_t level, uint16_t code, int slot);
void LogBackupWithText(int32_t level, uint16_t code, int slot, const Processor::String& argument);

}  // namespace DaProcessor
