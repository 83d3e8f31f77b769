// The installer over the real engine on file-backed disks: FAT16 and FAT32 safeholds made by
// mkfs.fat, the boot sector's bytes, the files seen by mtools and fsck.fat, the MBR's program and
// hook record; the edge cases of the installer's flags and machines as one table, and its mends.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/byte_order.h"
#include "core/message_catalogue.h"
#include "disk/hidden_partition_record.h"
#include "disk/mbr_hook.h"
#include "disk/partition_types.h"
#include "disk/stddisk.h"
#include "fsproc/fat/fat_boot_templates.h"
#include "operations/tests/test_messenger.h"
#include "wizards/loader/recovery_loader.h"
#include "wizards/tests/loader/loader_fixture.h"

namespace VELMORA_TEST_FILE {
namespace {

using loadertest::Layout;
using loadertest::LoaderDiskTest;
using namespace wizards;

const char kSection[] =
    "\r\n[original]\r\necho Preparing to restore the original system installation...\r\n"
    "kernel kern_oem.dat quiet original=hidden\r\nquiet on\r\nmbrcrcs on\r\nvga vesa\r\n"
    "initrd ramd_oem.dat /s\r\n";

std::string Text(int slot) {
  std::string text;
  Processor::String(CatalogText(slot)).toUTF8String(text);
  return text;
}

class InstallTest : public LoaderDiskTest {
 protected:
  // Runs the installer with a progress object and an error messenger (or none).
  int Install(uint32_t flags, const char16_t* marker = loadertest::kSafeholdMarker,
              bool messengers = true) {
    mbrBefore_ = sectorOf(bootImage(), 0);
    tableBefore_ = sfdiskDump(bootImage());
    progress_.records.clear();
    errors_ = std::make_unique<DaProcessor::testing::ScriptedMessenger>();
    return installRecoveryLoader(flags, messengers ? &progress_ : nullptr,
                                 messengers ? errors_.get() : nullptr, Processor::String(marker));
  }

  // The catalogue slots of the errors sent.
  std::vector<int> Errors() {
    std::vector<int> slots;
    for (const Processor::Message& message : errors_->Asked()) {
      EXPECT_EQ(message.flags, 1u);
      EXPECT_EQ(message.code, 0u);
      for (int slot : {849, 761, 820, 835, 862}) {
        if (message.text == Processor::String(CatalogText(slot))) slots.push_back(slot);
      }
    }
    return slots;
  }

  void ExpectLoaderBootSector() {
    const std::string sector = sectorOf(safeholdImage(), safeholdStart());
    const bool fat32 = layout_.safeholdBits == 32;
    const auto* code = reinterpret_cast<const char*>(resizer::fat::BootTemplate(
        fat32 ? resizer::fat::BootSet::kFat32 : resizer::fat::BootSet::kFat16, 6));
    const size_t taken = fat32 ? 90 : 62;
    EXPECT_EQ(sector.substr(0, 11), std::string(code, 11));
    EXPECT_EQ(sector.substr(3, 8), "LOADMGR0");
    EXPECT_EQ(sector.substr(11, taken - 11), safeholdBefore_.substr(11, taken - 11))
        << "the volume's parameter block stays";
    EXPECT_EQ(sector.substr(taken, 477 - taken), std::string(code + taken, 477 - taken));
    EXPECT_EQ(sector.substr(477, 11), "F11     SYS");
    EXPECT_EQ(sector.substr(488), std::string(code + 488, 24));
    EXPECT_EQ(sector.substr(510), "\x55\xAA");
  }

  // The MBR holds the engine's program and a valid record naming the safehold.
  void ExpectHook(uint8_t bios) {
    const std::string mbr = sectorOf(bootImage(), 0);
    EXPECT_EQ(mbr.substr(0, kMbrCodeBytes),
              std::string(reinterpret_cast<const char*>(kStandardMbrCode), kMbrCodeBytes));
    const hidden_partition_record record = read_hidden_partition_record(
        reinterpret_cast<const uint8_t*>(mbr.data()), false, 63, 254);
    EXPECT_TRUE(record.present && record.valid);
    EXPECT_EQ(record.value, safeholdStart());
    EXPECT_EQ(record.flags[0], bios);
    EXPECT_EQ(record.flags[1], 0x41);
    EXPECT_EQ(mbr.substr(446), mbrBefore_.substr(446)) << "the partition entries stay";
    EXPECT_EQ(sfdiskDump(bootImage()), tableBefore_);
  }

