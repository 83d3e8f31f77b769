#include "disk/bios_disk_info.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/byte_order.h"
#include "disk/device_record.h"
#include "disk/tests/system_fixture.h"
#include "testing/checker.h"
#include "testing/file_disk.h"
#include "testing/temp_dir.h"

namespace VELMORA_TEST_FILE {

namespace {

using Processor::StoreLe;

// One BIOS disk of the boot loader's record.
struct bios_entry {
  uint8_t flags = 0x04 | 0x08;
  uint8_t highest_head = 254;
  uint8_t sector_byte = 63 | 0x40;  // cylinder bit 8 set
  uint8_t cylinder_low = 0x10;
  uint64_t block_sectors = 0;  // the parameter block's sector count
  uint32_t words[4] = {0x11223344, 2, 3, 4};
};

// The record's bytes with its checksum left 0.
std::vector<uint8_t> RecordBytes(const std::vector<bios_entry>& entries) {
  std::vector<uint8_t> record(kBiosRecordHead + kBiosEntryBytes * entries.size());
  std::memcpy(record.data(), "BIOS", 4);
  record[4] = uint8_t(entries.size());
  for (size_t i = 0; i < entries.size(); ++i) {
    uint8_t* entry = record.data() + kBiosRecordHead + kBiosEntryBytes * i;
    const bios_entry& e = entries[i];
    entry[0] = e.flags;
    entry[1] = e.highest_head;
    entry[2] = e.sector_byte;
    entry[3] = e.cylinder_low;
    StoreLe<uint16_t>(entry + 4, 0x1E);
    StoreLe<uint64_t>(entry + 4 + 19, e.block_sectors);
    StoreLe<uint16_t>(entry + 4 + 27, 512);
    for (int w = 0; w < 4; ++w) StoreLe<uint32_t>(entry + 37 + 4 * w, e.words[w]);
  }
  return record;
}

// zlib's Adler-32 of a file's bytes, as Python computes it.
uint32_t PythonAdler(const std::string& path, size_t offset, size_t length) {
  vtest::CheckerResult python =
      vtest::RunChecker({"python3", "-c",
                         "import sys, zlib; f = open(sys.argv[1], 'rb'); f.seek(int(sys.argv[2])); "
                         "print(zlib.adler32(f.read(int(sys.argv[3]))))",
                         path, std::to_string(offset), std::to_string(length)});
  EXPECT_EQ(python.exit_code, 0) << python.err;
  return uint32_t(std::stoul(python.out));
}

class BiosDiskInfo : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!vtest::HaveTool("python3")) GTEST_SKIP() << "python3 is not installed";
    reset_bios_disk_info();
  }
  void TearDown() override { reset_bios_disk_info(); }

  // Physical memory with the record at 0x700; its checksum right unless spoiled.
  void WriteMemory(const std::vector<bios_entry>& entries, bool spoil = false) {
    std::vector<uint8_t> record = RecordBytes(entries);
    const std::string scratch = dir_ / "record";
    vtest::WriteFileBytes(scratch, std::string(record.begin(), record.end()));
    StoreLe<uint32_t>(record.data() + 5, PythonAdler(scratch, 0, record.size()) + spoil);
    std::string memory(kBiosRecordAddress, '\0');
    memory.append(record.begin(), record.end());
    memory.append(64, '\0');
    system_.Write("/dev/mem", memory);
  }

  // A disk image whose sector 0 is told apart by its first bytes; its Adler-32 too.
  std::unique_ptr<vtest::FileDisk> Disk(const std::string& name, uint32_t mark,
                                        uint32_t sector_size = 512) {
    std::string image(64 * 4096, '\0');
    StoreLe<uint32_t>(reinterpret_cast<uint8_t*>(image.data()), mark);
    image[510] = char(0x55);
    image[511] = char(0xAA);
    vtest::WriteFileBytes(dir_ / name, image);
    checksums_[name] = PythonAdler(dir_ / name, 0, 512);
    return vtest::FileDisk::OpenImage(dir_ / name, sector_size);
  }

  static std::string Hex(uint32_t value) {
    char text[9];
    std::snprintf(text, sizeof text, "%08x", value);
    return text;
  }

  dtest::SystemFixture system_;
  vtest::TempDir dir_;
  std::map<std::string, uint32_t> checksums_;
};

TEST_F(BiosDiskInfo, TheCommandLineEntryIsFoundAndRead) {
  struct command_line_case {
    const char* name;
    std::string line;
    bool loaded;
    std::vector<uint32_t> checksums;
  };
  const std::string long_word(100, 'W');
  const command_line_case cases[] = {
      {"the key in lower case", "root=/dev/ram0 mbrcrcs=0000000a,0000000b quiet\n", true, {10, 11}},
      {"a third value is not read", "MBRCRCS=0000000a,0000000b,0000000c", true, {10, 11}},
      {"a word over 80 characters",
       long_word + "=1 " + long_word + " MBRCRCS=0000000a",
       true,
       {10, 0}},
      {"compared by its first 80 characters", std::string(80, 'W') + "MBRCRCS=0000000a", false, {}},
      {"a value is skipped", "a=MBRCRCS=0000000a", false, {}},
      {"a word ended by a blank", "MBRCRCS 0000000a", false, {}},
      {"a malformed value ends the list", "MBRCRCS=0000000a,zzzzzzzz", true, {10, 0}},
      {"a short value ends the list", "MBRCRCS=0000a", true, {0, 0}},
      {"tab-separated", "\tquiet\tMbrCrcs=ffffffff;", true, {0xFFFFFFFF, 0}},
  };
  WriteMemory({bios_entry{}, bios_entry{}});
  for (const command_line_case& c : cases) {
    SCOPED_TRACE(c.name);
    reset_bios_disk_info();
    system_.Write("/proc/cmdline", c.line);
    load_bios_disk_info();
    ASSERT_EQ(bios_disk_record() != nullptr, c.loaded);
    EXPECT_EQ(bios_mbr_checksums(), c.checksums);
  }
}

