// Directory indexes on mkntfs volumes: the empty root of a new index, the collation through the
// upcase table, the root's move into block 0, the split at the median, entries replaced in place,
// the collapse of emptied blocks, damaged blocks, and thousands of random changes against a model
// set, each followed by the structural check, with ntfs-3g's tools reading the result.
#include "fsdrivers/ntfs/ntfs_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <set>
#include <sstream>

#include "files/file_error.h"
#include "fsdrivers/ntfs/ntfs_base_file_record.h"
#include "fsdrivers/ntfs/ntfs_index_allocator.h"
#include "fsdrivers/ntfs/ntfs_index_node.h"
#include "fsdrivers/ntfs/ntfs_mft.h"
#include "fsdrivers/tests/ntfs_index_check.h"
#include "fsdrivers/tests/ntfs_volume.h"
#include "fsproc/tests/ntfs_fixture.h"
#include "testing/checker.h"
#include "testing/temp_dir.h"

namespace VELMORA_TEST_FILE {

namespace {

namespace fields = resizer::ntfs_fields;
using vtest::ErrorOf;
using vtest::IndexFaults;
using vtest::IndexNames;
using vtest::NtfsVolume;

// A $FILE_NAME key of a POSIX name in the parent directory.
std::vector<uint8_t> NameKey(uint64_t parent, std::u16string_view name) {
  std::vector<uint8_t> key = ntfs::MakeSearchKey(name);
  fields::Put64(key.data(), fields::kNameParent, parent);
  fields::Put32(key.data(), fields::kNameFileAttributes, 0x20);
  return key;
}

// A directory's index opened through the driver, with the file its test entries name.
struct OpenIndex {
  OpenIndex(const std::string& image, uint64_t directory_record, uint64_t file_record)
      : volume(image), directory(*volume.driver), file(*volume.driver) {
    directory.Assign(volume.driver->file_records->Open(directory_record));
    file.Assign(volume.driver->file_records->Open(file_record));
    index = ntfs::Index::Open(*volume.driver, directory.get(), u"$I30", volume.driver->upcase);
  }
  ~OpenIndex() { index.reset(); }

  const std::vector<char16_t>& Upcase() const { return volume.driver->upcase; }
  std::vector<uint8_t> Entry(std::u16string_view name) const {
    const std::vector<uint8_t> key = NameKey(directory->GetReference(), name);
    return ntfs::MakeEntry(file->GetReference(), key.data(), static_cast<uint32_t>(key.size()));
  }
  void Insert(std::u16string_view name) { index->Insert(Entry(name).data()); }
  std::unique_ptr<ntfs::IndexCursor> Find(std::u16string_view name) {
    return index->Find(ntfs::MakeSearchKey(name).data());
  }
  void Remove(std::u16string_view name) {
    auto cursor = Find(name);
    ASSERT_NE(cursor, nullptr) << vtest::Utf8(name);
    index->Remove(std::move(cursor));
  }
  // Gives the name's entry another file reference, in place.
  void Rereference(std::u16string_view name, uint64_t reference) {
    auto cursor = Find(name);
    ASSERT_NE(cursor, nullptr);
    std::vector<uint8_t> entry(cursor->Entry(),
                               cursor->Entry() + ntfs::EntryLength(cursor->Entry()));
    fields::Put64(entry.data(), fields::kEntryReference, reference);
    index->Replace(cursor->Position(), entry.data());
  }
  uint64_t ReferenceOnDisk(std::u16string_view name) {
    auto fresh = ntfs::Index::Open(*volume.driver, directory.get(), u"$I30", Upcase());
    auto cursor = fresh->Find(ntfs::MakeSearchKey(name).data());
    return cursor ? ntfs::EntryReference(cursor->Entry()) : 0;
  }
  // A second index over what is on the disk.
  std::vector<std::u16string> NamesOnDisk() {
    auto fresh = ntfs::Index::Open(*volume.driver, directory.get(), u"$I30", Upcase());
    return IndexNames(*fresh);
  }

