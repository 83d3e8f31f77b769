#pragma once
// Drive letters held back for a partition that is being made or re-lettered, in its computer's
// free-letter mask (bit n for 'C' + n, set = free). A reservation clears the bit and its release
// sets it again, each once: toggling would hand a letter out twice after a double release.
// Engine thread only.

#include <cstdint>

class stddisk;

// Which partition types get a letter without asking: 0x01, 0x04, 0x06 and 0x0E always, 0x0B and
// 0x0C with the engine's FAT32 letters on (the default), 0x07 with its NTFS letters on (off by
// default).
bool gets_automatic_letter(uint8_t type);

bool is_drive_letter(uint8_t letter);

// Gives back a reservation held in (letter, computer) and clears both; nothing when none is held.
void release_letter(uint8_t& letter, int32_t& computer_handle);
// Releases what (letter, computer) held, then reserves on the disk's computer when it assigns
// letters: the wanted letter when it is free, else, unless it was given explicitly or the
// partition is hidden or its type gets no automatic letter, the lowest free letter from 'C'.
void reserve_letter(uint8_t& letter, int32_t& computer_handle, stddisk* disk, uint8_t wanted,
                    bool given, bool hidden, uint8_t type);
// Returns a letter that a partition held to its computer's mask (sets its bit).
void give_back_letter(int32_t computer_handle, uint8_t letter);