TEST_F(BiosDiskInfo, OnlyASoundRecordIsKept) {
  system_.Write("/proc/cmdline", "MBRCRCS=0000000a");
  load_bios_disk_info();
  EXPECT_EQ(bios_disk_record(), nullptr) << "no /dev/mem";

  WriteMemory({bios_entry{}}, true);
  load_bios_disk_info();
  EXPECT_EQ(bios_disk_record(), nullptr) << "a wrong checksum";

  std::string memory(kBiosRecordAddress + 64, '\0');
  system_.Write("/dev/mem", memory);
  load_bios_disk_info();
  EXPECT_EQ(bios_disk_record(), nullptr) << "no BIOS mark";

  WriteMemory({bios_entry{}, bios_entry{}});
  load_bios_disk_info();
  ASSERT_NE(bios_disk_record(), nullptr);
  EXPECT_EQ(bios_disk_record()->size(), 9u + 2 * 53);
  EXPECT_EQ(bios_mbr_checksums(), (std::vector<uint32_t>{10, 0}));
}

TEST_F(BiosDiskInfo, ADiskTakesTheGeometryAndNumberOfItsEntry) {
  auto first = Disk("first.img", 1);
  auto second = Disk("second.img", 2);
  const uint32_t last = first->last_sector;
  bios_entry wrong_size;  // no sectors per track: the BIOS view does not fit
  wrong_size.sector_byte = 0;
  bios_entry fitting;
  fitting.highest_head = 15;
  fitting.sector_byte = 32 | 0x80;  // cylinder bit 9
  fitting.cylinder_low = 3;
  fitting.block_sectors = 200;
  WriteMemory({wrong_size, fitting});
  system_.Write("/proc/cmdline",
                "MBRCRCS=" + Hex(checksums_["second.img"]) + "," + Hex(checksums_["first.img"]));
  load_bios_disk_info();
  ASSERT_NE(bios_disk_record(), nullptr);

  device_record record;
  const uint8_t kept_heads = second->highest_head;
  match_bios_disk(*second, 2, record);
  EXPECT_EQ(record.mbr_checksum, checksums_["second.img"]);
  EXPECT_EQ(record.bios_match_done, 1);
  EXPECT_EQ(second->bios_number_known, 0) << "the geometry check refused it";
  EXPECT_EQ(second->highest_head, kept_heads);

  match_bios_disk(*first, 1, record);
  EXPECT_EQ(first->bios_number_known, 1);
  EXPECT_EQ(first->bios_number, 0x81);
  EXPECT_EQ(first->sectors_per_track, 32);
  EXPECT_EQ(first->highest_head, 15);
  EXPECT_EQ(first->last_sector, last) << "the last sector is put back";
  EXPECT_EQ(first->cylinders, last / 16 / 32);
  ASSERT_NE(first->get_bios_info(), nullptr);
  EXPECT_EQ(Processor::LoadLe<uint64_t>(first->get_bios_info() + 19), 200u);
  ASSERT_NE(first->get_bios_value(), nullptr);
  EXPECT_EQ(first->get_bios_value()[0], 0x11223344u);
}

TEST_F(BiosDiskInfo, EachEntryGoesToOneDiskOnly) {
  auto original = Disk("original.img", 7);
  auto clone = Disk("clone.img", 7);
  auto other = Disk("other.img", 8);
  auto large = Disk("large.img", 7, 4096);
  auto unreadable = Disk("unreadable.img", 9);
  unreadable->FailReads(0);
  WriteMemory({bios_entry{}, bios_entry{}, bios_entry{}});
  system_.Write("/proc/cmdline", "MBRCRCS=" + Hex(checksums_["original.img"]) + "," +
                                     Hex(checksums_["other.img"]) + ",00000000");
  load_bios_disk_info();
  ASSERT_NE(bios_disk_record(), nullptr);

  device_record record;
  match_bios_disk(*large, 4, record);
  EXPECT_EQ(record.bios_match_done, 1);
  EXPECT_EQ(large->bios_number_known, 0) << "4096-byte sectors are never matched";
  match_bios_disk(*unreadable, 5, record);
  EXPECT_EQ(record.mbr_checksum, 0u);
  EXPECT_EQ(unreadable->bios_number_known, 0) << "nor is a checksum of 0";

  match_bios_disk(*original, 1, record);
  match_bios_disk(*clone, 2, record);
  match_bios_disk(*other, 3, record);
  EXPECT_EQ(original->bios_number, 0x80);
  EXPECT_EQ(clone->bios_number_known, 0) << "a clone does not become 0x80 too";
  EXPECT_EQ(other->bios_number, 0x81);

  // The entry comes free with its disk; a disk matched again keeps its own entry.
  release_bios_entry(1);
  match_bios_disk(*clone, 2, record);
  EXPECT_EQ(clone->bios_number, 0x80);
  match_bios_disk(*other, 3, record);
  EXPECT_EQ(other->bios_number, 0x81);
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
