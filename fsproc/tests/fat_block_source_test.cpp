// The source side of a FAT copy: block numbering at every ratio of cluster sizes, the order and
// phases of GetBlocks, range flags, exact blocks, chain successors and the reads of a batch.
// Small models are built by hand (clusters, links, directories and recorded sizes) so each case
// shows its layout; volumes made by mkfs.fat check the whole walk against a real load.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/byte_order.h"
#include "fsproc/fat/fat_processor.h"
#include "fsproc/generic/aligned_sectors.h"
#include "fsproc/generic/error.h"
#include "fsproc/tests/fat_fixture.h"
#include "fsproc/tests/thrown_message.h"
#include "testing/file_disk.h"
#include "testing/temp_dir.h"

namespace VELMORA_TEST_FILE {

namespace {

using fat_test::NewProcessor;
using fsproc_test::ThrownMessage;
using fsproc_test::ThrownMessageText;
using resizer::FATProcessor;
using resizer::kFixedRoot;
using resizer::kNoBlock;
using resizer::kZeroBlock;

constexpr uint32_t Z = kZeroBlock;
constexpr uint32_t kStart = 64;     // the source partition's first sector on the device
constexpr uint32_t kDataStart = 8;  // reserved, FATs and a one-sector fixed root

// One chain of a hand-built volume: cluster indexes in chain order and what it holds.
struct ChainLayout {
  std::vector<uint32_t> clusters;
  uint32_t sectors;  // a file's sectors, or the sectors a directory's used entries need
  bool directory = false;
};

// A used cluster outside every chain: link 0 (unreachable) or 1 (bad).
struct LooseCluster {
  uint32_t cluster;
  uint32_t link;
};

// A loaded volume as the load leaves it, without a device unless one is given. A FAT32 volume's
// root is its first directory chain.
std::unique_ptr<FATProcessor> MakeVolume(uint32_t type, uint32_t spc, uint32_t clusters,
                                         const std::vector<ChainLayout>& chains,
                                         const std::vector<LooseCluster>& loose = {},
                                         vtest::FileDisk* disk = nullptr) {
  auto volume = NewProcessor(type);
  const uint32_t fsSectors = kDataStart + clusters * spc;
  volume->SetPlacement(disk, 512, kStart, fsSectors, nullptr, nullptr, nullptr);
  volume->blockSectors = spc;
  volume->blockCount = clusters;
  volume->reservedSectors = 1;
  volume->dataStart = kDataStart;
  volume->rootSectors = type == resizer::kFsFat32 ? 0 : 1;
  volume->rootEntries = 16;
  volume->usedClusters.Allocate(clusters);
  for (const ChainLayout& chain : chains) {
    for (uint32_t cluster : chain.clusters) volume->usedClusters.Set(cluster);
  }
  for (const LooseCluster& cluster : loose) volume->usedClusters.Set(cluster.cluster);
  volume->RebuildRankIndex();
  const uint32_t used = volume->rankIndex->CountSetBits(0, clusters);
  volume->freeBlocks = clusters - used;
  volume->internalFAT.Resize(used, used + 2);
  volume->directoryClusters.Allocate(used);
  if (spc > 1) {
    volume->clusterUsage.Resize(used, spc - 1);
  } else {
    volume->clusterUsageBits.Allocate(used);
  }
  for (const LooseCluster& cluster : loose) {
    volume->internalFAT.Set(volume->RankOf(cluster.cluster), cluster.link);
  }
  bool rootTaken = type != resizer::kFsFat32;
  for (const ChainLayout& chain : chains) {
    for (size_t i = 0; i < chain.clusters.size(); ++i) {
      const uint32_t rank = volume->RankOf(chain.clusters[i]);
      const bool last = i + 1 == chain.clusters.size();
      volume->internalFAT.Set(rank, last ? 2 : volume->RankOf(chain.clusters[i + 1]) + 3);
      if (chain.directory) volume->directoryClusters.Set(rank);
    }
  }
  for (const ChainLayout& chain : chains) {
    if (chain.directory && !rootTaken) {
      volume->rootCluster = chain.clusters[0];
      volume->rootEntries = chain.sectors * 16;
      rootTaken = true;
      continue;
    }
    volume->RecordClusterUsage(chain.clusters[0], chain.sectors, chain.directory);
  }
  return volume;
}

// A target with only its cluster size, for the numbering.
std::unique_ptr<FATProcessor> MakeTarget(uint32_t type, uint32_t spc) {
  auto target = NewProcessor(type);
  target->blockSectors = spc;
  return target;
}

// Ranks turned into blocks the way the source numbers them.
uint32_t Block(const FATProcessor& volume, uint32_t cluster, uint32_t part = 0) {
  return volume.RankOf(cluster) * volume.blocksPerCluster + part;
}

// Every list entry of one phase, call after call, until it is exhausted.
std::vector<uint32_t> DrainPhase(FATProcessor& volume, bool early, uint32_t capacity = 64,
                                 std::vector<uint32_t>* roots = nullptr) {
  std::vector<uint32_t> all;
  std::vector<uint32_t> list(capacity);
  for (;;) {
    uint32_t root = 0;
    const uint32_t n = volume.GetBlocks(early, list.data(), capacity, root);
    if (n == 0) return all;
    if (roots && root != kNoBlock) roots->push_back(static_cast<uint32_t>(all.size()) + root);
    all.insert(all.end(), list.begin(), list.begin() + n);
  }
}

// One pass as the target runs it: the early phase, then the main phase.
std::vector<uint32_t> DrainPass(FATProcessor& volume, FATProcessor* target = nullptr) {
  volume.StartCoping(target);
  std::vector<uint32_t> all = DrainPhase(volume, true);
  const std::vector<uint32_t> main = DrainPhase(volume, false);
  all.insert(all.end(), main.begin(), main.end());
  return all;
}

TEST(FatBlockSourceTest, AttachTargetSetsTheBlockRatiosAndRefusesTooManyBlocks) {
  struct Case {
    uint32_t sourceSpc, targetType, targetSpc, blocksPerCluster, clustersPerBlock;
  };
  const Case cases[] = {
      {8, resizer::kFsFat16, 8, 1, 1},    {8, resizer::kFsFat32, 16, 1, 2},
      {8, resizer::kFsFat16, 1, 8, 1},    {1, resizer::kFsFat32, 64, 1, 64},
      {128, resizer::kFsFat16, 2, 64, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.sourceSpc << " -> " << c.targetSpc);
    auto source = MakeVolume(resizer::kFsFat16, c.sourceSpc, 16, {{{0}, 1}});
    auto target = MakeTarget(c.targetType, c.targetSpc);
    source->AttachTarget(*target);
    EXPECT_EQ(source->blocksPerCluster, c.blocksPerCluster);
    EXPECT_EQ(source->clustersPerBlock, c.clustersPerBlock);
    EXPECT_EQ(source->peerType, c.targetType);
    EXPECT_EQ(source->CopyBlockSectors(), std::min(c.sourceSpc, c.targetSpc));
  }

  // Block numbers must stay below the special list entries: clusters x blocksPerCluster.
  auto source = MakeTarget(resizer::kFsFat32, 128);
  auto target = MakeTarget(resizer::kFsFat32, 1);
  source->blockCount = 0xFFFFFFFC / 128;
  EXPECT_EQ(ThrownMessage([&] { source->AttachTarget(*target); }), nullptr);
  source->blockCount = 0xFFFFFFFC / 128 + 1;
  EXPECT_EQ(ThrownMessage([&] { source->AttachTarget(*target); }), resizer::kResizeImpossible);
  source->blockCount = 0x0FFFFFEE;
  EXPECT_EQ(ThrownMessage([&] { source->AttachTarget(*target); }), resizer::kResizeImpossible);
}

// 4 KiB clusters into 8 KiB ones: each target cluster takes two consecutive clusters of one
// chain; a chain's odd last cluster gets a zero block beside it.
TEST(FatBlockSourceTest, LargerTargetClustersGatherRunsOfOneChain) {
  auto source =
      MakeVolume(resizer::kFsFat16, 8, 32, {{{2, 3, 10}, 24}, {{4, 5}, 16}, {{6, 11}, 9, true}});
  auto target = MakeTarget(resizer::kFsFat32, 16);
  source->AttachTarget(*target);
  source->InvertFAT();
  // Runs: [2 3] [10] [4 5] [6 11], numbered by the rank of their first cluster.
  EXPECT_EQ(source->sourceBlockCount, 4u);
  EXPECT_EQ(source->GetBlockCount(), 7u);

  const auto b = [&](uint32_t cluster) { return Block(*source, cluster); };
  // Disk order of the runs' first clusters; the fixed root (one target cluster) opens the main
  // phase, which finds nothing else left.
  const std::vector<uint32_t> expected = {b(2),  b(3),  b(4), b(5),       b(6),
                                          b(11), b(10), Z,    kFixedRoot, Z};
  EXPECT_EQ(DrainPass(*source), expected);

  const uint32_t runOf10 = source->GetFirstBlockIndex(b(10));
  EXPECT_EQ(runOf10, 3u);
  EXPECT_EQ(source->GetBlockCluster(runOf10), b(10));
  EXPECT_EQ(source->GetFirstBlockIndex(b(2)), 0u);
  EXPECT_EQ(source->GetNextBlock(b(2)), b(10));
  EXPECT_EQ(source->GetNextBlock(b(10)), Z);
  EXPECT_EQ(source->GetNextBlock(b(4)), Z);
  EXPECT_EQ(source->GetNextBlock(b(6)), Z);  // a directory is one run here
  EXPECT_EQ(ThrownMessageText([&] { source->GetFirstBlockIndex(b(3)); }),
            "\001Internal error: non-first block in GetFirstBlockIndex");
  EXPECT_EQ(ThrownMessageText([&] { source->GetNextBlock(b(3)); }),
            "\001Internal error: attempt to get next of non-first block");
  EXPECT_EQ(source->GetRootBlockCount(), 2u);
  EXPECT_EQ(source->GetRootBlock(), kFixedRoot);
}

TEST(FatBlockSourceTest, GetBlocksOutsideACopyAndWithATooShortList) {
  auto source = MakeVolume(resizer::kFsFat32, 8, 32, {{{0}, 1, true}, {{1, 2}, 12}});
  auto target = MakeTarget(resizer::kFsFat32, 16);
  source->AttachTarget(*target);
  std::vector<uint32_t> list(8);
  uint32_t root = 0;
  const auto getBlocks = [&](bool early, uint32_t capacity) {
    return ThrownMessageText([&] { source->GetBlocks(early, list.data(), capacity, root); });
  };
  EXPECT_EQ(getBlocks(false, 8), "\001Internal error: coping not started during resize");
  source->StartCoping(nullptr);
  EXPECT_EQ(getBlocks(true, 8), "");
  EXPECT_EQ(getBlocks(true, 8), "");  // the early phase may be asked again until exhausted
  // A run of two clusters does not fit a list of one entry.
  source->StartCoping(nullptr);
  EXPECT_EQ(getBlocks(false, 1), "\001Internal error: error during second pass");
  EXPECT_EQ(getBlocks(false, 8), "");
  EXPECT_EQ(getBlocks(true, 8), "\001Internal error: coping not restarted during resize");
}

// A FAT32 root is handed out like any directory, at its place on disk, with the root index set.
TEST(FatBlockSourceTest, DirectoriesAreHandedOutWholeAndCompacted) {
  // The subdirectory's chain has three clusters of 4 sectors, but its entries need only five
  // sectors: the target gets what they need and the third cluster is never read.
  const std::vector<ChainLayout> chains = {{{3}, 1, true}, {{0, 5, 6}, 5, true}, {{1, 2}, 8}};
  struct Part {
    uint32_t cluster, part;  // cluster 99: a zero block
  };
  struct Case {
    uint32_t targetSpc;
    std::vector<Part> listed;
    Part lastOfDirectory;  // where GetNextBlock ends the subdirectory's chain
  };
  const Case cases[] = {
      {4, {{0, 0}, {5, 0}, {1, 0}, {2, 0}, {3, 0}}, {5, 0}},
      // One 8-sector target cluster each; the root's single block is padded.
      {8, {{0, 0}, {5, 0}, {1, 0}, {2, 0}, {3, 0}, {99, 0}}, {0, 0}},
      // 2-sector blocks: three for five sectors, the file's one by one.
      {2, {{0, 0}, {0, 1}, {5, 0}, {1, 0}, {1, 1}, {2, 0}, {2, 1}, {3, 0}}, {5, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.targetSpc);
    auto source = MakeVolume(resizer::kFsFat32, 4, 16, chains);
    auto target = MakeTarget(resizer::kFsFat32, c.targetSpc);
    source->AttachTarget(*target);
    const auto block = [&](Part p) {
      return p.cluster == 99 ? Z : Block(*source, p.cluster, p.part);
    };
    std::vector<uint32_t> expected;
    for (Part p : c.listed) expected.push_back(block(p));

    std::vector<uint32_t> roots;
    source->StartCoping(nullptr);
    std::vector<uint32_t> listed = DrainPhase(*source, true, 64, &roots);
    EXPECT_TRUE(DrainPhase(*source, false).empty());
    EXPECT_EQ(listed, expected);
    EXPECT_EQ(source->GetNextBlock(block(c.lastOfDirectory)), Z);
    if (c.targetSpc == 2) {
      EXPECT_EQ(source->GetNextBlock(block({0, 1})), block({5, 0}));
    }
    ASSERT_EQ(roots.size(), 1u);
    EXPECT_EQ(listed[roots[0]], Block(*source, 3));
    EXPECT_EQ(source->GetRootBlock(), Block(*source, 3));
    EXPECT_EQ(source->GetRangeFlags(source->ClusterSector(6), 4) & resizer::kRangePending, 0u);
  }
}

// A file of nine sectors in 8-sector clusters, copied into 1-sector clusters: its last cluster
// gives only the one block that holds data, and the chain ends there.
TEST(FatBlockSourceTest, SmallerTargetClustersSkipAFilesUnusedTail) {
  auto source = MakeVolume(resizer::kFsFat16, 8, 16, {{{4, 1}, 9}});
  auto target = MakeTarget(resizer::kFsFat16, 1);
  source->AttachTarget(*target);
  EXPECT_EQ(source->GetBlockCount(), 16u);
  // Disk order: the tail in cluster 1 comes first; the fixed root opens the main phase.
  std::vector<uint32_t> expected = {Block(*source, 1, 0)};
  for (uint32_t part = 0; part < 8; ++part) expected.push_back(Block(*source, 4, part));
  expected.push_back(kFixedRoot);
  EXPECT_EQ(DrainPass(*source), expected);
  EXPECT_EQ(source->GetNextBlock(Block(*source, 4, 7)), Block(*source, 1, 0));
  EXPECT_EQ(source->GetNextBlock(Block(*source, 1, 0)), Z);
  EXPECT_EQ(source->GetRootBlockCount(), 1u);
  // The tail holds nothing to keep: a target may take it at once.
  const uint32_t tail = source->ClusterSector(1) + 1;
  EXPECT_EQ(source->GetRangeFlags(tail, 7), resizer::kRangeFree);
  EXPECT_EQ(source->GetRangeFlags(tail - 1, 1), resizer::kRangeUsed | resizer::kRangeExact);
  EXPECT_EQ(source->GetExactBlock(tail), kNoBlock);
}

// With a target of smaller clusters on the same device, the early phase hands out the blocks
// that lie over target clusters still free; a block under a taken target cluster waits for the
// main phase.
TEST(FatBlockSourceTest, EarlyPhaseHandsOutBlocksOverFreeTargetClusters) {
  auto disk = vtest::FileDisk::InMemory(kStart + kDataStart + 64);
  auto source = MakeVolume(resizer::kFsFat16, 4, 16, {{{0, 1}, 8}, {{3}, 2}}, {}, disk.get());
  auto target = NewProcessor(resizer::kFsFat16);
  target->SetPlacement(disk.get(), 512, kStart, kDataStart + 64, nullptr, nullptr, nullptr);
  target->blockSectors = 2;
  target->dataStart = kDataStart;
  target->blockCount = 32;
  target->usedClusters.Allocate(32);
  target->usedClusters.Set(1);  // over source cluster 0, sectors 2 and 3
  source->AttachTarget(*target);

  source->StartCoping(target.get());
  const auto b = [&](uint32_t cluster, uint32_t part) { return Block(*source, cluster, part); };
  EXPECT_EQ(DrainPhase(*source, true), (std::vector<uint32_t>{b(0, 0), b(1, 0), b(1, 1), b(3, 0)}));
  EXPECT_EQ(DrainPhase(*source, false), (std::vector<uint32_t>{kFixedRoot, b(0, 1)}));
  EXPECT_EQ(source->GetCopyPosition(), kStart + kDataStart + 64);

  // The second pass sees the same sequence, whatever the target took meanwhile.
  target->usedClusters.SetRange(0, 32, true);
  source->StartCoping(target.get());
  EXPECT_EQ(DrainPhase(*source, true), (std::vector<uint32_t>{b(0, 0), b(1, 0), b(1, 1), b(3, 0)}));

  auto elsewhere = vtest::FileDisk::InMemory(kStart + kDataStart + 64);
  auto other = NewProcessor(resizer::kFsFat16);
  other->SetPlacement(elsewhere.get(), 512, kStart, kDataStart + 64, nullptr, nullptr, nullptr);
  other->blockSectors = 2;
  source->AttachTarget(*other);
  EXPECT_EQ(ThrownMessageText([&] { source->StartCoping(other.get()); }),
            "\001Internal error: invalid dest drive in StartCoping");
}

TEST(FatBlockSourceTest, RangeFlagsOfSourceSectors) {
  // Clusters of 4 sectors: a file over 0 and 1, a file in 3, a directory in 7; 5 bad, 6
  // unreachable, 2 and 4 free.
  auto source = MakeVolume(resizer::kFsFat16, 4, 8, {{{0, 1}, 8}, {{3}, 4}, {{7}, 1, true}},
                           {{5, 1}, {6, 0}});
  auto target = MakeTarget(resizer::kFsFat16, 4);
  source->AttachTarget(*target);
  source->InvertFAT();
  const uint32_t data = kStart + kDataStart;
  const auto at = [&](uint32_t cluster) { return data + cluster * 4; };
  struct Case {
    const char* what;
    uint32_t first, count, flags;
  };
  const Case cases[] = {
      {"before the data area", kStart, kDataStart, 0},
      {"across the data area's start", data - 2, 4, 0x01},
      {"an exact file cluster", at(0), 4, 0x09},
      {"a file's second cluster", at(1), 4, 0x09},
      {"a file on in one piece", at(0), 8, 0x09},
      {"a file's end and free space", at(1), 8, 0x11},
      {"inside a cluster", at(0) + 1, 2, 0x01},
      {"a free cluster", at(2), 4, 0x10},
      {"a bad cluster", at(5), 4, 0x04},
      {"a bad cluster beside a file", at(3), 12, 0x15},
      {"an unreachable cluster", at(6), 4, 0x10},
      {"a directory", at(7), 4, 0x01},
      {"beyond the volume", at(8), 4, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(source->GetRangeFlags(c.first, c.count), c.flags) << c.what;
  }

  // Once copying has started, data not handed out yet is pending.
  source->StartCoping(nullptr);
  EXPECT_EQ(source->GetRangeFlags(at(3), 4), 0x0Bu);
  DrainPhase(*source, true);
  EXPECT_EQ(source->GetRangeFlags(at(3), 4), 0x09u);

  // A target in the middle of Resize counts no used clusters yet: only free or taken.
  auto uncounted = NewProcessor(resizer::kFsFat16);
  uncounted->SetPlacement(nullptr, 512, kStart, kDataStart + 32, nullptr, nullptr, nullptr);
  uncounted->blockSectors = 4;
  uncounted->dataStart = kDataStart;
  uncounted->blockCount = 8;
  uncounted->usedClusters.Allocate(8);
  uncounted->usedClusters.Set(2);
  EXPECT_EQ(uncounted->GetRangeFlags(at(2), 4), resizer::kRangeUsed);
  EXPECT_EQ(uncounted->GetRangeFlags(at(2), 8), resizer::kRangeFree);
  EXPECT_EQ(uncounted->GetRangeFlags(kStart, 4), 0u);
}

// A block the target keeps in place is handed out by GetExactBlock and by no later pass.
TEST(FatBlockSourceTest, ExactBlocksStayHandedOutInBothPasses) {
  auto source =
      MakeVolume(resizer::kFsFat32, 2, 16, {{{9}, 1, true}, {{0, 1, 2, 3}, 8}, {{5, 6}, 3}});
  auto target = MakeTarget(resizer::kFsFat32, 4);
  source->AttachTarget(*target);
  source->StartCoping(nullptr);
  const auto at = [&](uint32_t cluster) { return source->ClusterSector(cluster); };
  EXPECT_EQ(source->GetRangeFlags(at(2), 4) & resizer::kRangeExact, resizer::kRangeExact);
  EXPECT_EQ(source->GetExactBlock(at(2)), Block(*source, 2));
  EXPECT_EQ(source->GetExactBlock(at(2)), kNoBlock);  // given out once
  EXPECT_EQ(source->GetExactBlock(at(9)), kNoBlock);  // directories are rewritten, never kept
  EXPECT_EQ(source->GetExactBlock(at(0) + 1), kNoBlock);
  EXPECT_EQ(source->GetExactBlock(kStart), kNoBlock);
  EXPECT_EQ(ThrownMessageText([&] { source->GetExactBlock(at(4)); }),
            "\001Internal error: exact block can't be free");
  EXPECT_EQ(ThrownMessageText([&] { source->GetExactBlock(at(6)); }),
            "\001Internal error: exact block should be first");
  // A run that is not contiguous on disk cannot stay.
  EXPECT_EQ(source->GetRangeFlags(at(5), 4) & resizer::kRangeExact, resizer::kRangeExact);
  EXPECT_EQ(source->GetRangeFlags(at(1), 4) & resizer::kRangeExact, 0u);

  const auto b = [&](uint32_t cluster) { return Block(*source, cluster); };
  const std::vector<uint32_t> expected = {b(0), b(1), b(5), b(6), b(9), Z};
  EXPECT_EQ(DrainPass(*source), expected);
  EXPECT_EQ(DrainPass(*source), expected);
}

TEST(FatBlockSourceTest, GetNextBlockErrors) {
  const std::string next1 = "\001Internal error: can't get next block #1";
  auto source = MakeVolume(resizer::kFsFat16, 4, 16, {{{0, 1, 2}, 12}}, {{5, 1}});
  auto equal = MakeTarget(resizer::kFsFat16, 4);
  source->AttachTarget(*equal);
  source->InvertFAT();
  EXPECT_EQ(ThrownMessageText([&] { source->GetNextBlock(source->GetBlockCount()); }), next1);
  EXPECT_EQ(ThrownMessageText([&] { source->GetNextBlock(Block(*source, 5)); }), next1);

  // Runs of two: a chain that breaks inside a run after the numbering was made.
  auto larger = MakeTarget(resizer::kFsFat16, 8);
  source->AttachTarget(*larger);
  source->InvertFAT();
  EXPECT_EQ(source->GetNextBlock(Block(*source, 0)), Block(*source, 2));
  source->internalFAT.Set(source->RankOf(1), 0);
  EXPECT_EQ(ThrownMessageText([&] { source->GetNextBlock(Block(*source, 0)); }),
            "\001Internal error: can't get next block #2");
}

TEST(FatBlockSourceTest, InvertFATRejectsModelsNoCopyCanFollow) {
  struct Case {
    const char* what;
    std::vector<std::pair<uint32_t, uint32_t>> links;  // cluster -> cluster it links to
  };
  // Clusters 0 to 3 are used; 3 is bad unless a case links it.
  const Case cases[] = {
      {"two links to one cluster", {{0, 2}, {1, 2}}},
      {"a link to a bad cluster", {{0, 3}}},
      {"a cycle", {{0, 1}, {1, 2}, {2, 0}}},
  };
  for (const Case& c : cases) {
    auto source = MakeVolume(resizer::kFsFat16, 1, 8, {{{0}, 1}, {{1}, 1}, {{2}, 1}}, {{3, 1}});
    for (const auto& [from, to] : c.links) {
      source->internalFAT.Set(source->RankOf(from), source->RankOf(to) + 3);
    }
    auto target = MakeTarget(resizer::kFsFat16, 1);
    source->AttachTarget(*target);
    EXPECT_EQ(ThrownMessageText([&] { source->InvertFAT(); }),
              "\001Internal error: unable to invert FAT")
        << c.what;
  }
}

// Sector s of the device holds bytes s, s + 1, ... so a read shows where it came from.
void FillWithSectorNumbers(vtest::FileDisk& disk, uint32_t sectors) {
  for (uint32_t s = 0; s < sectors; ++s) {
    std::vector<uint8_t> bytes(512);
    for (uint32_t i = 0; i < 512; ++i) bytes[i] = static_cast<uint8_t>(s + i / 4);
    disk.Poke(s, bytes);
  }
}

bool HoldsSector(const uint8_t* slot, uint32_t sector) {
  for (uint32_t i = 0; i < 512; ++i) {
    if (slot[i] != static_cast<uint8_t>(sector + i / 4)) return false;
  }
  return true;
}

TEST(FatBlockSourceTest, ReadBlocksReadsRunsInOneRequestAndZeroesPadding) {
  const uint32_t sectors = kStart + kDataStart + 32;
  auto disk = vtest::FileDisk::InMemory(sectors);
  FillWithSectorNumbers(*disk, sectors);
  auto source =
      MakeVolume(resizer::kFsFat32, 2, 16, {{{9}, 1, true}, {{0, 1, 2, 6}, 8}}, {}, disk.get());
  auto target = MakeTarget(resizer::kFsFat32, 4);
  source->AttachTarget(*target);
  source->InvertFAT();
  resizer::NumberArray blockMap;
  const auto b = [&](uint32_t cluster) { return Block(*source, cluster); };
  const uint32_t base = 100;
  const std::vector<uint32_t> list = {b(0) + base, b(1) + base, b(2) + base, b(6) + base, Z};
  resizer::AlignedSectors aligned(512, list.size() * 1024);
  std::memset(aligned.data(), 0xEE, aligned.size());
  uint8_t* buffer = aligned.data();
  disk->ClearCalls();
  source->ReadBlocks(buffer, list.data(), static_cast<uint32_t>(list.size()), base, blockMap, 0);
  const uint32_t data = kStart + kDataStart;
  EXPECT_EQ(disk->calls(), (std::vector<vtest::FileDisk::Call>{{2, data, 6}, {2, data + 12, 2}}));
  for (uint32_t slot = 0; slot < 4; ++slot) {
    const uint32_t cluster = slot < 3 ? slot : 6;
    EXPECT_TRUE(HoldsSector(&buffer[slot * 1024], data + cluster * 2)) << slot;
    EXPECT_TRUE(HoldsSector(&buffer[slot * 1024 + 512], data + cluster * 2 + 1)) << slot;
  }
  EXPECT_TRUE(std::all_of(buffer + 4 * 1024, buffer + 5 * 1024, [](uint8_t v) { return v == 0; }));

  EXPECT_EQ(
      ThrownMessageText([&] { source->ReadBlocks(buffer, list.data(), 1, base + 1, blockMap, 0); }),
      "\001Internal error: block number is less then offset");
  EXPECT_EQ(ThrownMessageText([&] { source->ReadRootBlocks(buffer, 1, 2, blockMap, 0); }),
            "\001Internal error: root directory is not special (read)");
}

// --- Volumes made by mkfs.fat and filled by mtools -------------------------------------------

// A fragmented FAT12 volume of 4-sector clusters, made once for the tests below: files deleted
// between others and a larger file written over the gaps, nested directories (one of two
// clusters), a zero-size file and a file whose last cluster holds one sector.
class FatBlockSourceVolumeTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!fat_test::HaveFatTools()) return;
    dir_ = new vtest::TempDir;
    fat_test::FatImageLayout layout;
    layout.fatBits = 12;
    layout.sectors = 8192;
    layout.sectorsPerCluster = 4;
    layout.label = "SOURCE";
    image_ = new fat_test::FatImage(fat_test::MakeFatImage(*dir_, layout));
    fat_test::MakeDirectory(*image_, "/Outer");
    fat_test::MakeDirectory(*image_, "/Outer/Inner");
    for (uint32_t i = 0; i < 6; ++i) {
      fat_test::AddPatternFile(*image_, "/Outer/gap" + std::to_string(i) + ".bin", 3000, i + 1);
    }
    for (uint32_t i = 0; i < 6; i += 2) {
      fat_test::DeleteFile(*image_, "/Outer/gap" + std::to_string(i) + ".bin");
    }
    fat_test::AddPatternFile(*image_, "/Outer/Inner/spread over gaps.dat", 9000, 11);
    fat_test::AddPatternFile(*image_, "/tail.bin", 2048 * 3 + 100, 12);
    fat_test::AddFile(*image_, "/empty.txt", "");
    for (uint32_t i = 0; i < 22; ++i) {
      fat_test::AddFile(*image_, "/Outer/Inner/name number " + std::to_string(i) + ".txt", "x");
    }
  }
  static void TearDownTestSuite() {
    delete image_;
    delete dir_;
  }
  void SetUp() override {
    if (!fat_test::HaveFatTools()) GTEST_SKIP() << "mkfs.fat or mtools is not installed";
    Load();
  }
  // A fresh full load of the volume.
  void Load() {
    source_.reset();
    disk_ = fat_test::OpenDisk(*image_, true);
    source_ = fat_test::OpenFat(*disk_, *image_);
    source_->ReadControlStructures(0, nullptr);
  }

