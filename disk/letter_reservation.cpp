#include "disk/letter_reservation.h"

#include "disk/da_computer.h"
#include "disk/da_engine.h"
#include "disk/stddisk.h"

namespace {

uint32_t letter_bit(uint8_t letter) { return 1u << (letter - 'C'); }

bool letter_free(const da_computer& computer, uint8_t letter) {
  return is_drive_letter(letter) && (computer.letter_mask & letter_bit(letter)) != 0;
}

uint8_t lowest_free_letter(const da_computer& computer) {
  for (uint8_t letter = 'C'; letter <= 'Z'; ++letter)
    if (letter_free(computer, letter)) return letter;
  return 0;
}

}  // namespace

bool is_drive_letter(uint8_t letter) { return letter >= 'C' && letter <= 'Z'; }

bool gets_automatic_letter(uint8_t type) {
  switch (type) {
    case 0x01:
    case 0x04:
    case 0x06:
    case 0x0E:
      return true;
    case 0x0B:
    case 0x0C:
      return da_engine.fat32_type_byte != 0;
    case 0x07:
      return da_engine.ntfs_type_byte != 0;
    default:
      return false;
  }
}

void give_back_letter(int32_t computer_handle, uint8_t letter) {
  da_computer* computer = da_computer_by_handle(computer_handle);
  if (computer && is_drive_letter(letter)) computer->letter_mask |= letter_bit(letter);
}

void release_letter(uint8_t& letter, int32_t& computer_handle) {
  give_back_letter(computer_handle, letter);
  letter = 0;
  computer_handle = 0;
}

void reserve_letter(uint8_t& letter, int32_t& computer_handle, stddisk* disk, uint8_t wanted,
                    bool given, bool hidden, uint8_t type) {
  release_letter(letter, computer_handle);
  da_computer* computer = disk ? disk->computer : nullptr;
  if (!computer || !(computer->options & kComputerOption2)) return;
  bool wanted_free = letter_free(*computer, wanted);
  if (given && !wanted_free) return;
  if (!given && (hidden || !gets_automatic_letter(type))) return;
  uint8_t chosen = wanted_free ? wanted : lowest_free_letter(*computer);
  if (!is_drive_letter(chosen)) return;
  computer->letter_mask &= ~letter_bit(chosen);
  letter = chosen;
  computer_handle = computer->handle;
}