  NtfsVolume volume;
  ntfs::RecordHolder directory;
  ntfs::RecordHolder file;
  std::unique_ptr<ntfs::Index> index;
};

// Names ordered as the index orders them.
struct Collation {
  const std::vector<char16_t>* upcase;
  bool operator()(const std::u16string& a, const std::u16string& b) const {
    return ntfs::CompareNames(*upcase, a, b, false) < 0;
  }
};
using Model = std::set<std::u16string, Collation>;

std::vector<std::u16string> Listed(const Model& model) { return {model.begin(), model.end()}; }

// The names ntfsls shows in a directory, without its dot entries, sorted: it lists the root's
// entries, then the blocks' in block order.
std::vector<std::string> NtfsLs(const std::string& image, const std::string& path) {
  const vtest::CheckerResult listed = vtest::RunChecker({"ntfsls", "-p", path, image});
  EXPECT_EQ(listed.exit_code, 0) << listed.err;
  std::vector<std::string> names;
  std::istringstream lines(listed.out);
  for (std::string line; std::getline(lines, line);) {
    if (line != "." && line != "..") names.push_back(line);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The names only one of two sorted lists holds, marked with the list's sign.
std::vector<std::string> Unmatched(const std::vector<std::string>& listed,
                                   const std::vector<std::string>& expected) {
  std::vector<std::string> extra, missing, out;
  std::set_difference(listed.begin(), listed.end(), expected.begin(), expected.end(),
                      std::back_inserter(extra));
  std::set_difference(expected.begin(), expected.end(), listed.begin(), listed.end(),
                      std::back_inserter(missing));
  for (const std::string& name : extra) out.push_back("+" + name);
  for (const std::string& name : missing) out.push_back("-" + name);
  return out;
}

std::u16string Numbered(const char* prefix, int number, size_t width) {
  std::string text = prefix + std::to_string(number);
  text.insert(std::strlen(prefix), width - text.size(), '0');
  return {text.begin(), text.end()};
}

class NtfsIndex : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!ntfs_test::HaveNtfsTools() || !ntfs_test::CanMountNtfs()) GTEST_SKIP() << "no ntfs-3g";
  }

  // A volume of 16 MiB with a directory (by default /d) and a file /f made through ntfs-3g.
  std::string Make(uint32_t cluster, const std::string& directory = "d") {
    const std::string image =
        ntfs_test::MakeNtfsImage(dir, "ntfs.img", 16 << 20, cluster, "-s 512");
    EXPECT_TRUE(ntfs_test::RunInMount(image, "mkdir " + directory + " && touch f"));
    directory_record = ntfs_test::RecordOf(image, "/" + directory);
    file_record = ntfs_test::RecordOf(image, "/f");
    return image;
  }

