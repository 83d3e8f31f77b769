// Drive letters reserved in a computer's free-letter mask: which letter a partition gets, and
// that each reservation is given back exactly once.
#include <gtest/gtest.h>

#include "disk/da_computer.h"
#include "disk/da_engine.h"
#include "disk/letter_reservation.h"
#include "disk/stddisk.h"
#include "disk/tests/apply_fixture.h"

namespace VELMORA_TEST_FILE {

namespace {

using dtest::ApplyTest;

constexpr uint32_t Bit(char letter) { return 1u << (letter - 'C'); }

struct reservation_case {
  const char* name;
  uint32_t free_mask;
  uint8_t wanted;
  bool given;
  bool hidden;
  uint8_t type;
  uint8_t expected;  // 0: none
};

TEST_F(ApplyTest, ReserveLetterChoosesByTheRules) {
  stddisk* disk = Disk("label: dos\n");
  ASSERT_TRUE(disk);
  computer_->options |= kComputerOption2;
  const uint32_t all = (1u << 24) - 1;
  const reservation_case cases[] = {
      {"given and free", all, 'E', true, false, 0x83, 'E'},
      {"given but taken", all & ~Bit('E'), 'E', true, false, 0x06, 0},
      {"given letter outside C..Z", all, 'B', true, false, 0x06, 0},
      {"automatic takes the wanted one", all, 'F', false, false, 0x06, 'F'},
      {"automatic replaces a taken one", all & ~Bit('C') & ~Bit('F'), 'F', false, false, 0x0E, 'D'},
      {"hidden gets none", all, 'F', false, true, 0x06, 0},
      {"Linux type gets none", all, 0, false, false, 0x83, 0},
      {"FAT32 letters are on", all, 0, false, false, 0x0B, 'C'},
      {"NTFS letters are off", all, 0, false, false, 0x07, 0},
      {"no free letter", 0, 0, false, false, 0x06, 0},
  };
  for (const reservation_case& c : cases) {
    SCOPED_TRACE(c.name);
    computer_->letter_mask = c.free_mask;
    uint8_t letter = 0;
    int32_t owner = 0;
    reserve_letter(letter, owner, disk, c.wanted, c.given, c.hidden, c.type);
    EXPECT_EQ(letter, c.expected);
    uint32_t expected_mask = c.expected ? c.free_mask & ~Bit(char(c.expected)) : c.free_mask;
    EXPECT_EQ(computer_->letter_mask, expected_mask);
    EXPECT_EQ(owner, c.expected ? computer_->handle : 0);
  }
  // The engine's switches turn the letters of both kinds around.
  da_engine.fat32_type_byte = 0;
  da_engine.ntfs_type_byte = 1;
  computer_->letter_mask = all;
  uint8_t letter = 0;
  int32_t owner = 0;
  reserve_letter(letter, owner, disk, 0, false, false, 0x0B);
  EXPECT_EQ(letter, 0) << "FAT32 letters off";
  reserve_letter(letter, owner, disk, 0, false, false, 0x07);
  EXPECT_EQ(letter, 'C') << "NTFS letters on";
  release_letter(letter, owner);
  computer_->options &= ~kComputerOption2;
  reserve_letter(letter, owner, disk, 'E', true, false, 0x06);
  EXPECT_EQ(letter, 0) << "a computer that assigns no letters reserves none";
}

TEST_F(ApplyTest, EachReservationIsGivenBackOnce) {
  stddisk* disk = Disk("label: dos\n");
  ASSERT_TRUE(disk);
  computer_->options |= kComputerOption2;
  computer_->letter_mask = Bit('D') | Bit('E');
  uint8_t letter = 0;
  int32_t owner = 0;
  reserve_letter(letter, owner, disk, 'D', true, false, 0x06);
  ASSERT_EQ(letter, 'D');
  // Reserving again gives the first one back before choosing.
  reserve_letter(letter, owner, disk, 'E', true, false, 0x06);
  EXPECT_EQ(letter, 'E');
  EXPECT_EQ(computer_->letter_mask, Bit('D'));
  release_letter(letter, owner);
  release_letter(letter, owner);
  EXPECT_EQ(computer_->letter_mask, Bit('D') | Bit('E'));
  // A letter already handed back elsewhere stays free when the reservation is released: a
  // toggle would take it again and leave it to nobody.
  reserve_letter(letter, owner, disk, 'E', true, false, 0x06);
  give_back_letter(owner, 'E');
  release_letter(letter, owner);
  EXPECT_EQ(computer_->letter_mask, Bit('D') | Bit('E'));
}

// A new partition previewed holds a letter while the edit runs and gives it back when it ends.
TEST_F(ApplyTest, PreviewedPartitionHoldsItsLetterUntilTheEditEnds) {
  stddisk* disk = Disk("label: dos\n", 65536);
  ASSERT_TRUE(disk);
  computer_->options |= kComputerOption2;
  const uint32_t all = (1u << 24) - 1;
  computer_->letter_mask = all;
  da_command(142, 1);
  da_command(42, disk->handle);
  da_command(12, 0);
  da_command(74, disk->handle);
  da_command(91, 1);
  da_command(82, 8);
  da_command(93, 20000);
  ASSERT_EQ(da_engine.last_error, 0);
  EXPECT_EQ(computer_->letter_mask, all & ~Bit('C'));
  da_command(15, 0);
  EXPECT_EQ(computer_->letter_mask, all);
  da_command(15, 0);
  EXPECT_EQ(computer_->letter_mask, all) << "given back once";
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
