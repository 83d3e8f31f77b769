// FAT files and iterators through the framework's adapters, on mkfs.fat volumes checked with
// fsck.fat after each unmount.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "core/byte_order.h"
#include "files/control_request.h"
#include "files/file_error.h"
#include "files/fs_file_reference.h"
#include "fsdrivers/fat/fat_driver.h"
#include "fsdrivers/tests/fat_image.h"

namespace VELMORA_TEST_FILE {

namespace {

using vtest::FatImage;
using vtest::RandomBytes;
using vtest::ReadAll;
using vtest::WriteAll;

struct Layout {
  const char* name;
  std::vector<std::string> args;
  uint32_t kib;
  uint32_t sector_size;
};

const Layout kLayouts[] = {
    {"FAT12 512 x1", {"-F", "12", "-s", "1"}, 2000, 512},
    {"FAT16 2048 x4", {"-F", "16", "-s", "4"}, 40000, 2048},
    {"FAT32 4096 x1 one FAT", {"-F", "32", "-s", "1", "-f", "1"}, 300000, 4096},
    {"FAT32 512 x8", {"-F", "32", "-s", "8"}, 300000, 512},
};

class FatFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!vtest::HaveFatTools()) GTEST_SKIP() << "dosfstools or mtools missing";
  }
};

FATDriver& DriverOf(FileSystemDriver::RootDirReference& root) {
  return static_cast<FATDriver&>(*root.driver());
}

TEST_F(FatFiles, ReadBackWhatWasWrittenAroundClusterEdges) {
  for (const Layout& layout : kLayouts) {
    SCOPED_TRACE(layout.name);
    FatImage image(layout.args, layout.kib, layout.sector_size);
    uint32_t cluster = 0;
    std::vector<std::string> contents;
    {
      auto root = image.MountRoot();
      ASSERT_NE(root, nullptr);
      cluster = DriverOf(*root).ClusterBytes();
      const size_t sizes[] = {0, 1, cluster - 1, cluster, cluster + 1, 3 * cluster + 7};
      for (size_t i = 0; i < std::size(sizes); ++i) {
        contents.push_back(RandomBytes(sizes[i], uint32_t(i)));
        const std::u16string name = u"F" + std::u16string(1, char16_t(u'0' + i));
        ASSERT_EQ(WriteAll(*root, name.c_str(), contents.back()), 0);
      }
      // Appending in pieces that straddle cluster edges.
      auto file = root->open_read_write(u"F5");
      ASSERT_TRUE(file);
      const std::string more = RandomBytes(2 * cluster + 3, 99);
      file->seek_from_end(0);
      uint32_t done = 0;
      file->write(more.data(), cluster / 2, done);
      file->write(more.data() + cluster / 2, uint32_t(more.size()) - cluster / 2, done);
      contents[5] += more;
    }
    image.Close();
    image.Fsck();
    auto root = image.MountRoot();
    for (size_t i = 0; i < contents.size(); ++i) {
      const std::u16string name = u"F" + std::u16string(1, char16_t(u'0' + i));
      EXPECT_TRUE(ReadAll(*root, name.c_str()) == contents[i]) << i;
    }
    auto entry = root->iterate_at(u"F4");
    EXPECT_EQ(entry->get_allocated_size(), 2u * cluster);
    EXPECT_EQ(root->iterate_at(u"F0")->get_allocated_size(), 0u);
  }
}