  vtest::TempDir dir;
  uint64_t directory_record = 0;
  uint64_t file_record = 0;
};

TEST_F(NtfsIndex, NewIndexIsTheEmptyRootAndCollatesThroughUpcase) {
  const std::string image = Make(4096);
  NtfsVolume volume(image);
  ASSERT_NE(volume.driver, nullptr);
  ntfs::RecordHolder record(*volume.driver, volume.driver->file_records->Open(file_record));
  auto index =
      ntfs::Index::Create(*volume.driver, record.get(), u"$I30", 0x30, volume.driver->upcase);
  const std::vector<uint8_t> expected = {
      0x30, 0, 0, 0, 1,  0, 0, 0, 0,  0x10, 0, 0, 1, 0, 0, 0,   // type, collation, 4096, 1
      16,   0, 0, 0, 32, 0, 0, 0, 32, 0,    0, 0, 0, 0, 0, 0,   // node header
      0,    0, 0, 0, 0,  0, 0, 0, 16, 0,    0, 0, 2, 0, 0, 0};  // end entry
  EXPECT_EQ(index->RootCopy(), expected);
  EXPECT_EQ(ErrorOf([&] { index->Begin(); }), fe_end_of_data);

  const std::vector<uint8_t> key = NameKey(record->GetReference(), u"Readme.txt");
  index->Insert(ntfs::MakeEntry(42, key.data(), static_cast<uint32_t>(key.size())).data());
  const auto found = index->Find(ntfs::MakeSearchKey(u"README.TXT").data());
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(ntfs::EntryReference(found->Entry()), 42u);
  EXPECT_EQ(ntfs::KeyName(ntfs::EntryKey(found->Entry())), u"Readme.txt");
  const std::vector<uint8_t> twin = NameKey(record->GetReference(), u"readme.txt");
  EXPECT_EQ(
      ErrorOf([&] {
        index->Insert(ntfs::MakeEntry(43, twin.data(), static_cast<uint32_t>(twin.size())).data());
      }),
      fe_exists);
  EXPECT_EQ(IndexNames(*index), std::vector<std::u16string>{u"Readme.txt"});
}

TEST_F(NtfsIndex, CollationComparesUnitsThenLengths) {
  const std::vector<char16_t> upcase = {0, 1, 2, u'A', u'B', u'B'};  // units 3..5 fold: a=A, b=B
  struct Case {
    std::u16string a, b;
    bool exact;
    int expected;
  } cases[] = {
      {u"\3", u"\3", false, 0},    {u"\4", u"\5", false, 0},       {u"\4", u"\5", true, -1},
      {u"\3", u"\3\3", false, -1}, {u"\5", u"\3", false, 1},       {u"\x100", u"\5", false, 1},
      {u"", u"", false, 0},        {u"\xFFFF", u"\x41", false, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ntfs::CompareNames(upcase, c.a, c.b, c.exact), c.expected)
        << vtest::Utf8(c.a) << " " << vtest::Utf8(c.b);
  }
}

TEST(NtfsIndexGeometry, VcnsCountClustersOrHalfKilobytesForBlocksBelowACluster) {
  struct Case {
    uint32_t block_size;
    uint8_t byte;
    uint32_t cluster_size;
    uint32_t vcn_bytes;  // 0: refused with 13
    uint32_t vcns_per_block;
  } cases[] = {
      {4096, 1, 4096, 4096, 1},      {4096, 8, 512, 512, 8},   {4096, 0xF4, 8192, 512, 8},
      {4096, 0xF4, 65536, 512, 8},   {8192, 2, 4096, 4096, 2}, {4096, 8, 8192, 512, 8},
      {4096, 0, 4096, 0, 0},         {4096, 2, 4096, 0, 0},    {4096, 1, 8192, 0, 0},
      {4096, 0xF3, 8192, 0, 0},      {4095, 1, 4095, 0, 0},    {256, 0xF8, 4096, 0, 0},
      {1u << 20, 1, 1u << 20, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.block_size) + " " + std::to_string(c.byte) + " " +
                 std::to_string(c.cluster_size));
    if (c.vcn_bytes == 0) {
      EXPECT_EQ(ErrorOf([&] { ntfs::GeometryFromRoot(c.block_size, c.byte, c.cluster_size); }),
                fe_corrupted);
      continue;
    }
    const ntfs::IndexGeometry geometry =
        ntfs::GeometryFromRoot(c.block_size, c.byte, c.cluster_size);
    EXPECT_EQ(geometry.vcn_bytes, c.vcn_bytes);
    EXPECT_EQ(geometry.vcns_per_block, c.vcns_per_block);
    EXPECT_EQ(geometry.OffsetOfVcn(geometry.VcnOfBlock(3)), 3u * c.block_size);
    // What the driver writes into a new root: the count of clusters, or minus log2.
    if (c.block_size >= c.cluster_size || c.byte >= 0x80) {
      EXPECT_EQ(ntfs::ClustersPerBlockByte(c.block_size, c.cluster_size), c.byte);
    }
  }
}

