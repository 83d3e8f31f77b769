#include "fsproc/fat/fat_merge_names.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/byte_order.h"
#include "fsproc/fat/fat_directory_entry.h"
#include "fsproc/tests/thrown_message.h"

namespace VELMORA_TEST_FILE {

namespace {

using fsproc_test::ThrownMessageText;
using resizer::fat::kEntryBytes;
using Bytes = std::vector<uint8_t>;

std::u16string U(const std::string& text) { return {text.begin(), text.end()}; }

// A root of 64 entries built like a directory that holds files named in 8.3 and long forms.
struct Root {
  Bytes entries = Bytes(64 * kEntryBytes, 0);
  uint32_t used = 0;

  uint8_t* At(uint32_t i) { return entries.data() + i * kEntryBytes; }
  uint32_t Count() const { return static_cast<uint32_t>(entries.size() / kEntryBytes); }
  void AddShort(const char* name11, uint8_t attribute = 0x20) {
    std::memcpy(At(used), name11, 11);
    At(used)[11] = attribute;
    ++used;
  }
  // A long name through the code under test, with a short name that cannot clash.
  void AddLong(const std::string& name) {
    const uint32_t before = used;
    resizer::fat::InsertFolderEntry(entries.data(), Count(), U(name), 9, 0);
    while (At(used)[0] != 0) ++used;
    ASSERT_GT(used, before + 1);
  }
};

// The long name of the run that ends at the short entry `index`, read back unit by unit.
std::u16string LongNameAt(Root& root, uint32_t index) {
  std::u16string name;
  for (uint32_t k = 1; k <= index; ++k) {
    const uint8_t* entry = root.At(index - k);
    for (uint32_t offset : {1, 3, 5, 7, 9, 14, 16, 18, 20, 22, 24, 28, 30}) {
      const auto unit = Processor::LoadLe<uint16_t>(entry + offset);
      if (unit == 0) return name;
      if (unit != 0xFFFF) name.push_back(static_cast<char16_t>(unit));
    }
    if (entry[0] & 0x40) break;
  }
  return name;
}

TEST(FATMergeNames, SanitiseKeepsWhatFATNamesCanHold) {
  const std::vector<std::pair<std::u16string, std::u16string>> cases{
      {u"Backup of C", u"Backup of C"},
      {u"a:b*c?d\"e<f>g|h/i\\j\x01k", u"a_b_c_d_e_f_g_h_i_j_k"},
      {u"old disk.", u"old disk"},
      {u"name . . ", u"name"},
      {u". . ..", u"_"},
      {u"", u"_"},
      {u"in.side dots", u"in.side dots"},
      {std::u16string(300, u'x'), std::u16string(255, u'x')},
  };
  for (const auto& [input, expected] : cases) {
    EXPECT_EQ(resizer::fat::SanitiseFolderName(input.c_str()), expected);
  }
  EXPECT_EQ(resizer::fat::SanitiseFolderName(nullptr), u"");
}

TEST(FATMergeNames, GrowthCoversTheLongestSuffixedName) {
  // m = length + 3 + digits of the entry count; (m + 25) / 13 below 256, else 21.
  EXPECT_EQ(resizer::fat::FolderEntryGrowth(6, 512), 2u);     // m 12
  EXPECT_EQ(resizer::fat::FolderEntryGrowth(14, 512), 3u);    // m 20
  EXPECT_EQ(resizer::fat::FolderEntryGrowth(249, 512), 21u);  // m 255
  EXPECT_EQ(resizer::fat::FolderEntryGrowth(250, 512), 21u);  // m 256
  EXPECT_EQ(resizer::fat::FolderEntryGrowth(0, 512), 21u);    // measuring: 255 characters
}

TEST(FATMergeNames, ClashesTakeTheNextFreeSuffixIgnoringCase) {
  Root root;
  root.AddShort("README  TXT");
  root.AddLong("Second Disk");
  root.AddShort("LABEL      ", 0x08);
  EXPECT_EQ(resizer::fat::UniqueFolderName(u"second disk", root.entries.data(), root.Count()),
            u"second disk (2)");
  root.AddLong("SECOND DISK (2)");
  EXPECT_EQ(resizer::fat::UniqueFolderName(u"second disk", root.entries.data(), root.Count()),
            u"second disk (3)");
  // Short names count as names; the label does not.
  EXPECT_EQ(resizer::fat::UniqueFolderName(u"readme.txt", root.entries.data(), root.Count()),
            u"readme.txt (2)");
  EXPECT_EQ(resizer::fat::UniqueFolderName(u"label", root.entries.data(), root.Count()), u"label");

  // A clash of 255 characters is cut so that the name and its suffix fill 255; a cut that ends
  // in blanks loses them.
  for (const std::u16string& longest :
       {std::u16string(255, u'n'), std::u16string(250, u'n') + u"  end"}) {
    Root full;
    full.AddLong(std::string(longest.begin(), longest.end()));
    const std::u16string unique =
        resizer::fat::UniqueFolderName(longest, full.entries.data(), full.Count());
    EXPECT_EQ(unique, longest.substr(0, longest[250] == u' ' ? 250 : 251) + u" (2)");
  }
}

struct ShortCase {
  std::u16string name;
  const char* shortName;
  bool longNeeded;
};

TEST(FATMergeNames, ShortNamesTakeANumericTailWhenTheNameDoesNotFit) {
  Root root;
  root.AddShort("LONGFO~1   ");
  const std::vector<ShortCase> cases{
      {u"DATA", "DATA       ", false},     {u"data", "DATA       ", true},
      {u"DISK.IMG", "DISK    IMG", false}, {u"Long folder name", "LONGFO~2   ", true},
      {u"a+b", "A_B~1      ", true},       {u"x.tar.gz", "XTAR~1  GZ ", true},
      {u".hidden", "HIDDEN~1   ", true},   {u"..", "_~1        ", true},
  };
  for (const ShortCase& c : cases) {
    uint8_t shortName[11];
    const bool longNeeded =
        resizer::fat::MakeShortName(c.name, root.entries.data(), root.Count(), shortName);
    EXPECT_EQ(std::string(shortName, shortName + 11), c.shortName)
        << std::string(c.name.begin(), c.name.end());
    EXPECT_EQ(longNeeded, c.longNeeded) << std::string(c.name.begin(), c.name.end());
  }
}

TEST(FATMergeNames, FolderEntryFollowsTheLastUsedEntry) {
  Root root;
  root.AddShort("README  TXT");
  const std::u16string name = u"Disk of the old computer";  // 24 units: two long-name entries
  resizer::fat::InsertFolderEntry(root.entries.data(), root.Count(), name, 0x12345, 0x5A5A1234);
  const uint8_t* folder = root.At(3);
  EXPECT_EQ(std::string(folder, folder + 11), "DISKOF~1   ");
  EXPECT_EQ(folder[11], 0x10);
  EXPECT_EQ(Processor::LoadLe<uint16_t>(folder + 20), 0x1);
  EXPECT_EQ(Processor::LoadLe<uint16_t>(folder + 26), 0x2345);
  EXPECT_EQ(Processor::LoadLe<uint16_t>(folder + 24), 0x5A5A);  // write date
  EXPECT_EQ(Processor::LoadLe<uint16_t>(folder + 14), 0x1234);  // creation time
  EXPECT_EQ(root.At(1)[0], 0x42);
  EXPECT_EQ(root.At(2)[0], 0x01);
  const uint8_t checksum = resizer::fat::ShortNameChecksum(folder);
  EXPECT_EQ(root.At(1)[13], checksum);
  EXPECT_EQ(root.At(2)[13], checksum);
  EXPECT_EQ(LongNameAt(root, 3), name);
  EXPECT_EQ(resizer::fat::AcceptedLongNameRun(root.entries.data(), 1, root.Count()), 2u);

  Root full;
  for (uint32_t i = 0; i < full.Count() - 2; ++i) full.AddShort("FILE    BIN");
  EXPECT_EQ(ThrownMessageText([&] {
              resizer::fat::InsertFolderEntry(full.entries.data(), full.Count(), name, 5, 0);
            }),
            "\001Internal error: no space in root directory");
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