// Long reads take uncached clusters straight from the volume and the cached ones (a dirty one
// among them) from the cache.
TEST_F(FatFiles, LongReadsMixCachedAndUncachedClusters) {
  FatImage image({"-F", "32", "-s", "1"}, 40000);
  std::string data = RandomBytes(300 * 512 + 100, 11);
  {
    auto root = image.MountRoot();
    ASSERT_EQ(WriteAll(*root, u"LONG", data), 0);
  }
  auto root = image.MountRoot();
  auto file = root->open_read_write(u"LONG");
  ASSERT_TRUE(file);
  char piece[512];
  uint32_t done = 0;
  file->seek(7 * 512);
  file->read(piece, 512, done);
  file->seek(9 * 512 + 100);
  file->write("changed in the cache", 20, done);
  data.replace(9 * 512 + 100, 20, "changed in the cache");
  std::string whole(data.size(), '\0');
  file->seek(0);
  file->read(whole.data(), uint32_t(whole.size()), done);
  EXPECT_EQ(done, data.size());
  EXPECT_TRUE(whole == data);
}

TEST_F(FatFiles, RefuseHolesAndGrowthButShrinkAndFreeTheRest) {
  FatImage image({"-F", "16", "-s", "4"}, 40000, 1024);
  auto root = image.MountRoot();
  ASSERT_NE(root, nullptr);
  FATDriver& driver = DriverOf(*root);
  const uint32_t cluster = driver.ClusterBytes();
  const uint32_t free_before = driver.GetFreeClusterCount();
  const std::string data = RandomBytes(5 * cluster, 7);
  ASSERT_EQ(WriteAll(*root, u"FILE", data), 0);
  EXPECT_EQ(driver.GetFreeClusterCount(), free_before - 5);
  {
    auto file = root->open_read_write(u"FILE");
    uint32_t done = 0;
    file->seek(data.size() + 1);
    file->write("x", 1, done);
    EXPECT_EQ(file->last_error, fe_not_supported);
    EXPECT_EQ(done, 0u);
    file->last_error = fe_none;
    file->set_size(data.size() + 1);
    EXPECT_EQ(file->last_error, fe_not_supported);
    file->last_error = fe_none;
    file->set_size(uint64_t{1} << 32);
    EXPECT_EQ(file->last_error, fe_write);
    file->last_error = fe_none;
    // Exactly on a cluster edge: two clusters stay, the last of them ends the chain.
    file->set_size(2 * cluster);
    file->flush();
    EXPECT_EQ(file->last_error, fe_none);
  }
  EXPECT_TRUE(ReadAll(*root, u"FILE") == data.substr(0, 2 * cluster));
  EXPECT_EQ(driver.GetFreeClusterCount(), free_before - 2);
  {
    auto file = root->open_read_write(u"FILE");
    file->set_size(0);
  }
  EXPECT_EQ(driver.GetFreeClusterCount(), free_before);
  EXPECT_EQ(ReadAll(*root, u"FILE"), "");
  // Growing by writes and shrinking before the first commit frees what the entry never held.
  {
    auto file = root->create_file(u"TEMP", false, nullptr);
    uint32_t done = 0;
    file->write(data.data(), 4 * cluster, done);
    auto* adapter = dynamic_cast<rio_file*>(file.get());
    adapter->set_size(cluster);
  }
  EXPECT_EQ(driver.GetFreeClusterCount(), free_before - 1);
  root.reset();
  image.Close();
  image.Fsck();
}

TEST_F(FatFiles, APartlyWrittenFreshClusterIsZeroedAndItsSectorsFound) {
  FatImage image({"-F", "32", "-s", "8"}, 300000);
  // Leftovers in the data area that a fresh cluster must not show.
  image.Close();
  image.WriteBytes(uint64_t{1} << 20, std::vector<uint8_t>(8 << 20, 0xEE));
  auto root = image.MountRoot();
  ASSERT_EQ(WriteAll(*root, u"SMALL", "0123456789"), 0);
  auto file = root->open_read_write(u"SMALL");
  gsec_request where;
  file->control(&where);
  ASSERT_EQ(file->last_error, fe_none);
  file->seek(1);
  gsec_request unaligned;
  file->control(&unaligned);
  EXPECT_EQ(file->last_error, fe_end_of_data);
  file.reset();
  root.reset();
  image.Close();
  auto cluster = image.ReadBytes(uint64_t{where.sector} * 512, 4096);
  EXPECT_EQ(std::string(cluster.begin(), cluster.begin() + 10), "0123456789");
  EXPECT_EQ(std::vector<uint8_t>(cluster.begin() + 10, cluster.end()),
            std::vector<uint8_t>(4086, 0));
}

