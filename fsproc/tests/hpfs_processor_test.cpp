#include "fsproc/hpfs/hpfs_processor.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "core/byte_order.h"
#include "fsproc/generic/bitmap.h"
#include "fsproc/tests/thrown_message.h"
#include "testing/file_disk.h"

namespace VELMORA_TEST_FILE {

namespace {

using fsproc_test::ThrownMessage;
using resizer::HPFSProcessor;
using vtest::FileDisk;
using Bytes = std::vector<uint8_t>;

void Put32(Bytes& sector, uint32_t offset, uint32_t value) {
  Processor::StoreLe<uint32_t>(&sector[offset], value);
}

// Sectors 0, 16 and 17 of an HPFS volume of `total` sectors, as a formatter lays them out.
struct HpfsSectors {
  explicit HpfsSectors(uint32_t total) : boot(512), super(512), spare(512) {
    boot[510] = 0x55;
    boot[511] = 0xAA;
    std::memcpy(&boot[54], "HPFS    ", 8);
    Processor::StoreLe<uint16_t>(&boot[19], static_cast<uint16_t>(total));
    Put32(boot, 39, 0x12345678);
    std::memcpy(&boot[43], "OS2 VOLUME ", 11);
    Put32(super, 0, 0xF995E849);
    Put32(super, 4, 0xFA53E9C5);
    Put32(super, 16, total);
    Put32(super, 20, 3);
    Put32(super, 48, 100);
    Put32(super, 52, 1000);
    Put32(super, 56, 1099);
    Put32(spare, 0, 0xF9911849);
    Put32(spare, 4, 0xFA5229C5);
  }
  void WriteTo(FileDisk& disk, uint32_t start) const {
    disk.Poke(start, boot);
    Bytes blocks = super;
    blocks.insert(blocks.end(), spare.begin(), spare.end());
    disk.Poke(start + 16, blocks);
  }
  Bytes boot, super, spare;
};

constexpr uint32_t kStart = 8;

resizer::ErrorText ReadOn(const HpfsSectors& sectors, uint32_t region,
                          HPFSProcessor* processor = nullptr) {
  auto disk = FileDisk::InMemory(kStart + region + 8);
  sectors.WriteTo(*disk, kStart);
  HPFSProcessor local;
  HPFSProcessor& hpfs = processor ? *processor : local;
  hpfs.SetPlacement(disk.get(), 0, kStart, region, nullptr, nullptr, nullptr);
  return ThrownMessage([&] { hpfs.ReadSuperblock(); });
}

TEST(HPFSProcessor, ThirtyTwoBitTotalSizesTheVolume) {
  HpfsSectors sectors(40000);
  Processor::StoreLe<uint16_t>(&sectors.boot[19], 0);
  Put32(sectors.boot, 32, 40000);
  HPFSProcessor hpfs;
  ASSERT_EQ(ReadOn(sectors, 40000, &hpfs), nullptr);
  EXPECT_EQ(hpfs.fsSectors, 40000u);
  EXPECT_EQ(hpfs.blockCount, 40000u);
  EXPECT_EQ(hpfs.blockSectors, 1u);
  EXPECT_EQ(hpfs.badBlocks, 3u);
  EXPECT_EQ(std::memcmp(hpfs.label.data(), "OS2 VOLUME \0", 12), 0);
  const std::array<uint8_t, 16> serial{0x78, 0x56, 0x34, 0x12};
  EXPECT_EQ(hpfs.volumeId, serial);
}

struct Damage {
  const char* what;
  std::function<void(HpfsSectors&)> apply;
  uint32_t region;
  resizer::ErrorText expected;
};

TEST(HPFSProcessor, RefusesDamagedOrForeignSectors) {
  const std::vector<Damage> cases{
      {"region of 17 sectors", [](HpfsSectors&) {}, 17, resizer::kInvalidFormat},
      {"no 0xAA55", [](HpfsSectors& s) { s.boot[510] = 0; }, 5000, resizer::kInvalidFormat},
      {"other system name", [](HpfsSectors& s) { s.boot[57] = 'T'; }, 5000,
       resizer::kInvalidFormat},
      {"total of 17", [](HpfsSectors& s) { s.boot[19] = 17; }, 5000, resizer::kInvalidFormat},
      {"superblock magic", [](HpfsSectors& s) { s.super[4] ^= 1; }, 5000, resizer::kInvalidFormat},
      {"spare magic", [](HpfsSectors& s) { s.spare[0] ^= 1; }, 5000, resizer::kInvalidFormat},
      {"superblock count beyond the total", [](HpfsSectors& s) { Put32(s.super, 16, 5001); }, 5000,
       resizer::kInvalidFormat},
      {"directory band", [](HpfsSectors& s) { Put32(s.super, 56, 1100); }, 5000,
       resizer::kInvalidFormat},
      {"band ending before it starts", [](HpfsSectors& s) { Put32(s.super, 56, 998); }, 5000,
       resizer::kInvalidFormat},
      {"region smaller than the total", [](HpfsSectors&) {}, 4999, resizer::kInvalidPartitionSize},
  };
  for (const Damage& c : cases) {
    SCOPED_TRACE(c.what);
    HpfsSectors sectors(5000);
    c.apply(sectors);
    EXPECT_EQ(ReadOn(sectors, c.region), c.expected);
  }
}

TEST(HPFSProcessor, EveryOperationBeyondRecognitionIsRefused) {
  HPFSProcessor hpfs;
  ASSERT_EQ(ReadOn(HpfsSectors(5000), 5000, &hpfs), nullptr);
  EXPECT_EQ(ThrownMessage([&] { hpfs.ReadControlStructures(1, nullptr); }),
            resizer::kUnsupportedFileSystem);
  EXPECT_EQ(ThrownMessage([&] { hpfs.CalculateParameters({}, nullptr); }),
            resizer::kFormatImpossible);
  EXPECT_STREQ(ThrownMessage([&] { hpfs.Resize(hpfs); }),
               "\001Internal error: HPFSProcessor::Resize is dummy");
  EXPECT_STREQ(ThrownMessage([&] { hpfs.Format(); }),
               "\001Internal error: HPFSProcessor::Format is dummy");
  resizer::Bitmap used;
  EXPECT_STREQ(ThrownMessage([&] { hpfs.GetBitmap(used); }),
               "\001Internal error: HPFSProcessor::GetBitmap is dummy");
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