  std::vector<std::string> LoaderListing(bool marker, bool originalImages) {
    std::vector<std::string> lines = {"::/F11.SYS",          "::/F11/",
                                      "::/F11/BOOTMENU.EXE", "::/F11/F11.CFG",
                                      "::/F11/KERNEL.DAT",   "::/F11/MOUSE.COM",
                                      "::/F11/RAMDISK.DAT"};
    if (marker) lines.push_back("::/7E2F0537_E793_4461_B7B6_73A47574E9C1");
    if (originalImages) lines.insert(lines.end(), {"::/F11/KERN_OEM.DAT", "::/F11/RAMD_OEM.DAT"});
    std::sort(lines.begin(), lines.end());
    return lines;
  }

  loadertest::RecordingProgress progress_;
  std::unique_ptr<DaProcessor::testing::ScriptedMessenger> errors_;
  std::string mbrBefore_;
  std::string tableBefore_;
};

class InstallOnFat : public InstallTest, public ::testing::WithParamInterface<int> {};

TEST_P(InstallOnFat, CopiesTheFilesRewritesTheBootSectorAndHooksTheFirstBiosDisk) {
  Layout layout;
  layout.safeholdBits = GetParam();
  ASSERT_NO_FATAL_FAILURE(Build(layout));
  DaProcessor::testing::LogCapture log;
  ASSERT_EQ(Install(InstallBootSide), 1) << ::testing::PrintToString(Errors());
  EXPECT_EQ(progress_.records,
            (std::vector<std::string>{"3 0 " + Text(912), "3 20 " + Text(2480),
                                      "3 40 " + Text(1913), "2 100"}));
  ExpectLoaderBootSector();
  expectSafeholdClean();
  EXPECT_EQ(listing(safeholdVolume()), LoaderListing(true, true));
  EXPECT_EQ(fileOf(safeholdVolume(), "f11.sys"), mediumFiles["loadmgr.sys"]);
  EXPECT_EQ(fileOf(safeholdVolume(), "f11/kernel.dat"), mediumFiles["kernel.dat"]);
  EXPECT_EQ(fileOf(safeholdVolume(), "f11/kern_oem.dat"), "original kernel\n");
  EXPECT_EQ(fileOf(safeholdVolume(), "f11/ramd_oem.dat"), "original ramdisk\n");
  EXPECT_EQ(fileOf(safeholdVolume(), "f11/f11.cfg"), layout.config + kSection);
  ExpectHook(0x81);
  EXPECT_TRUE(is_mbr_hook_target(safeholdHandle()));
  const std::vector<uint16_t> logged = log.Numbers();
  EXPECT_NE(std::find(logged.begin(), logged.end(), 10), logged.end()) << "the medium";
  EXPECT_NE(std::find(logged.begin(), logged.end(), 11), logged.end()) << "the original volume";
}

INSTANTIATE_TEST_SUITE_P(Fat16And32, InstallOnFat, ::testing::Values(16, 32));

// What a case expects of the safehold and the first BIOS disk's MBR afterwards.
struct EdgeCase {
  const char* name;
  Layout layout;
  uint32_t flags;
  const char16_t* marker;
  bool messengers;
  int result;
  std::vector<int> errors;
  bool marked;          // the marker file is in the root
  bool copied;          // the medium's loader files are in the safehold
  bool originalImages;  // ramd_oem.dat and kern_oem.dat, and the section when f11.cfg has bytes
  bool bootSector;      // the boot sector starts the loader
  int hookBios;         // the hook names the safehold on this BIOS drive; 0: the MBR is unchanged
};

Layout With(void (*change)(Layout&)) {
  Layout layout;
  change(layout);
  return layout;
}

const char16_t kNoMarker[] = u"";

std::vector<EdgeCase> EdgeCases() {
  const char16_t* marker = loadertest::kSafeholdMarker;
  return {
      {"safehold disk without a BIOS number", With([](Layout& l) { l.safeholdBios = -1; }),
       InstallBootSide, marker, true, 1, {}, true, true, true, false, 0},
      {"safehold on the first BIOS disk", With([](Layout& l) { l.safeholdOnBootDisk = true; }),
       InstallBootSide, marker, true, 1, {}, true, true, true, true, 0x80},
      {"a boot manager owns the hook", With([](Layout& l) { l.bootManager = true; }),
       InstallBootSide, marker, true, 1, {}, true, true, true, true, 0},
      {"flags 5 find the labelled partition",
       With([](Layout& l) {
         l.safeholdLabel = "VELMORA SVC";
         l.safeholdType = "6";
       }),
       InstallBootSide | FindSafeholdByLabel, kNoMarker, true, 1, {}, false, false, false, true,
       0x81},
      {"flags 0 write the marker alone", Layout(), 0, marker, true, 1, {}, true, false, false,
       false, 0},
      {"flags 1 on an installed safehold", With([](Layout& l) { l.installed = true; }),
       InstallBootSide, marker, true, 1, {}, true, false, false, true, 0x81},
      {"flags 2 repair an installed safehold", With([](Layout& l) { l.installed = true; }),
       CopyLoaderFilesAlways, marker, true, 1, {}, true, true, true, false, 0},
      {"an empty f11.cfg", With([](Layout& l) { l.config.clear(); }), InstallBootSide, marker,
       true, 1, {}, true, true, true, true, 0x81},
      {"no original-system volume", With([](Layout& l) { l.originalSystem = false; }),
       InstallBootSide, marker, true, 1, {}, true, true, false, true, 0x81},
      {"no progress object and no messenger", Layout(), InstallBootSide, marker, false, 1, {}, true,
       true, true, true, 0x81},
      {"no safehold", With([](Layout& l) { l.safeholdLabel = "VELMORA"; }), InstallBootSide,
       marker, true, 0, {849}, false, false, false, false, 0},
      {"no labelled partition", Layout(), InstallBootSide | FindSafeholdByLabel, kNoMarker, true,
       0, {849}, false, false, false, false, 0},
      {"no first BIOS disk", With([](Layout& l) { l.bootBios = 0x82; }), InstallBootSide, marker,
       true, 0, {820}, true, true, true, false, 0},
  };
}

TEST_F(InstallTest, EdgeCasesOfFlagsAndMachines) {
  for (const EdgeCase& c : EdgeCases()) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(Build(c.layout));
    if (c.layout.bootManager) {
      ASSERT_NO_FATAL_FAILURE(hookSystemPartition());
    }
    EXPECT_EQ(Install(c.flags, c.marker, c.messengers), c.result);
    EXPECT_EQ(Errors(), c.errors);
    if (!c.messengers) {
      EXPECT_TRUE(progress_.records.empty());
      EXPECT_TRUE(errors_->Asked().empty());
    }

    const std::vector<std::string> files = listing(safeholdVolume());
    auto has = [&files](const std::string& path) {
      return std::find(files.begin(), files.end(), path) != files.end();
    };
    EXPECT_EQ(has("::/7E2F0537_E793_4461_B7B6_73A47574E9C1"), c.marked);
    EXPECT_EQ(has("::/F11/KERN_OEM.DAT"), c.originalImages);
    EXPECT_EQ(has("::/F11/RAMD_OEM.DAT"), c.originalImages);
    if (c.copied) {
      EXPECT_EQ(fileOf(safeholdVolume(), "f11.sys"), mediumFiles["loadmgr.sys"]);
      EXPECT_EQ(fileOf(safeholdVolume(), "f11/mouse.com"), mediumFiles["mouse.com"]);
      const bool section = c.originalImages && !c.layout.config.empty();
      EXPECT_EQ(fileOf(safeholdVolume(), "f11/f11.cfg"),
                c.layout.config + (section ? kSection : ""));
    } else if (c.layout.installed) {
      EXPECT_EQ(fileOf(safeholdVolume(), "f11.sys"), oldContents("f11.sys"));
    } else {
      EXPECT_FALSE(has("::/F11.SYS"));
    }
    if (c.bootSector) {
      ExpectLoaderBootSector();
    } else {
      EXPECT_EQ(sectorOf(safeholdImage(), safeholdStart()), safeholdBefore_);
    }
    if (c.hookBios) {
      ExpectHook(uint8_t(c.hookBios));
    } else {
      EXPECT_EQ(sectorOf(bootImage(), 0), mbrBefore_);
    }
    expectSafeholdClean();
  }
}

// The engine's MBR-hook operations write the engine's program with the record, the hook-target
// test names the partition, and a loader owns the hook only while its files are there.
TEST_F(InstallTest, TheHookOperationsAndTheOwnersFiles) {
  ASSERT_NO_FATAL_FAILURE(Build(Layout()));
  mbrBefore_ = sectorOf(bootImage(), 0);
  tableBefore_ = sfdiskDump(bootImage());
  ASSERT_NO_FATAL_FAILURE(hookSystemPartition());
  const std::string mbr = sectorOf(bootImage(), 0);
  EXPECT_EQ(mbr.substr(0, kMbrCodeBytes),
            std::string(reinterpret_cast<const char*>(kStandardMbrCode), kMbrCodeBytes));
  EXPECT_EQ(Processor::LoadLe<uint32_t>(mbr.data() + 426), loadertest::kSystemStart);
  EXPECT_EQ(mbr.substr(446), mbrBefore_.substr(446));
  EXPECT_EQ(sfdiskDump(bootImage()), tableBefore_);
  EXPECT_TRUE(is_mbr_hook_target(systemHandle()));
  EXPECT_FALSE(is_mbr_hook_target(safeholdHandle()));

  EXPECT_FALSE(isRecoveryLoaderInstalled()) << "no loader files";
  putFile(systemVolume(), "loadmgr.sys", "boot manager\n");
  EXPECT_FALSE(isRecoveryLoaderInstalled()) << "no loadmgr folder";
  putFile(systemVolume(), "loadmgr/x.bin", "boot manager's sector\n");
  EXPECT_TRUE(isRecoveryLoaderInstalled());
  EXPECT_EQ(sectorOf(bootImage(), 0), mbr) << "the test only reads";
}

// A configuration longer than the 64 KiB read gets the section at its end, not over byte 65,536.
TEST_F(InstallTest, TheSectionGoesBehindAConfigurationLongerThanTheRead) {
  Layout layout;
  for (int line = 0; layout.config.size() < 70 * 1024; ++line)
    layout.config += "title entry " + std::to_string(line) + "\r\n";
  ASSERT_NO_FATAL_FAILURE(Build(layout));
  ASSERT_EQ(Install(InstallBootSide), 1);
  EXPECT_EQ(fileOf(safeholdVolume(), "f11/f11.cfg"), layout.config + kSection);
  expectSafeholdClean();
}

// A boot sector that is no FAT boot sector is left as it is, and the installer says so.
TEST_F(InstallTest, ABootSectorWithoutItsSignatureIsNotPatched) {
  Layout layout;
  layout.safeholdLabel = "VELMORA SVC";
  layout.safeholdType = "6";
  ASSERT_NO_FATAL_FAILURE(Build(layout));
  std::string image = vtest::ReadFileBytes(safeholdImage());
  const uint64_t signature = uint64_t(safeholdStart()) * 512 + 510;
  image[signature] = 0;
  image[signature + 1] = 0;
  vtest::WriteFileBytes(safeholdImage(), image);
  const std::string before = sectorOf(safeholdImage(), safeholdStart());
  EXPECT_EQ(Install(InstallBootSide | FindSafeholdByLabel, u""), 0);
  EXPECT_EQ(Errors(), std::vector<int>{835});
  EXPECT_EQ(sectorOf(safeholdImage(), safeholdStart()), before);
  EXPECT_EQ(sectorOf(bootImage(), 0), mbrBefore_);
}

TEST_F(InstallTest, TheTestsTheWizardsAskFirst) {
  Layout layout;
  layout.safeholdLabel = "VELMORA SVC";
  layout.safeholdType = "6";
  ASSERT_NO_FATAL_FAILURE(Build(layout));
  EXPECT_EQ(findSafeholdByLabel(), uint32_t(safeholdHandle()));
  EXPECT_TRUE(canInstallRecoveryLoader()) << "the medium holds the loader folder";
  std::filesystem::remove(mediumFolder() + "/mouse.com");
  EXPECT_FALSE(canInstallRecoveryLoader()) << "a file missing on the medium and no place";
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