TEST_F(FatFiles, AFullVolumeGivesAPartialCountAndStaysConsistent) {
  FatImage image({"-F", "12", "-s", "1"}, 300);
  {
    auto root = image.MountRoot();
    ASSERT_NE(root, nullptr);
    const uint64_t room = uint64_t{DriverOf(*root).GetFreeClusterCount()} * 512;
    const std::string data = RandomBytes(room + 5000, 3);
    auto file = root->create_file(u"BIG", false, nullptr);
    uint32_t done = 0;
    file->write(data.data(), uint32_t(data.size()), done);
    EXPECT_EQ(file->last_error, fe_disk_full);
    EXPECT_EQ(done, room);
    file.reset();
    EXPECT_TRUE(ReadAll(*root, u"BIG") == data.substr(0, room));
  }
  image.Close();
  image.Fsck();
}

// A chain that runs back into itself under an entry whose size claims more than the volume holds:
// the walk stops at the cluster count instead of following the loop for the whole size.
TEST_F(FatFiles, ALoopingChainRaises13) {
  FatImage image({"-F", "12", "-s", "1"}, 1440);
  {
    auto root = image.MountRoot();
    ASSERT_EQ(WriteAll(*root, u"LOOP", RandomBytes(3 * 512, 5)), 0);
  }
  image.Close();
  // The fixed root follows one reserved sector and two FATs of 9 sectors; LOOP is its first entry.
  std::vector<uint8_t> size(4);
  Processor::StoreLe<uint32_t>(size.data(), 4u << 20);
  image.WriteBytes(19 * 512 + 28, size);
  auto root = image.MountRoot();
  FATDriver& driver = DriverOf(*root);
  driver.SetEntry(4, 2);
  auto reader = root->open_file(u"LOOP", true);
  std::string buffer(4u << 20, '\0');
  uint32_t done = 0;
  reader->read(buffer.data(), uint32_t(buffer.size()), done);
  EXPECT_EQ(reader->last_error, fe_corrupted);
  EXPECT_LE(done, uint64_t{driver.cluster_count + 1} * 512);
}

TEST_F(FatFiles, MakeContiguousGathersAFragmentedStart) {
  FatImage image({"-F", "16", "-s", "1"}, 8000);
  const std::string a = RandomBytes(10 * 512, 1);
  const std::string b = RandomBytes(10 * 512, 2);
  {
    auto root = image.MountRoot();
    auto fa = root->create_file(u"A", false, nullptr);
    auto fb = root->create_file(u"B", false, nullptr);
    uint32_t done = 0;
    // Interleaved cluster by cluster: both files fragmented.
    for (uint32_t i = 0; i < 10; ++i) {
      fa->write(a.data() + i * 512, 512, done);
      fb->write(b.data() + i * 512, 512, done);
    }
  }
  image.Close();
  image.Fsck();
  auto sectors = [](rio_file& file, uint32_t count) {
    std::vector<uint32_t> found;
    for (uint32_t i = 0; i < count; ++i) {
      file.seek(uint64_t{i} * 512);
      gsec_request where;
      file.control(&where);
      found.push_back(where.sector);
    }
    return found;
  };
  {
    auto root = image.MountRoot();
    auto file = root->open_read_write(u"A");
    dfrg_request whole(6 * 512, 0);
    file->control(&whole);
    ASSERT_EQ(file->last_error, fe_none);
    auto placed = sectors(*file, 10);
    for (uint32_t i = 1; i < 6; ++i) EXPECT_EQ(placed[i], placed[0] + i);
    EXPECT_NE(placed[6], placed[5] + 1);
    // Already contiguous: nothing moves.
    file->control(&whole);
    EXPECT_EQ(sectors(*file, 10), placed);
    file.reset();
    EXPECT_TRUE(ReadAll(*root, u"A") == a);
  }
  image.Close();
  image.Fsck();
  auto root = image.MountRoot();
  EXPECT_TRUE(ReadAll(*root, u"A") == a);
  EXPECT_TRUE(ReadAll(*root, u"B") == b);
}

