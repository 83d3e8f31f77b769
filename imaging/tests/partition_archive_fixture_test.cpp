// The test writer of partition items must lay archives out as the format describes them: the
// reader and restore tests stand on it. The independent checker confirms each layout it makes.

#include "imaging/tests/partition_archive_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "imaging/tests/imaging_test_support.h"
#include "testing/checker.h"
#include "testing/mem_file.h"
#include "testing/temp_dir.h"

namespace VELMORA_TEST_FILE {

namespace {

struct FixtureCase {
  int method;
  uint32_t gridOffset;
  bool reversed;
};

class PartitionFixtureTest : public ::testing::TestWithParam<FixtureCase> {};

TEST_P(PartitionFixtureTest, IndependentCheckerAcceptsTheArchive) {
  const FixtureCase& c = GetParam();
  constexpr uint32_t kSectors = 2000;
  vtest::PartitionLayout layout;
  layout.method = c.method;
  layout.gridOffset = c.gridOffset;
  layout.sectorsPerCluster = 4;
  layout.clustersPerChunk = 16;

  std::vector<uint8_t> source(size_t(kSectors) * layout.sectorSize);
  std::mt19937 random(7);
  for (auto& byte : source) byte = uint8_t(random() % 16);
  const uint32_t clusters = (kSectors + c.gridOffset + 3) / 4;
  std::vector<bool> stored(clusters);
  for (uint32_t i = 0; i < clusters; ++i) stored[i] = (i % 5 != 0) && (i < 150 || i > 400);
  std::vector<uint32_t> order;
  for (uint32_t chunk = 0; chunk * 16 < clusters; ++chunk)
    for (uint32_t i = chunk * 16; i < clusters && i < chunk * 16 + 16; ++i)
      if (stored[i]) {
        order.push_back(chunk);
        break;
      }
  if (c.reversed) std::reverse(order.begin(), order.end());

  vtest::TempDir dir;
  auto file = std::make_unique<vtest::MemFile>();
  vtest::MemFile* archive = file.get();
  vtest::PartitionArchiveBuilder builder(std::move(file));
  builder.AddPartition(vtest::RawPartitionBlock(512, kSectors), resizer::UnsetPartitionPlacement(),
                       layout, source, stored, order);
  ASSERT_EQ(builder.Close(), nullptr);

  const std::string archivePath = dir / "archive.img";
  const std::string sourcePath = dir / "source.img";
  vtest::WriteFileBytes(archivePath, std::string(archive->bytes().begin(), archive->bytes().end()));
  vtest::WriteFileVector(sourcePath, source);
  const vtest::CheckerResult result =
      vtest::RunArchiveCheck({archivePath, "--source", sourcePath, "--sector-size", "512",
                              "--expect-items", "set,partition"});
  EXPECT_EQ(result.exit_code, 0) << result.out << result.err;
}

INSTANTIATE_TEST_SUITE_P(Layouts, PartitionFixtureTest,
                         ::testing::Values(FixtureCase{0, 0, false}, FixtureCase{5, 3, true},
                                           FixtureCase{1, 0, true}),
                         [](const ::testing::TestParamInfo<FixtureCase>& info) {
                           const FixtureCase& c = info.param;
                           return "Method" + std::to_string(c.method) + "Grid" +
                                  std::to_string(c.gridOffset) +
                                  (c.reversed ? "Reversed" : "InOrder");
                         });

}  // namespace

}  // namespace VELMORA_TEST_FILE
