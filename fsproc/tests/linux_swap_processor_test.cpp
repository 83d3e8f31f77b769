#include "fsproc/swap/linux_swap_processor.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "core/byte_order.h"
#include "fsproc/generic/bitmap.h"
#include "fsproc/generic/partition_api.h"
#include "fsproc/generic/processor_factory.h"
#include "fsproc/tests/thrown_message.h"
#include "testing/file_disk.h"

namespace VELMORA_TEST_FILE {

namespace {

using fsproc_test::ThrownMessage;
using resizer::FormatParameters;
using resizer::LinuxSwapProcessor;
using vtest::FileDisk;
using Bytes = std::vector<uint8_t>;
using Calls = std::vector<FileDisk::Call>;

constexpr uint32_t kStart = 16;

void Put32(Bytes& page, uint32_t offset, uint32_t value) {
  Processor::StoreLe<uint32_t>(&page[offset], value);
}

// A new-format header page as mkswap writes it, with an identity to recognise.
Bytes NewHeader(uint32_t lastPage, std::vector<uint32_t> badPages = {}, uint32_t version = 1) {
  Bytes page(4096, 0);
  Put32(page, 1024, version);
  Put32(page, 1028, lastPage);
  Put32(page, 1032, static_cast<uint32_t>(badPages.size()));
  for (size_t i = 0; i < 16; ++i) page[1036 + i] = static_cast<uint8_t>(0xA0 + i);
  std::memcpy(&page[1052], "swaplabel", 9);
  for (size_t i = 0; i < badPages.size(); ++i) Put32(page, 1536 + 4 * i, badPages[i]);
  std::memcpy(&page[4086], "SWAPSPACE2", 10);
  return page;
}

// An old-format header: bit i marks page i usable.
Bytes OldHeader(uint32_t firstUsable, uint32_t endUsable, std::vector<uint32_t> holes) {
  Bytes page(4096, 0);
  for (uint32_t i = firstUsable; i < endUsable; ++i)
    page[i / 8] |= static_cast<uint8_t>(1 << i % 8);
  for (uint32_t i : holes) page[i / 8] &= static_cast<uint8_t>(~(1 << i % 8));
  std::memcpy(&page[4086], "SWAP-SPACE", 10);
  return page;
}

struct Placed {
  Placed(const Bytes& header, uint32_t sectors, uint32_t sectorSize = 512)
      : disk(FileDisk::InMemory(kStart + sectors + 8, sectorSize)) {
    disk->Poke(kStart, header);
    swap.SetPlacement(disk.get(), 0, kStart, sectors, nullptr, nullptr, nullptr);
  }
  resizer::ErrorText Read() {
    return ThrownMessage([&] { swap.ReadSuperblock(); });
  }
  std::unique_ptr<FileDisk> disk;
  LinuxSwapProcessor swap;
};

TEST(LinuxSwapProcessor, ReadsBothHeaderFormats) {
  Placed fresh(NewHeader(99, {7, 20}), 800);
  ASSERT_EQ(fresh.Read(), nullptr);
  EXPECT_EQ(fresh.swap.blockSectors, 8u);
  EXPECT_EQ(fresh.swap.blockCount, 100u);
  EXPECT_EQ(fresh.swap.badBlocks, 2u);
  EXPECT_EQ(fresh.swap.freeBlocks, 97u);
  EXPECT_EQ(fresh.swap.fsSectors, 800u);
  EXPECT_EQ(fresh.swap.directoryCount, 0u);
  EXPECT_EQ(fresh.swap.volumeId, (std::array<uint8_t, 16>{}));

  Placed old(OldHeader(1, 100, {50}), 1000);
  ASSERT_EQ(old.Read(), nullptr);
  EXPECT_EQ(old.swap.blockCount, 100u);
  EXPECT_EQ(old.swap.badBlocks, 1u);
  EXPECT_EQ(old.swap.freeBlocks, 98u);
  EXPECT_EQ(old.swap.fsSectors, 800u);
  EXPECT_EQ(old.swap.identity, (std::array<uint8_t, 32>{}));

  // One sector per page.
  Placed large(NewHeader(9), 12, 4096);
  ASSERT_EQ(large.Read(), nullptr);
  EXPECT_EQ(large.swap.blockSectors, 1u);
  EXPECT_EQ(large.swap.fsSectors, 10u);
}

struct HeaderCase {
  const char* what;
  Bytes header;
  uint32_t sectors;
  resizer::ErrorText expected;
};

TEST(LinuxSwapProcessor, RefusesHeadersItCannotTrust) {
  Bytes noSignature = NewHeader(99);
  noSignature[4095] = '3';
  std::vector<uint32_t> tooMany(638);
  for (uint32_t i = 0; i < tooMany.size(); ++i) tooMany[i] = i + 1;
  const std::vector<HeaderCase> cases{
      {"bad page 7 twice", NewHeader(99, {7, 3, 7}), 800, resizer::kInvalidFormat},
      {"bad page 0", NewHeader(99, {0}), 800, resizer::kInvalidFormat},
      {"bad page beyond the last", NewHeader(99, {100}), 800, resizer::kInvalidFormat},
      {"638 bad pages", NewHeader(999, tooMany), 8000, resizer::kInvalidFormat},
      {"version 0", NewHeader(99, {}, 0), 800, resizer::kInvalidFormat},
      {"last page 0", NewHeader(0), 800, resizer::kInvalidFormat},
      {"last page all ones", NewHeader(0xFFFFFFFF), 800, resizer::kInvalidFormat},
      {"no signature", noSignature, 800, resizer::kInvalidFormat},
      {"every page bad", NewHeader(2, {1, 2}), 800, resizer::kInvalidFormat},
      {"old bitmap without usable pages", OldHeader(0, 0, {}), 800, resizer::kInvalidFormat},
      {"region below one page", NewHeader(99), 7, resizer::kInvalidFormat},
      {"region below the area", NewHeader(99), 799, resizer::kInvalidPartitionSize},
      {"version 2", NewHeader(99, {}, 2), 800, resizer::kUnsupportedFsVersion},
  };
  for (const HeaderCase& c : cases) {
    SCOPED_TRACE(c.what);
    Placed placed(c.header, c.sectors);
    EXPECT_EQ(placed.Read(), c.expected);
  }
}

// A later version is still a swap area: the probe must stop there, not try the raw type.
TEST(LinuxSwapProcessor, ProbeStopsAtALaterVersion) {
  resizer::RegisterLinuxSwapProcessor();
  auto disk = FileDisk::InMemory(kStart + 808);
  disk->Poke(kStart, NewHeader(99, {}, 2));
  resizer::PartitionParameters record{};
  record.disk = disk.get();
  record.sectorSize = 512;
  record.startSector = kStart;
  record.regionSectors = 800;
  EXPECT_EQ(ThrownMessage([&] { resizer::ProbeFileSystem(record, 0); }),
            resizer::kUnsupportedFsVersion);
  disk->Poke(kStart, NewHeader(99));
  EXPECT_EQ(resizer::ProbeFileSystem(record, 0)->GetType(), resizer::kFsLinuxSwap);
}

struct FormatCase {
  uint32_t sectors, sectorSize;
  uint8_t minimal, blockSectorsWanted;
  uint32_t pages;  // 0: "Format impossible"
};

TEST(LinuxSwapProcessor, FormatWritesAFreshHeaderOfTheRegionsPages) {
  const std::vector<FormatCase> cases{
      {10, 512, 0, 0, 0},    {16, 512, 0, 0, 2},  {23, 512, 0, 0, 2}, {800, 512, 1, 0, 2},
      {800, 512, 0, 8, 100}, {800, 512, 0, 4, 0}, {5, 4096, 0, 0, 5},
  };
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.sectors << " sectors of " << c.sectorSize);
    Placed placed(Bytes(c.sectorSize, 0xEE), c.sectors, c.sectorSize);
    FormatParameters format{};
    format.minimalSize = c.minimal;
    format.blockSectorsWanted = c.blockSectorsWanted;
    if (c.pages == 0) {
      EXPECT_EQ(ThrownMessage([&] { placed.swap.CalculateParameters(format, nullptr); }),
                resizer::kFormatImpossible);
      continue;
    }
    placed.swap.CalculateParameters(format, nullptr);
    placed.swap.Format();
    LinuxSwapProcessor reread;
    reread.SetPlacement(placed.disk.get(), 0, kStart, c.sectors, nullptr, nullptr, nullptr);
    reread.ReadSuperblock();
    EXPECT_EQ(reread.blockCount, c.pages);
    EXPECT_EQ(reread.freeBlocks, c.pages - 1);
    EXPECT_EQ(reread.identity, (std::array<uint8_t, 32>{}));
    EXPECT_EQ(placed.swap.sectorsWritten, 4096 / c.sectorSize);
  }
}