TEST_F(FatFiles, TimesRoundTripInUtcAndIteratorsEndForGood) {
  setenv("TZ", "UTC", 1);
  tzset();
  FatImage image({"-F", "32", "-s", "1"}, 40000);
  auto root = image.MountRoot();
  ASSERT_EQ(WriteAll(*root, u"TIMED", "t"), 0);
  {
    auto file = root->open_read_write(u"TIMED");
    // 2001-09-09 01:46:40.000 UTC, 2020-02-29 12:34:56.780, 2010-01-01.
    sftm_request times(1000000000000, 1582979696780, 1262304000000);
    file->control(&times);
    ASSERT_EQ(file->last_error, fe_none);
  }
  auto entry = root->iterate_at(u"TIMED");
  EXPECT_EQ(entry->get_write_time(), 1000000000000u);
  EXPECT_EQ(entry->get_create_time(), 1582979696780u);
  EXPECT_EQ(entry->get_access_time(), 1262304000000u);
  EXPECT_EQ(entry->get_type(), 0);
  EXPECT_EQ(std::u16string(entry->get_short_name()), u"TIMED");
  entry->next();
  EXPECT_EQ(entry->last_error, fe_end_of_data);
  entry->last_error = fe_none;
  EXPECT_EQ(entry->get_attributes(), -1);
  EXPECT_TRUE(entry->is_hidden());
  EXPECT_EQ(entry->get_identifier(), nullptr);
  entry.reset();
  root.reset();
  image.Close();
  image.Fsck();
}

TEST_F(FatFiles, AFailedWriteBackIsReportedByTheNextCommit) {
  FatImage image({"-F", "16", "-s", "4"}, 40000);
  auto root = image.MountRoot();
  // One cluster: it stays in the cache until the write-back (longer writes go straight out).
  ASSERT_EQ(WriteAll(*root, u"DATA", RandomBytes(2048, 4)), 0);
  FATDriver& driver = DriverOf(*root);
  image.disk->FailWrites(driver.first_data_sector + 1);
  auto file = root->open_read_write(u"DATA");
  ASSERT_TRUE(file);
  dmnt_request flush;
  root->control(&flush);
  EXPECT_NE(root->last_error, fe_none);
  file->flush();
  EXPECT_EQ(file->last_error, fe_write_protected);
}

