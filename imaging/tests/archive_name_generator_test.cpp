#include "imaging/fwriter/archive_name_generator.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "files/posix_dir.h"
#include "imaging/fwriter/check_volume_header.h"
#include "imaging/fwriter/volume_format.h"
#include "imaging/tests/volume_set_test_support.h"
#include "testing/temp_dir.h"

namespace backupmedia {
namespace VELMORA_TEST_FILE {
namespace {

// ASCII only, so that failures print readably.
std::string Narrow(const char16_t* text) {
  if (!text) return "(null)";
  std::string out;
  for (; *text; ++text) out.push_back(char(*text));
  return out;
}

std::string NameOf(ArchiveNameGenerator& generator, uint32_t n) {
  return Narrow(generator.GetName(n));
}

TEST(ArchiveNameGenerator, PutsTheNumberBeforeTheLastExtension) {
  struct Case {
    const char16_t* base;
    uint32_t number;
    const char* expected;
  };
  const Case cases[] = {
      {u"D:\\b\\img.x", 0, "D:\\b\\img.x"},
      {u"D:\\b\\img.x", 3, "D:\\b\\img3.x"},
      {u"D:\\b\\img.x", 12, "D:\\b\\img12.x"},
      {u"archive", 2, "archive2"},
      {u"a.b\\c", 2, "a.b\\c2"},
      {u"dir.v/c", 2, "dir.v/c2"},
      {u"img.tar.gz", 2, "img.tar2.gz"},
      {u"img.", 3, "img3."},
      {u".x", 3, "3.x"},
      {u"", 5, "5"},
      {u"img.x", 4294967295u, "img4294967295.x"},
  };
  for (const Case& c : cases) {
    ArchiveNameGenerator generator(c.base);
    EXPECT_EQ(NameOf(generator, c.number), c.expected) << Narrow(c.base) << " #" << c.number;
  }
}

TEST(ArchiveNameGenerator, MovesTheTailAsTheSlotGrowsAndShrinks) {
  ArchiveNameGenerator generator(u"/m/img.x");
  for (uint32_t n : {12u, 3u, 4294967295u, 0u, 100u, 7u}) {
    std::string expected = n == 0 ? "/m/img.x" : "/m/img" + std::to_string(n) + ".x";
    EXPECT_EQ(NameOf(generator, n), expected);
  }
}

TEST(ArchiveNameGenerator, StripNumberTakesTheTrailingDigitsIntoTheSlot) {
  struct Case {
    const char16_t* picked;
    uint32_t strip;
    bool stripped;
    const char* name0;
    uint32_t other;
    const char* nameOther;
  };
  const Case cases[] = {
      {u"img3.x", 3, true, "img.x", 4, "img4.x"},
      {u"img12.x", 12, true, "img.x", 2, "img2.x"},
      {u"img7.x", 7, true, "img.x", 10, "img10.x"},
      {u"/d/img1.x", 1, true, "/d/img.x", 12, "/d/img12.x"},
      {u"archive5", 5, true, "archive", 6, "archive6"},
      // The digits must be shorter than the part before the extension.
      {u"12.x", 12, false, "12.x", 3, "123.x"},
      {u"3.x", 3, false, "3.x", 4, "34.x"},
      {u"img2.x", 12, false, "img2.x", 3, "img23.x"},
      {u"img3.x", 4, false, "img3.x", 5, "img35.x"},
      {u"img3.x", 0, false, "img3.x", 1, "img31.x"},
      // Digits in a directory component are never the slot's.
      {u"d3/img", 3, false, "d3/img", 2, "d3/img2"},
  };
  for (const Case& c : cases) {
    ArchiveNameGenerator generator(c.picked);
    EXPECT_EQ(generator.StripNumber(c.strip), c.stripped) << Narrow(c.picked);
    EXPECT_EQ(NameOf(generator, 0), c.name0) << Narrow(c.picked);
    EXPECT_EQ(NameOf(generator, c.other), c.nameOther) << Narrow(c.picked);
  }
}

TEST(ArchiveNameGenerator, CopiesTakeTheNameWithoutItsNumber) {
  ArchiveNameGenerator original(u"/m/img3.x");
  ASSERT_TRUE(original.StripNumber(3));
  original.GetName(5);
  ArchiveNameGenerator copy(original);
  EXPECT_EQ(copy.numberLength, 0u);
  EXPECT_EQ(NameOf(copy, 0), "/m/img.x");
  EXPECT_EQ(NameOf(copy, 4294967295u), "/m/img4294967295.x");
  EXPECT_EQ(NameOf(original, 0), "/m/img.x");

  ArchiveNameGenerator assigned(u"other");
  assigned = original;
  EXPECT_EQ(NameOf(assigned, 2), "/m/img2.x");
  assigned = assigned;  // NOLINT: self-assignment keeps the name
  EXPECT_EQ(NameOf(assigned, 0), "/m/img.x");
}

TEST(ArchiveNameGenerator, WithoutANameEveryOperationFails) {
  ArchiveNameGenerator generator(nullptr);
  EXPECT_EQ(generator.GetName(0), nullptr);
  EXPECT_EQ(generator.GetName(3), nullptr);
  EXPECT_FALSE(generator.StripNumber(3));
  ArchiveNameGenerator copy(generator);
  EXPECT_EQ(copy.GetName(1), nullptr);
}

// ---- CheckArchiveVolumeHeader over a real directory ----

std::string Header(uint32_t magic, uint32_t setId, uint32_t number) {
  uint8_t bytes[kVolumeHeaderSize];
  EncodeVolumeHeader({magic, setId, number}, bytes);
  return std::string(reinterpret_cast<char*>(bytes), sizeof bytes);
}

// A volume: its header, data bytes and, for the last volume, a table of tableEntries sizes and
// the trailer.
std::string Volume(uint32_t magic, uint32_t setId, uint32_t number, size_t data,
                   uint32_t tableEntries = 0) {
  return vtest::MakeVolume(magic, setId, number, std::string(data, 'd'),
                           std::vector<uint64_t>(tableEntries, data));
}

TEST(DecodeVolumeHeader, ReadsTheFieldsLittleEndian) {
  const std::string bytes = Header(kNumberedSetMagic, 0x01020304, 7);
  EXPECT_EQ(bytes, std::string("\xb4\x6e\x68\x44\x04\x03\x02\x01\x07\x00\x00\x00", 12));
  VolumeHeader header = DecodeVolumeHeader(
      std::span<const uint8_t, 12>(reinterpret_cast<const uint8_t*>(bytes.data()), 12));
  EXPECT_EQ(header.magic, kNumberedSetMagic);
  EXPECT_EQ(header.setId, 0x01020304u);
  EXPECT_EQ(header.volumeNumber, 7u);
  EXPECT_TRUE(IsValidVolumeHeader(header));
  EXPECT_TRUE(IsValidVolumeHeader({kBaseLastSetMagic, 0, 1}));
  EXPECT_FALSE(IsValidVolumeHeader({kNumberedSetMagic, 0, 0}));
  EXPECT_FALSE(IsValidVolumeHeader({kVolumeTableTrailer, 0, 1}));
}

struct CheckCase {
  const char* what;
  std::vector<std::pair<std::string, std::string>> files;
  std::string picked;
  int32_t result;
  std::string readerName;  // the name afterwards
  uint32_t volumeNumber;   // when result is 0
};

TEST(CheckArchiveVolumeHeader, TellsWhichNameToOpen) {
  const uint32_t kSet = 0x5eed5eed;
  const uint32_t N = kNumberedSetMagic, B = kBaseLastSetMagic;
  const std::vector<CheckCase> cases = {
      {"10-byte file", {{"img.x", std::string(10, '\0')}}, "img.x", 13, "img.x", 0},
      {"volume number 0", {{"img.x", Volume(N, kSet, 0, 100)}}, "img.x", 13, "img.x", 0},
      {"foreign magic", {{"img.x", Volume(0x12345678, kSet, 1, 100)}}, "img.x", 13, "img.x", 0},
      {"missing file", {}, "img.x", fe_not_found, "img.x", 0},
      {"single volume", {{"img.x", Volume(N, kSet, 1, 100, 1)}}, "img.x", 0, "img.x", 1},
      {"numbered volume 3", {{"img3.x", Volume(N, kSet, 3, 100)}}, "img3.x", 0, "img.x", 3},
      {"img1.x with its volume 2 as img12.x",
       {{"img1.x", Volume(N, kSet, 1, 100)}, {"img12.x", Volume(N, kSet, 2, 100, 2)}},
       "img1.x",
       0,
       "img1.x",
       1},
      {"img12.x of another set",
       {{"img1.x", Volume(N, kSet, 1, 100)}, {"img12.x", Volume(N, kSet + 1, 2, 100, 2)}},
       "img1.x",
       0,
       "img.x",
       1},
      {"img12.x is volume 3",
       {{"img1.x", Volume(N, kSet, 1, 100)}, {"img12.x", Volume(N, kSet, 3, 100, 3)}},
       "img1.x",
       0,
       "img.x",
       1},
      {"img1.x alone", {{"img1.x", Volume(N, kSet, 1, 100)}}, "img1.x", 0, "img.x", 1},
      // The base name is given only when it is free or holds the picked set: never another archive.
      {"single-volume img1.x beside another archive img.x",
       {{"img1.x", Volume(N, kSet, 1, 100, 1)}, {"img.x", Volume(N, kSet + 1, 1, 100, 1)}},
       "img1.x",
       0,
       "img1.x",
       1},
      {"img3.x beside a file img.x that is no volume",
       {{"img3.x", Volume(N, kSet, 3, 100)}, {"img.x", std::string(40, 'z')}},
       "img3.x",
       0,
       "img3.x",
       3},
      {"img3.x beside img.x that is no file",
       {{"img3.x", Volume(N, kSet, 3, 100)}, {"img.x/inner", "z"}},
       "img3.x",
       0,
       "img3.x",
       3},
      {"img3.x of a set whose volume 1 is img.x",
       {{"img.x", Volume(N, kSet, 1, 100, 1)}, {"img3.x", Volume(N, kSet, 3, 100, 3)}},
       "img3.x",
       0,
       "img.x",
       3},
      {"name without its number", {{"data.x", Volume(N, kSet, 2, 100)}}, "data.x", 0, "data.x", 2},
      {"base-last last volume with the table",
       {{"img3.x", Volume(B, kSet, 3, 100, 3)}},
       "img3.x",
       0,
       "img3.x",
       3},
      {"base-last volume without a trailer",
       {{"img2.x", Volume(B, kSet, 2, 100)}},
       "img2.x",
       0,
       "img.x",
       2},
      {"base-last trailer without room for the table",
       {{"img3.x", Header(B, kSet, 3) + std::string(8, 'd') + Volume(B, kSet, 3, 0, 1).substr(12)}},
       "img3.x",
       0,
       "img.x",
       3},
      {"in a subdirectory",
       {{"sub/img3.x", Volume(N, kSet, 3, 100)}},
       "sub/img3.x",
       0,
       "sub/img.x",
       3},
  };
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(c.what);
    vtest::TempDir temp;
    for (const auto& [name, bytes] : c.files) {
      if (auto slash = name.rfind('/'); slash != std::string::npos) {
        std::filesystem::create_directories(temp / name.substr(0, slash));
      }
      vtest::WriteFileBytes(temp / name, bytes);
    }
    posix_dir directory(temp.path());
    std::u16string name = vtest::U16(c.picked);
    uint32_t volumeNumber = 0xdead;
    EXPECT_EQ(CheckArchiveVolumeHeader(directory, name.data(), volumeNumber), c.result);
    EXPECT_EQ(Narrow(name.c_str()), c.readerName);
    if (c.result == 0) {
      EXPECT_EQ(volumeNumber, c.volumeNumber);
    }
    EXPECT_EQ(directory.last_error, fe_none);
  }
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
}  // namespace backupmedia