TEST_F(NtfsIndex, RootMovesIntoBlockZeroAndFullBlocksSplitAtTheMedian) {
  const std::string image = Make(4096);
  std::vector<std::u16string> names;
  {
    OpenIndex open(image, directory_record, file_record);
    ntfs::Index& index = *open.index;
    // Ascending names of one length fill the root, then block 0, in order.
    int number = 0;
    while (index.RootCopy().size() != ntfs::kBlockRootSize) {
      ASSERT_LT(number, 40);
      names.push_back(Numbered("entry", number++, 24));
      open.Insert(names.back());
    }
    const std::vector<uint8_t>& root = index.RootCopy();
    const uint8_t* node = root.data() + fields::kRootHeader;
    EXPECT_EQ(std::vector<uint32_t>({ntfs::NodeEntriesOffset(node), ntfs::NodeIndexLength(node),
                                     ntfs::NodeAllocatedSize(node), fields::U32(node, 12)}),
              std::vector<uint32_t>({16, 40, 40, 1}));
    const uint8_t* end = node + 16;
    EXPECT_EQ(ntfs::EntryLength(end), 24);
    EXPECT_EQ(ntfs::EntryFlags(end), 3u);
    EXPECT_EQ(ntfs::SubnodeVcn(end), 0u);
    EXPECT_TRUE(index.IsBlockInUse(0));
    // Block 0's entries start at the first 8-byte boundary after its 9-word update sequence
    // array: ((2 x 9 + 47) & ~7) - 24 from the node header.
    EXPECT_EQ(ntfs::NodeEntriesOffset(index.LoadBlock(0)), 40u);
    EXPECT_EQ(ntfs::NodeAllocatedSize(index.LoadBlock(0)), 4096u - 24u);
    EXPECT_EQ(IndexFaults(index, open.Upcase()), "");
    EXPECT_EQ(IndexNames(index), names);
    open.Rereference(names[3], 77);
    EXPECT_EQ(open.ReferenceOnDisk(names[3]), 77u);

    // The split of block 0: the median is the first entry that ends at or past half the block.
    uint8_t* block = index.LoadBlock(0);
    std::u16string median;
    while (median.empty()) {
      std::vector<std::pair<uint32_t, std::u16string>> ends;
      for (uint8_t* entry = ntfs::FirstEntry(block); !ntfs::IsEndEntry(entry);
           entry += ntfs::EntryLength(entry)) {
        ends.emplace_back(static_cast<uint32_t>(entry - block) + ntfs::EntryLength(entry),
                          ntfs::KeyName(ntfs::EntryKey(entry)));
      }
      names.push_back(Numbered("entry", number++, 24));
      open.Insert(names.back());
      if (index.IsBlockInUse(1)) {
        const uint32_t half = ntfs::NodeAllocatedSize(block) / 2;
        median = std::find_if(ends.begin(), ends.end(), [&](auto& e) {
                   return e.first >= half;
                 })->second;
      }
    }
    // The root's first entry; the root copy is replaced when the root changes size.
    const auto top = [&] {
      return index.RootCopy().data() + fields::kRootHeader + ntfs::kNodeHeaderSize;
    };
    EXPECT_EQ(ntfs::KeyName(ntfs::EntryKey(top())), median);
    EXPECT_EQ(ntfs::SubnodeVcn(top()), 0u);
    EXPECT_EQ(ntfs::SubnodeVcn(top() + ntfs::EntryLength(top())), index.Geometry().VcnOfBlock(1));
    EXPECT_EQ(ntfs::NodeEntriesOffset(index.LoadBlock(index.Geometry().VcnOfBlock(1))), 40u);
    EXPECT_EQ(IndexFaults(index, open.Upcase()), "");
    EXPECT_EQ(IndexNames(index), names);
    open.Rereference(median, 78);
    EXPECT_EQ(open.ReferenceOnDisk(median), 78u);

    // The median's in-order predecessor, the last name of the left block, takes its place.
    auto median_at = std::find(names.begin(), names.end(), median);
    const std::u16string predecessor = *(median_at - 1);
    open.Remove(u"ENTRY" + median.substr(5));
    names.erase(median_at);
    EXPECT_EQ(ntfs::KeyName(ntfs::EntryKey(top())), predecessor);
    EXPECT_EQ(ntfs::SubnodeVcn(top()), 0u);
    EXPECT_EQ(IndexFaults(index, open.Upcase()), "");
    EXPECT_EQ(IndexNames(index), names);

    // Emptying the right block frees its bit and puts the new median back as a plain entry.
    median_at = std::find(names.begin(), names.end(), predecessor);
    std::vector<std::u16string> right(median_at + 1, names.end());
    for (const std::u16string& name : right) {
      open.Remove(name);
      ASSERT_EQ(IndexFaults(index, open.Upcase()), "") << vtest::Utf8(name);
    }
    EXPECT_FALSE(index.IsBlockInUse(1));
    names.erase(median_at + 1, names.end());
    EXPECT_EQ(IndexNames(index), names);
    EXPECT_EQ(open.NamesOnDisk(), names);

    // The last name leaves the empty 48-byte root; the blocks' attributes stay.
    for (const std::u16string& name : names) {
      open.Remove(name);
      ASSERT_EQ(IndexFaults(index, open.Upcase()), "") << vtest::Utf8(name);
    }
    EXPECT_EQ(index.RootCopy().size(), ntfs::kEmptyRootSize);
    EXPECT_EQ(ErrorOf([&] { index.Begin(); }), fe_end_of_data);
    EXPECT_GT(index.BlockBitCount(), 0u);
    EXPECT_FALSE(index.IsBlockInUse(0));
  }
  EXPECT_EQ(vtest::Inconsistencies(image), "");
  EXPECT_EQ(NtfsLs(image, "/d"), std::vector<std::string>{});
}