// Long writes at a chain's end go straight to the volume, a run of following clusters at a time:
// across fragmented free space and clusters whose freed file still has cached blocks they read
// back as written, and the volume stays sound. A transfer that fails is reported by the file's
// commit, which writes what the write-behind gathered, and by every commit after it.
TEST_F(FatFiles, LongWritesOfNewClustersGoStraightToTheVolume) {
  FatImage image({"-F", "16", "-s", "4"}, 40000);
  std::vector<std::string> kept(10);
  const std::string big = RandomBytes(40 * 2048 + 100, 21);
  const std::string small = RandomBytes(2048, 22);
  {
    auto root = image.MountRoot();
    ASSERT_NE(root, nullptr);
    for (size_t i = 0; i < kept.size(); ++i) {
      kept[i] = RandomBytes(3 * 2048 - 5, uint32_t(30 + i));
      const std::u16string name = u"A" + std::u16string(1, char16_t(u'0' + i));
      ASSERT_EQ(WriteAll(*root, name.c_str(), kept[i]), 0);
    }
    // A freed file whose one cluster stays cached (and dirty) in the cache.
    ASSERT_EQ(WriteAll(*root, u"SMALL", small), 0);
    EXPECT_TRUE(ReadAll(*root, u"SMALL") == small);
    root->delete_file(u"SMALL");
    for (size_t i = 0; i < kept.size(); i += 2) {
      const std::u16string name = u"A" + std::u16string(1, char16_t(u'0' + i));
      root->delete_file(name.c_str());
      ASSERT_EQ(root->last_error, fe_none);
    }
    auto file = root->create_file(u"BIG", false, nullptr);
    ASSERT_TRUE(file);
    uint32_t done = 0;
    file->write(big.data(), uint32_t(big.size()), done);
    ASSERT_EQ(file->last_error, fe_none);
    EXPECT_EQ(done, big.size());
    file.reset();
    EXPECT_TRUE(ReadAll(*root, u"BIG") == big);
  }
  image.Close();
  image.Fsck();
  {
    auto root = image.MountRoot();
    EXPECT_TRUE(ReadAll(*root, u"BIG") == big);
    for (size_t i = 1; i < kept.size(); i += 2) {
      const std::u16string name = u"A" + std::u16string(1, char16_t(u'0' + i));
      EXPECT_TRUE(ReadAll(*root, name.c_str()) == kept[i]) << i;
    }
  }
  image.Close();

  FatImage failing({"-F", "16", "-s", "4"}, 40000);
  auto root = failing.MountRoot();
  ASSERT_NE(root, nullptr);
  // A sector of the fourth data cluster, which the first file's long write takes.
  failing.disk->FailWrites(DriverOf(*root).first_data_sector + 3 * 4 + 1);
  auto file = root->create_file(u"LOST", false, nullptr);
  ASSERT_TRUE(file);
  uint32_t done = 0;
  file->write(big.data(), uint32_t(big.size()), done);
  EXPECT_EQ(file->last_error, fe_none);
  file->flush();
  EXPECT_EQ(file->last_error, fe_write);
  file->last_error = fe_none;
  file->flush();
  EXPECT_EQ(file->last_error, fe_write_protected);
}

// Writes through a small buffer gather in the write-behind; whatever reads, maps or frees those
// clusters sees the new bytes: a long read and a partial cluster's read through the cache before
// the file is committed, a cluster's sector number, another file reusing a truncated file's
// clusters; after a remount and for fsck.fat the volume holds what was written.
TEST_F(FatFiles, GatheredWritesAreReadBackBeforeTheyReachTheVolume) {
  FatImage image({"-F", "16", "-s", "4"}, 40000);
  const uint32_t cluster = 2048;
  std::string bytes = RandomBytes(30 * cluster, 41);
  const std::string patch = RandomBytes(100, 42);
  const std::string reuse = RandomBytes(20 * cluster, 43);
  {
    auto root = image.MountRoot();
    ASSERT_NE(root, nullptr);
    FATDriver& driver = DriverOf(*root);
    ASSERT_EQ(WriteAll(*root, u"DATA", ""), 0);
    auto file = root->open_read_write(u"DATA");
    ASSERT_TRUE(file);
    for (size_t at = 0; at < bytes.size(); at += 2 * cluster) {
      uint32_t done = 0;
      file->write(bytes.data() + at, 2 * cluster, done);
      ASSERT_EQ(file->last_error, fe_none);
    }
    // Nothing of it is on the volume yet: the sectors still hold what mkfs left.
    const std::vector<uint8_t> on_volume =
        image.ReadBytes(uint64_t(driver.first_data_sector) * 512, cluster);
    EXPECT_NE(std::string(on_volume.begin(), on_volume.end()), bytes.substr(0, cluster));
    // The sector map is read from the volume by its caller.
    EXPECT_EQ(file->get_size(), bytes.size());
    uint32_t done = 0;
    // A partial cluster goes through the cache, which reads the cluster first.
    file->seek(5 * cluster + 7);
    file->write(patch.data(), uint32_t(patch.size()), done);
    bytes.replace(5 * cluster + 7, patch.size(), patch);
    file->seek(0);
    std::string read(bytes.size(), '\0');
    done = 0;
    file->read(read.data(), uint32_t(read.size()), done);
    EXPECT_EQ(done, bytes.size());
    EXPECT_TRUE(read == bytes);
    file->flush();
    ASSERT_EQ(file->last_error, fe_none);
    // Truncated and written again: the freed clusters go to another file.
    file->set_size(10 * cluster);
    file->flush();
    bytes.resize(10 * cluster);
    file.reset();
    ASSERT_EQ(WriteAll(*root, u"REUSE", reuse), 0);
    EXPECT_TRUE(ReadAll(*root, u"DATA") == bytes);
    EXPECT_TRUE(ReadAll(*root, u"REUSE") == reuse);
  }
  image.Close();
  image.Fsck();
  auto root = image.MountRoot();
  EXPECT_TRUE(ReadAll(*root, u"DATA") == bytes);
  EXPECT_TRUE(ReadAll(*root, u"REUSE") == reuse);
}