TEST(LinuxSwapProcessor, CopyWritesOnlyTheHeaderPageAndKeepsTheIdentity) {
  Placed source(NewHeader(99, {7}), 800);
  ASSERT_EQ(source.Read(), nullptr);
  Placed target(Bytes(512 * 1200, 0xEE), 1200);
  target.disk->ClearCalls();
  target.swap.CalculateParameters({}, &source.swap);
  target.swap.Resize(source.swap);

  EXPECT_EQ(target.disk->calls(), (Calls{{kSectorWrite, kStart, 8}}));
  Bytes expected = NewHeader(149);
  Put32(expected, 1032, 0);
  EXPECT_EQ(target.disk->Peek(kStart, 8), expected);
  EXPECT_EQ(target.disk->Peek(kStart + 8), Bytes(512, 0xEE));

  resizer::Bitmap used;
  target.swap.GetBitmap(used);
  EXPECT_EQ(used.Size(), 1u);
  EXPECT_TRUE(used.Test(0));
}

TEST(LinuxSwapProcessor, CopyFromAnotherTypeIsRefused) {
  Placed target(Bytes(512, 0), 800);
  struct OtherType : LinuxSwapProcessor {
    uint32_t GetType() const override { return resizer::kFsHpfs; }
  } other;
  EXPECT_EQ(ThrownMessage([&] { target.swap.CalculateParameters({}, &other); }),
            resizer::kResizeImpossible);
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