TEST_F(NtfsIndex, DamagedBlockIsRefusedAsCorrupt) {
  const std::string image = Make(4096);
  {
    OpenIndex open(image, directory_record, file_record);
    for (int number = 0; open.index->RootCopy().size() != ntfs::kBlockRootSize; ++number) {
      ASSERT_LT(number, 40);
      open.Insert(Numbered("entry", number, 24));
    }
  }
  uint64_t block_offset = 0;
  {
    ntfs_test::Opened opened = ntfs_test::Open(image);
    opened.volume->ReadSuperblock();
    opened.volume->LoadMFT();
    const auto runs = ntfs_test::AttributeClusters(
        *opened.volume, static_cast<uint32_t>(directory_record), fields::kIndexAllocation, u"$I30");
    ASSERT_FALSE(runs.empty());
    block_offset = uint64_t{runs.front().first} * 4096;
  }
  // Offsets in block 0: the node header at 24, the first entry at 64.
  const struct {
    const char* what;
    uint32_t offset;
    std::vector<uint8_t> bytes;
  } damages[] = {
      {"torn first sector", 510, {0x55, 0x55}},
      {"first entry of length 0", 64 + 8, {0, 0}},
      {"index length past the block", 24 + 4, {0xF0, 0x1F, 0, 0}},
      {"subnode flag in a leaf", 64 + 12, {1}},
  };
  for (const auto& damage : damages) {
    SCOPED_TRACE(damage.what);
    const std::string copy = ntfs_test::CopyOf(dir, image, "damaged.img");
    ntfs_test::WriteBytes(copy, block_offset + damage.offset, damage.bytes);
    OpenIndex open(copy, directory_record, file_record);
    EXPECT_EQ(ErrorOf([&] { IndexNames(*open.index); }), fe_corrupted);
    EXPECT_EQ(ErrorOf([&] { open.Insert(u"new name"); }), fe_corrupted);
  }
}