// Writes that the direct path takes (runs of whole clusters with no cached block, new or
// overwritten) and those it leaves to the cache (partial clusters, cached ones) give the same
// bytes: checked in the session, after a remount, by mtype and by fsck.fat.
struct WriteCase {
  const char* name;
  uint32_t existing;  // bytes of the file before the writes, in clusters x 16 + extra bytes
  bool fragmented;    // free space in holes of two clusters when the file is made
  // {offset, length} of each write, in 1/16 clusters; a dirty cached cluster first when poke
  std::vector<std::pair<uint32_t, uint32_t>> writes;
  bool poke = false;
};

const WriteCase kWriteCases[] = {
    {"new, one byte short of a cluster", 0, false, {{0, 15}}},
    {"new, two whole clusters", 0, false, {{0, 32}}},
    {"new, two clusters and a byte's worth", 0, false, {{0, 33}}},
    {"new, fragmented free space", 0, true, {{0, 16 * 11 + 3}}},
    {"overwrite whole clusters in the middle", 16 * 8 + 5, false, {{16, 16 * 5}}},
    {"overwrite from and to partial clusters", 16 * 8 + 5, false, {{8, 16 * 5}}},
    {"overwrite past the end: growth", 16 * 3 + 1, false, {{16, 16 * 6 + 9}}},
    {"overwrite across a dirty cached cluster", 16 * 8, false, {{0, 16 * 8}}, true},
    {"overwrite a fragmented chain whole", 16 * 9 + 2, true, {{0, 16 * 9 + 2}}},
    {"growth in unaligned pieces", 0, true, {{0, 49}, {49, 49}, {98, 49}, {147, 3}}},
    {"shorter rewrite keeps the tail", 16 * 6, false, {{0, 16 * 3}}},
};

// Two-cluster files, every other one deleted: a new chain after the remount (whose free-cluster
// cursor starts over) takes the holes of two clusters one after the other.
std::u16string FillerName(int f) {
  return u"P" + std::u16string(1, char16_t(u'A' + f / 10)) +
         std::u16string(1, char16_t(u'0' + f % 10));
}

void FragmentFreeSpace(FatImage& image, uint32_t cluster) {
  auto root = image.MountRoot();
  ASSERT_NE(root, nullptr);
  for (int f = 0; f < 40; ++f) {
    ASSERT_EQ(WriteAll(*root, FillerName(f).c_str(), RandomBytes(2 * cluster, 500 + f)), 0);
  }
  for (int f = 0; f < 40; f += 2) {
    root->delete_file(FillerName(f).c_str());
    ASSERT_EQ(root->last_error, fe_none);
  }
  root.reset();
  image.Close();
}

