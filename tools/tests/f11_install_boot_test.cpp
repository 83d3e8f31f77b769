// The recovery loader as the installer leaves it, booted: a safehold on the first or the second
// BIOS disk gets the loader's files (its "loadmgr.sys" a marker program), the loader boot sector
// and the first BIOS disk's MBR record through installRecoveryLoader over the real engine; qemu
// then boots the disks, F11 starts the loader and, after a key, the MBR boots the system
// partition without F11.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "core/byte_order.h"

#include "testing/checker.h"
#include "testing/temp_dir.h"
#include "wizards/loader/recovery_loader.h"
#include "wizards/tests/loader/loader_fixture.h"

namespace VELMORA_TEST_FILE {
namespace {

const char kLoaderMarker[] = "VELMORA F11 LOADER STARTED";
// What the boot sector of mkfs.fat says, here the system partition's.
const char kSystemBootText[] = "This is not a bootable disk";

class F11InstallBootTest : public loadertest::LoaderDiskTest {
 protected:
  // mkfs.fat --offset leaves the hidden-sector count at 0; formatted inside its partition, as on
  // a real disk, a volume counts the sectors before it there, and the loader boot sector finds
  // its root directory through that count.
  void CountHiddenSectors() {
    uint8_t count[4];
    Processor::StoreLe<uint32_t>(count, safeholdStart());
    std::fstream image(safeholdImage(), std::ios::in | std::ios::out | std::ios::binary);
    image.seekp(std::streamoff(uint64_t(safeholdStart()) * loadertest::kSectorBytes + 28));
    image.write(reinterpret_cast<const char*>(count), sizeof count);
    ASSERT_TRUE(image.good());
  }

  void InstallAndBoot(bool onBootDisk);

  std::string Script(const std::string& name) {
    const char* source = std::getenv("VELMORA_SOURCE_DIR");
    return std::string(source ? source : ".") + "/tools/tests/" + name;
  }
};

// Installs the loader onto a safehold on the first BIOS disk or on the second, and boots.
void F11InstallBootTest::InstallAndBoot(bool onBootDisk) {
  for (const char* tool : {"nasm", "qemu-system-i386"}) {
    if (!vtest::HaveTool(tool)) GTEST_SKIP() << tool << " is missing";
  }
  loadertest::Layout layout;
  layout.safeholdOnBootDisk = onBootDisk;
  layout.originalSystem = false;
  Build(layout);
  CountHiddenSectors();
  const vtest::CheckerResult assembled = vtest::RunChecker(
      {"nasm", "-f", "bin", "-Werror", std::string("-DMARKER=\"") + kLoaderMarker + "\"",
       "-o", mediumFolder() + "/loadmgr.sys", Script("marker_program.asm")});
  ASSERT_EQ(assembled.exit_code, 0) << assembled.err;

  ASSERT_EQ(wizards::installRecoveryLoader(wizards::InstallBootSide, nullptr, nullptr,
                                           Processor::String(loadertest::kSafeholdMarker)),
            1);

  const std::string scratch = temp_ / "boot";
  const vtest::CheckerResult booted = vtest::RunChecker(
      {"bash", Script("boot_keys.sh"), scratch, bootImage(), onBootDisk ? "-" : safeholdImage(),
       "Booting from Hard Disk", "f11", kLoaderMarker, "ret", kSystemBootText},
      {}, 180);
  if (booted.exit_code == 77) GTEST_SKIP() << booted.out;
  ASSERT_EQ(booted.exit_code, 0) << booted.out << booted.err;
  EXPECT_EQ(vtest::ReadFileBytes(scratch + "/serial.txt"), std::string(kLoaderMarker) + "\r\n")
      << "the loader's marker on COM1";
}

TEST_F(F11InstallBootTest, OnTheFirstBiosDiskF11StartsTheLoaderAndWithoutItTheSystemBoots) {
  InstallAndBoot(true);
}

TEST_F(F11InstallBootTest, OnTheSecondBiosDiskF11StartsTheLoaderFromDrive81h) {
  InstallAndBoot(false);
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