// A full volume refuses an insertion whose splits need more blocks than it has, and the index
// keeps every name: the volume's clusters are handed back one at a time, so that splits that
// reach a full parent, and the root's move out of its record, find too few.
TEST_F(NtfsIndex, FullVolumeRefusesASplitWholeAndLosesNoName) {
  const std::string image = Make(4096);
  {
    OpenIndex open(image, directory_record, file_record);
    ntfs::Index& index = *open.index;
    auto& clusters = *open.volume.driver->cluster_allocator;
    uint64_t got = 0;
    ntfs::BitRuns held = clusters.Allocate(clusters.CountFree(), got, false);
    const auto hand_back_one = [&] {
      ASSERT_FALSE(held.empty());
      ntfs::BitRun& run = held.back();
      clusters.Free(run.first + --run.length, 1);
      if (run.length == 0) held.pop_back();
    };
    std::vector<std::u16string> names;
    int refused = 0;
    // Runs the change until the volume has room for it; each refusal leaves the index as it was.
    const auto change = [&](const std::u16string& name, const std::function<void()>& action) {
      for (int32_t error; (error = ErrorOf(action)) != 0;) {
        // A block written at the end of $INDEX_ALLOCATION is written short.
        ASSERT_TRUE(error == fe_disk_full || error == fe_write) << error << vtest::Utf8(name);
        ++refused;
        ASSERT_EQ(IndexFaults(index, open.Upcase()), "") << vtest::Utf8(name);
        ASSERT_EQ(IndexNames(index), names) << vtest::Utf8(name);
        ASSERT_EQ(open.NamesOnDisk(), names) << vtest::Utf8(name);
        hand_back_one();
        if (HasFatalFailure()) return;
      }
    };
    // Ascending names fill the rightmost nodes of every level; their lengths vary, so that a
    // predecessor may be longer than the entry it replaces.
    const auto name_of = [](int number) {
      return Numbered("entry", number, 24) + std::u16string(number * 7 % 40, u'x');
    };
    for (int number = 0; number < 700 && !HasFailure(); ++number) {
      const std::u16string name = name_of(number);
      change(name, [&] { open.Insert(name); });
      names.push_back(name);
    }
    EXPECT_GT(refused, 20);
    refused = 0;
    // Entries with subnodes give way to their predecessors, longer ones among them, while the
    // index has no free block bit either.
    std::vector<std::u16string> inner;
    // Those whose block has too little room for the predecessor, which then splits it.
    std::set<std::u16string> splitting;
    uint32_t previous_length = 0;
    for (ntfs::IndexCursor cursor(index); cursor.Next();) {
      const uint8_t* entry = cursor.Entry();
      const uint8_t* node = cursor.Position().node;
      if (ntfs::HasSubnode(entry)) {
        inner.push_back(ntfs::KeyName(ntfs::EntryKey(entry)));
        const uint32_t room = ntfs::NodeAllocatedSize(node) - ntfs::NodeIndexLength(node);
        if (!cursor.Position().InRoot() && previous_length + 8 > ntfs::EntryLength(entry) + room) {
          splitting.insert(inner.back());
        }
      }
      previous_length = ntfs::EntryLength(entry);
    }
    ASSERT_FALSE(splitting.empty());
    // Those first, while their blocks are as full as they were.
    std::stable_partition(inner.begin(), inner.end(),
                          [&](const std::u16string& name) { return splitting.count(name) != 0; });
    const auto bits = [&] {
      return ntfs::IndexBufferAllocator(*open.volume.driver, open.directory.get(), u"$I30",
                                        index.Geometry().vcns_per_block);
    };
    const auto remove_with_no_free_bit = [&](const std::u16string& name) {
      // Only the bits of blocks $INDEX_ALLOCATION holds already: any other needs clusters.
      const uint64_t blocks = vtest::OpenAttribute(*open.volume.driver, directory_record,
                                                   fields::kIndexAllocation, u"$I30")
                                  ->GetSize() /
                              index.Geometry().block_size;
      uint64_t free_bits = 0;
      for (uint64_t bit = 0; bit < blocks; ++bit) free_bits += !index.IsBlockInUse(bit);
      const ntfs::BitRuns taken = bits().Allocate(free_bits, got, false);
      const int32_t error = ErrorOf([&] { open.index->Remove(open.Find(name)); });
      bits().Free(taken);
      if (error != 0) throw static_cast<file_error>(error);
    };
    const auto blocks_in_use = [&] {
      uint64_t count = 0;
      for (uint64_t bit = 0; bit < index.BlockBitCount(); ++bit) count += index.IsBlockInUse(bit);
      return count;
    };
    int splitting_removals = 0;
    for (const std::u16string& name : inner) {
      if (HasFailure()) break;
      const uint64_t before = blocks_in_use();
      change(name, [&] { remove_with_no_free_bit(name); });
      splitting_removals += blocks_in_use() > before;
      names.erase(std::find(names.begin(), names.end(), name));
      ASSERT_EQ(IndexFaults(index, open.Upcase()), "") << vtest::Utf8(name);
    }
    EXPECT_GT(refused, 0);
    EXPECT_GT(splitting_removals, 0);
    EXPECT_EQ(IndexNames(index), names);
    clusters.Free(held);
  }
  EXPECT_EQ(vtest::Inconsistencies(image), "");
}