TEST_F(FatFiles, DirectAndCachedWritesGiveTheSameBytes) {
  constexpr uint32_t kCluster = 2048;
  auto bytes = [](uint32_t sixteenths) { return size_t(sixteenths) * kCluster / 16; };
  uint32_t seed = 100;
  for (const WriteCase& item : kWriteCases) {
    SCOPED_TRACE(item.name);
    FatImage image({"-F", "16", "-s", "4"}, 40000);
    if (item.fragmented) FragmentFreeSpace(image, kCluster);
    std::string model = RandomBytes(bytes(item.existing), seed++);
    {
      auto root = image.MountRoot();
      ASSERT_NE(root, nullptr);
      ASSERT_EQ(DriverOf(*root).ClusterBytes(), kCluster);
      ASSERT_EQ(WriteAll(*root, u"W", model), 0);
    }
    image.Close();
    auto root = image.MountRoot();
    auto file = root->open_read_write(u"W");
    ASSERT_TRUE(file);
    uint32_t done = 0;
    if (item.poke) {
      file->seek(3 * kCluster + 5);
      file->write("cached", 6, done);
      model.replace(3 * kCluster + 5, 6, "cached");
    }
    for (const auto& [offset, length] : item.writes) {
      const std::string data = RandomBytes(bytes(length), seed++);
      file->seek(bytes(offset));
      done = 0;
      file->write(data.data(), uint32_t(data.size()), done);
      ASSERT_EQ(done, data.size());
      if (model.size() < bytes(offset) + data.size()) model.resize(bytes(offset) + data.size());
      model.replace(bytes(offset), data.size(), data);
    }
    file.reset();
    EXPECT_TRUE(ReadAll(*root, u"W") == model);
    root.reset();
    image.Close();
    image.Fsck();
    EXPECT_TRUE(ReadAll(*image.MountRoot(), u"W") == model);
    image.Close();
    const vtest::CheckerResult typed = image.Mtools({"mtype", "::/W"});
    EXPECT_EQ(typed.exit_code, 0);
    EXPECT_TRUE(typed.out == model);
  }
}

// The first change of a session writes one sector back as it is: a cluster about to be overwritten
// whole is not read, so its block holds no sector of the volume yet and cannot be that sector.
TEST_F(FatFiles, TheFirstWriteOfASessionLeavesTheOldDataUntilTheFlush) {
  FatImage image({"-F", "16", "-s", "4"}, 40000);
  const std::string old_data = RandomBytes(4 * 512, 7);
  ASSERT_EQ(WriteAll(*image.MountRoot(), u"DATA", old_data), 0);
  image.Close();
  auto root = image.MountRoot();
  auto file = root->open_read_write(u"DATA");
  ASSERT_TRUE(file);
  gsec_request where;
  file->control(&where);
  ASSERT_EQ(file->last_error, fe_none);
  const std::string new_data = RandomBytes(old_data.size(), 8);
  uint32_t done = 0;
  file->write(new_data.data(), uint32_t(new_data.size()), done);
  ASSERT_EQ(done, new_data.size());
  const std::vector<uint8_t> on_disk = image.ReadBytes(uint64_t{where.sector} * 512, 512);
  EXPECT_TRUE(std::string(on_disk.begin(), on_disk.end()) == old_data.substr(0, on_disk.size()));
  file.reset();
  root.reset();
  image.Close();
  image.Fsck();
  EXPECT_TRUE(ReadAll(*image.MountRoot(), u"DATA") == new_data);
}

TEST_F(FatFiles, AReadOnlyImageRefusesTheFirstChangeWhole) {
  FatImage image({"-F", "12", "-s", "1"}, 1440);
  const auto before = image.ReadBytes(0, 1440 * 1024);
  image.Open(true);
  {
    auto root = image.MountRoot();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(WriteAll(*root, u"NEW", "x"), fe_write_protected);
    root->make_dir(u"DIR", nullptr);
    EXPECT_NE(root->last_error, fe_none);
  }
  image.Close();
  EXPECT_EQ(image.ReadBytes(0, 1440 * 1024), before);
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