  static vtest::TempDir* dir_;
  static fat_test::FatImage* image_;
  std::unique_ptr<vtest::FileDisk> disk_;
  std::unique_ptr<FATProcessor> source_;
};

vtest::TempDir* FatBlockSourceVolumeTest::dir_ = nullptr;
fat_test::FatImage* FatBlockSourceVolumeTest::image_ = nullptr;

// The list comes in groups of one target cluster each. Following GetNextBlock from every group
// that no other group names must visit each group once: the chains the target builds from the
// blocks cover all the data.
void ExpectChainsCoverTheBlocks(FATProcessor& source, const std::vector<uint32_t>& listed) {
  const uint32_t group = source.clustersPerBlock;
  ASSERT_EQ(listed.size() % group, 0u);
  std::map<uint32_t, uint32_t> groups;  // first block -> blocks in the group
  std::set<uint32_t> blocks;
  for (size_t i = 0; i < listed.size(); i += group) {
    if (listed[i] == Z || listed[i] == kFixedRoot) continue;
    uint32_t members = 0;
    for (size_t j = i; j < i + group; ++j) {
      if (listed[j] == Z) continue;
      ++members;
      EXPECT_TRUE(blocks.insert(listed[j]).second) << "handed out twice: " << listed[j];
    }
    groups[listed[i]] = members;
  }
  std::set<uint32_t> named;
  for (const auto& [first, members] : groups) {
    const uint32_t next = source.GetNextBlock(first);
    if (next == Z) continue;
    EXPECT_TRUE(groups.count(next)) << first << " -> " << next;
    EXPECT_TRUE(named.insert(next).second) << next;
  }
  size_t visited = 0;
  for (const auto& [first, members] : groups) {
    if (named.count(first)) continue;
    for (uint32_t at = first; at != Z && visited <= blocks.size(); at = source.GetNextBlock(at)) {
      visited += groups[at];
    }
  }
  EXPECT_EQ(visited, blocks.size());
}

// Every data block once, chains that cover them, and as many target clusters as the layout's
// usage counters predict for that cluster size.
TEST_F(FatBlockSourceVolumeTest, EveryBlockIsHandedOutOnceAtEveryClusterRatio) {
  for (const uint32_t targetSpc : {1u, 4u, 16u}) {
    SCOPED_TRACE(targetSpc);
    Load();
    FATProcessor& source = *source_;
    auto target = MakeTarget(resizer::kFsFat32, targetSpc);
    source.AttachTarget(*target);
    const std::vector<uint32_t> listed = DrainPass(source);
    uint32_t dataBlocks = 0;
    for (uint32_t rank = 0; rank < source.UsedClusterCount(); ++rank) {
      if (source.IsChainRank(rank) && !source.IsDirectoryRank(rank)) {
        dataBlocks += source.DataBlocksOfCluster(rank);
      }
    }
    uint32_t fileBlocks = 0;
    for (uint32_t entry : listed) {
      fileBlocks += entry != Z && entry != kFixedRoot &&
                    !source.IsDirectoryRank(entry / source.blocksPerCluster);
    }
    EXPECT_EQ(fileBlocks, dataBlocks);
    ExpectChainsCoverTheBlocks(source, listed);
    const uint32_t targetClusters = static_cast<uint32_t>(listed.size()) / source.clustersPerBlock;
    EXPECT_EQ(targetClusters, source.usedClustersBySize[std::countr_zero(targetSpc)]);
    EXPECT_EQ(source.GetRangeFlags(source.startSector, source.fsSectors) & resizer::kRangePending,
              0u);
  }
}

// A directory read for the target: its whole chain, converted, with the file's first cluster
// taken from the block map.
TEST_F(FatBlockSourceVolumeTest, ReadBlocksConvertsDirectoriesAndTheFixedRoot) {
  FATProcessor* source = source_.get();
  auto target = MakeTarget(resizer::kFsFat32, 4);
  source->AttachTarget(*target);
  const std::vector<uint32_t> listed = DrainPass(*source);
  // Target cluster index i + 10 for the i-th listed block.
  resizer::NumberArray blockMap;
  blockMap.Resize(source->sourceBlockCount, static_cast<uint32_t>(listed.size()) + 20);
  for (uint32_t i = 0; i < listed.size(); ++i) {
    if (listed[i] != Z && listed[i] != kFixedRoot) {
      blockMap.Set(source->GetFirstBlockIndex(listed[i]), i + 10 + 3);
    }
  }
  resizer::AlignedSectors buffer(512, listed.size() * 2048);
  source->ReadBlocks(buffer.data(), listed.data(), static_cast<uint32_t>(listed.size()), 0,
                     blockMap, 0);

  // The root, converted from the fixed root, names "Outer" at its new cluster.
  const std::vector<uint32_t> outer = fat_test::ClusterChain(*image_, "/Outer");
  ASSERT_FALSE(outer.empty());
  const uint32_t outerBlock = Block(*source, outer[0] - 2);
  const auto place = std::find(listed.begin(), listed.end(), outerBlock) - listed.begin();
  const auto root = std::find(listed.begin(), listed.end(), kFixedRoot) - listed.begin();
  ASSERT_LT(root, static_cast<std::ptrdiff_t>(listed.size()));
  bool found = false;
  for (uint32_t e = 0; e < source->GetRootBlockCount() * 2048 / 32; ++e) {
    const uint8_t* entry = buffer.data() + root * 2048 + e * 32;
    if (std::memcmp(entry, "OUTER      ", 11) != 0) continue;
    found = true;
    EXPECT_EQ(Processor::LoadLe<uint16_t>(entry + 26), place + 10 + 2);
  }
  EXPECT_TRUE(found);
  // "Outer" itself: "." names its new cluster, ".." the root (0).
  const uint8_t* outerData = buffer.data() + place * 2048;
  EXPECT_EQ(std::memcmp(outerData, ".          ", 11), 0);
  EXPECT_EQ(Processor::LoadLe<uint16_t>(outerData + 26), place + 10 + 2);
  EXPECT_EQ(Processor::LoadLe<uint16_t>(outerData + 32 + 26), 0);
}

// In a copy onto the same disk the target may write over the old fixed root before the root's
// turn comes (the range flags see no source data outside the data area); the root converted
// then is still the one the load read.
TEST_F(FatBlockSourceVolumeTest, TheFixedRootIsConvertedAsLoaded) {
  vtest::TempDir scratch;
  fat_test::FatImage copy = *image_;
  copy.path = scratch / "copy.img";
  std::filesystem::copy_file(image_->path, copy.path);
  auto disk = fat_test::OpenDisk(copy);
  auto source = fat_test::OpenFat(*disk, copy);
  source->ReadControlStructures(0, nullptr);
  const uint32_t rootFirst = source->startSector + source->dataStart - source->rootSectors;
  disk->Poke(rootFirst, std::vector<uint8_t>(size_t{source->rootSectors} * 512, 0));

  auto target = MakeTarget(resizer::kFsFat16, 4);
  source->AttachTarget(*target);
  source->InvertFAT();
  resizer::NumberArray blockMap;
  blockMap.Resize(source->sourceBlockCount, source->sourceBlockCount + 3);
  for (uint32_t block = 0; block < source->sourceBlockCount; ++block)
    blockMap.Set(block, block + 3);
  const uint32_t rootBlocks = source->GetRootBlockCount();
  std::vector<uint32_t> list(rootBlocks, Z);
  list[0] = kFixedRoot;
  resizer::AlignedSectors buffer(512, size_t{rootBlocks} * 2048);
  source->ReadBlocks(buffer.data(), list.data(), rootBlocks, 0, blockMap, 0);
  bool outer = false;
  for (uint32_t e = 0; e < rootBlocks * 2048 / 32; ++e) {
    outer |= std::memcmp(buffer.data() + e * 32, "OUTER      ", 11) == 0;
  }
  EXPECT_TRUE(outer);
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
