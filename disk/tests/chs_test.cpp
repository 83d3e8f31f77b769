#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <ostream>

#include "disk/chs.h"
#include "disk/disk_geometry.h"
#include "disk/stddisk.h"

static std::ostream& operator<<(std::ostream& out, const chs_address& a) {
  return out << "(s" << int(a.sector) << " h" << int(a.head) << " c" << a.cylinder << ")";
}

namespace {

constexpr chs_geometry k16Heads{63, 15, 100};

struct MoveCase {
  int32_t op;
  chs_address from;
  bool moves;
  chs_address to;  // the expected address; the unchanged one when the move fails
};

TEST(ChsStep, EveryMoveOnA16HeadGeometry) {
  const MoveCase cases[] = {
      {kNextCylinderStart, {5, 3, 10}, true, {1, 0, 11}},
      {kNextCylinderStart, {5, 3, 100}, false, {5, 3, 100}},
      {kCylinderStart, {5, 3, 10}, true, {1, 0, 10}},
      {kCylinderStartOrNext, {1, 0, 10}, true, {1, 0, 10}},
      {kCylinderStartOrNext, {2, 0, 10}, true, {1, 0, 11}},
      {kCylinderStartOrNext, {5, 3, 100}, false, {5, 3, 100}},
      {kCylinderEndOrPrevious, {63, 15, 10}, true, {63, 15, 10}},
      {kCylinderEndOrPrevious, {5, 3, 10}, true, {63, 15, 9}},
      {kCylinderEndOrPrevious, {5, 3, 0}, false, {5, 3, 0}},
      {kNextTrackStart, {5, 3, 10}, true, {1, 4, 10}},
      {kNextTrackStart, {5, 15, 10}, true, {1, 0, 11}},
      {kNextTrackStart, {5, 15, 100}, false, {5, 15, 100}},
      {kCylinderStartOrNextTrack, {1, 0, 10}, true, {1, 0, 10}},
      {kCylinderStartOrNextTrack, {1, 3, 10}, true, {1, 4, 10}},
      {kCylinderStartOrNextTrack, {5, 15, 10}, true, {1, 0, 11}},
      {kCylinderEnd, {5, 3, 10}, true, {63, 15, 10}},
      {kTrackEndOrPrevious, {63, 3, 10}, true, {63, 3, 10}},
      {kTrackEndOrPrevious, {5, 3, 10}, true, {63, 2, 10}},
      {kTrackEndOrPrevious, {5, 0, 10}, true, {63, 15, 9}},
      {kTrackEndOrPrevious, {5, 0, 0}, false, {5, 0, 0}},
      {kPreviousCylinder, {5, 3, 10}, true, {5, 3, 9}},
      {kPreviousCylinder, {5, 3, 0}, false, {5, 3, 0}},
      {kNextCylinder, {5, 3, 10}, true, {5, 3, 11}},
      {kNextCylinder, {5, 3, 100}, false, {5, 3, 100}},
      {kNextHead, {5, 3, 10}, true, {5, 4, 10}},
      {kNextHead, {5, 15, 10}, true, {5, 0, 11}},
      {kPreviousHead, {5, 3, 10}, true, {5, 2, 10}},
      {kPreviousHead, {5, 0, 10}, true, {5, 15, 9}},
      {kPreviousHead, {5, 0, 0}, false, {5, 0, 0}},  // no cylinder before 0 to wrap into
      {kNextSector, {5, 3, 10}, true, {6, 3, 10}},
      {kNextSector, {63, 3, 10}, true, {1, 4, 10}},
      {kNextSector, {63, 15, 10}, true, {1, 0, 11}},
      {kCylinderStartOrPrevious, {5, 3, 10}, true, {1, 0, 10}},
      {kCylinderStartOrPrevious, {1, 0, 10}, true, {1, 0, 9}},
      {kCylinderStartOrPrevious, {1, 0, 0}, false, {1, 0, 0}},
      {14, {5, 3, 10}, false, {5, 3, 10}},
      {-1, {5, 3, 10}, false, {5, 3, 10}},
  };
  for (const MoveCase& c : cases) {
    chs_address address = c.from;
    EXPECT_EQ(chs_step(c.op, address, k16Heads), c.moves) << "op " << c.op << " from " << c.from;
    EXPECT_EQ(address, c.to) << "op " << c.op << " from " << c.from;
  }
}

TEST(ChsConversion, RoundTripsAndAlignsSectorNumbers) {
  EXPECT_EQ(lba_to_chs(0, k16Heads), (chs_address{1, 0, 0}));
  EXPECT_EQ(lba_to_chs(1008 * 7 + 63 * 2 + 4, k16Heads), (chs_address{5, 2, 7}));
  for (uint32_t sector : {0u, 62u, 63u, 1007u, 1008u, 123456u}) {
    EXPECT_EQ(chs_to_lba(lba_to_chs(sector, k16Heads), k16Heads), sector);
  }

  uint32_t sector = 100;  // cylinder 0, head 1
  EXPECT_TRUE(align_sector(kNextCylinderStart, sector, k16Heads));
  EXPECT_EQ(sector, 1008u);
  EXPECT_TRUE(align_sector(kTrackEndOrPrevious, sector, k16Heads));
  EXPECT_EQ(sector, 1007u);

  // The next cylinder start lies beyond the 32-bit sector range: nothing is stored.
  const chs_geometry huge{63, 254, 300000};
  sector = 0xFFFFFFF0;
  EXPECT_FALSE(align_sector(kNextCylinderStart, sector, huge));
  EXPECT_EQ(sector, 0xFFFFFFF0u);
  // A failed move leaves the sector as it was too.
  sector = 5;
  EXPECT_FALSE(align_sector(kPreviousCylinder, sector, k16Heads));
  EXPECT_EQ(sector, 5u);
}

TEST(ChsConversion, GeometryWithoutSectorsPerTrackDoesNotDivideByZero) {
  const chs_geometry empty{0, 15, 0};
  EXPECT_FALSE(chs_in_geometry(lba_to_chs(1234, empty), empty));
  stddisk disk;
  disk.last_sector = 5000;
  set_geometry(disk, 0, 15);
  EXPECT_EQ(disk.cylinders, 0u);
}

TEST(ChsInGeometry, ChecksEachComponent) {
  EXPECT_TRUE(chs_in_geometry({63, 15, 100}, k16Heads));
  EXPECT_TRUE(chs_in_geometry({1, 0, 0}, k16Heads));
  EXPECT_FALSE(chs_in_geometry({0, 0, 0}, k16Heads));
  EXPECT_FALSE(chs_in_geometry({64, 0, 0}, k16Heads));
  EXPECT_FALSE(chs_in_geometry({1, 16, 0}, k16Heads));
  EXPECT_FALSE(chs_in_geometry({1, 0, 101}, k16Heads));
}

// A disk of 100,000,000 sectors: 6224 cylinders at 255 heads, 6200 at 16.
stddisk& large_disk(stddisk& disk, uint8_t highest_head) {
  disk.last_sector = 100000000;
  set_geometry(disk, 63, highest_head);
  return disk;
}

TEST(EntryChs, BeyondCylinder1023On255HeadsWritesCylinder1023) {
  stddisk disk;
  large_disk(disk, 254);
  ASSERT_EQ(disk.cylinders, 6224u);
  // Sector 50,000,000 is cylinder 3112, head 90, sector 51.
  chs_bytes bytes = encode_entry_chs(50000000, disk);
  EXPECT_EQ(bytes, (chs_bytes{90, 0xC0 | 51, 0xFF}));
  EXPECT_EQ(decode_chs(bytes, true), (chs_address{51, 90, 1023}));
}

TEST(EntryChs, Cylinder2000On16HeadsKeepsItsHighBitsInTheHeadByte) {
  stddisk disk;
  large_disk(disk, 15);
  uint32_t sector = 2000 * 1008 + 5 * 63 + 9;
  chs_bytes bytes = encode_entry_chs(sector, disk);
  EXPECT_EQ(bytes, (chs_bytes{0x40 | 5, 0xC0 | 10, 2000 & 0xFF}));
  EXPECT_EQ(decode_chs(bytes, false), (chs_address{10, 5, 2000}));
  // Read as a whole head byte, the cylinder bits become part of the head.
  EXPECT_EQ(decode_chs(bytes, true), (chs_address{10, 0x45, 2000 & 1023}));
}

TEST(EntryChs, SetEntryChsKeepsTheFirstByteAndTellsChanges) {
  stddisk disk;
  large_disk(disk, 254);
  std::array<uint8_t, 4> group{0x80, 0, 0, 0};
  EXPECT_TRUE(set_entry_chs(group, 63, disk));
  EXPECT_EQ(group, (std::array<uint8_t, 4>{0x80, 1, 1, 0}));
  EXPECT_FALSE(set_entry_chs(group, 63, disk));
  EXPECT_TRUE(set_entry_chs(group, 0, disk));
  EXPECT_EQ(group, (std::array<uint8_t, 4>{0x80, 0, 1, 0}));
}

class BiosLimitedDisk : public stddisk {
 public:
  uint32_t get_bios_limit() override { return 777; }
};

TEST(BiosLimits, CylinderCapsAndReach) {
  struct Case {
    uint32_t last_sector;
    uint8_t highest_head;
    uint32_t max_cylinder;
    uint32_t bios_limit;
  };
  const Case cases[] = {
      {100000000, 254, 1023, (254 + 255 * 1023) * 63 + 62},  // highest head 64 or more: 1023
      {100000000, 64, 1023, (64 + 65 * 1023) * 63 + 62},
      {100000000, 63, 4095, (63 + 64 * 1023) * 63 + 62},  // below: up to 4095
      {100000000, 15, 4095, (15 + 16 * 1023) * 63 + 62},
      {5000, 15, 4, 5000},  // small disk: its own end
  };
  for (const Case& c : cases) {
    stddisk disk;
    disk.last_sector = c.last_sector;
    set_geometry(disk, 63, c.highest_head);
    EXPECT_EQ(max_chs_cylinder(disk), c.max_cylinder) << int(c.highest_head);
    EXPECT_EQ(bios_limit_sector(disk), c.bios_limit) << int(c.highest_head);
    EXPECT_EQ(bios_reachable(disk), c.bios_limit);
  }
  BiosLimitedDisk limited;
  limited.last_sector = 100000000;
  set_geometry(limited, 63, 254);
  EXPECT_EQ(bios_reachable(limited), 777u);
}

}  // namespace