// Random names of mixed case, some with letters outside ASCII, some up to 255 units long.
std::u16string RandomName(std::mt19937& random) {
  static const std::u16string letters =
      u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789._-"
      u"\u00e4\u00c4\u00f6\u00d6\u00e9\u00c9\u03c9\u03a9\u0436\u0416\u00df";
  const bool long_name = random() % 3 == 0;
  const size_t length = long_name ? 100 + random() % 156 : 1 + random() % 12;
  std::u16string name(length, u'a');
  for (char16_t& unit : name) unit = letters[random() % letters.size()];
  // Listings never show the dot entries.
  if (name == u"." || name == u"..") name += u'x';
  return name;
}

// The same name in another case mix, found by the collation all the same.
std::u16string Recased(const std::u16string& name, std::mt19937& random) {
  std::u16string twin = name;
  for (char16_t& unit : twin) {
    if (random() % 2 && unit >= u'a' && unit <= u'z') unit = static_cast<char16_t>(unit - 32);
    if (random() % 2 && unit >= u'A' && unit <= u'Z') unit = static_cast<char16_t>(unit + 32);
  }
  return twin;
}

struct ModelVolume {
  uint32_t cluster;
  // A directory whose own 255-unit name leaves its root too little room to leave the record,
  // so that the record makes room around it.
  bool long_directory_name;
};

class NtfsIndexModel : public NtfsIndex, public ::testing::WithParamInterface<ModelVolume> {};

TEST_P(NtfsIndexModel, RandomInsertsAndRemovesMatchASetUnderTheCollation) {
  const std::string directory = GetParam().long_directory_name ? std::string(255, 'L') : "d";
  const std::string image = Make(GetParam().cluster, directory);
  const uint32_t seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  Model model(Collation{nullptr});
  {
    OpenIndex open(image, directory_record, file_record);
    model = Model(Collation{&open.Upcase()});
    ntfs::Index& index = *open.index;
    constexpr int kBatches = 12;
    constexpr int kBatch = 500;
    for (int batch = 0; batch < kBatches; ++batch) {
      // Early batches grow the tree, later ones mostly shrink it.
      const uint32_t insert_share = batch < kBatches / 2 ? 70 : 35;
      for (int step = 0; step < kBatch; ++step) {
        if (model.empty() || random() % 100 < insert_share) {
          const std::u16string name = RandomName(random);
          const int32_t error = ErrorOf([&] { open.Insert(name); });
          ASSERT_EQ(error, model.count(name) ? fe_exists : 0) << vtest::Utf8(name);
          model.insert(name);
        } else {
          auto chosen = model.begin();
          std::advance(chosen, random() % model.size());
          open.Remove(Recased(*chosen, random));
          model.erase(chosen);
        }
        ASSERT_EQ(IndexFaults(index, open.Upcase()), "") << "batch " << batch << " step " << step;
      }
      ASSERT_EQ(IndexNames(index), Listed(model)) << "batch " << batch;
      ASSERT_EQ(open.NamesOnDisk(), Listed(model)) << "batch " << batch;
    }
  }
  EXPECT_EQ(vtest::Inconsistencies(image), "");
  std::vector<std::string> expected;
  for (const std::u16string& name : model) expected.push_back(vtest::Utf8(name));
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Unmatched(NtfsLs(image, "/" + directory), expected), std::vector<std::string>{});
}

// 512-byte clusters give several clusters per block; 8 KiB clusters give blocks smaller than a
// cluster, whose VCNs count 512-byte units.
INSTANTIATE_TEST_SUITE_P(Volumes, NtfsIndexModel,
                         ::testing::Values(ModelVolume{512, false}, ModelVolume{4096, false},
                                           ModelVolume{8192, false}, ModelVolume{4096, true}),
                         [](const ::testing::TestParamInfo<ModelVolume>& info) {
                           return "Clusters" + std::to_string(info.param.cluster) +
                                  (info.param.long_directory_name ? "LongName" : "");
                         });

}  // namespace

}  // namespace VELMORA_TEST_FILE
