#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "disk/device_record.h"
#include "disk/tests/system_fixture.h"
#include "mounting/cdrom_handler.h"
#include "mounting/generic_handler.h"
#include "mounting/linux_mount_manager.h"

namespace VELMORA_TEST_FILE {

namespace {

// A letter held by something else, as a partition's volume handler holds it.
class TakenLetter : public MountManager::DriveHandler {
 public:
  std::unique_ptr<rio_dir> OpenDirectory(const std::u16string&) override { return nullptr; }
  int32_t Kind() override { return dk_local; }
};

struct Machine {
  std::vector<std::string> floppies = {};    // system paths of readable floppy nodes
  std::vector<std::string> removables = {};  // device paths the disk map lists as removable
  std::vector<std::string> cdroms = {};      // entries of the CD/DVD directory
  std::string cdrom_directory = "/dev/cdroms";
  std::string taken = {};  // letters the partitions hold
};

struct Drive {
  char letter;
  int32_t kind;
  std::string path;
  bool operator==(const Drive&) const = default;
};

void PrintTo(const Drive& drive, std::ostream* out) {
  *out << drive.letter << ": " << drive.kind << " " << drive.path;
}

void Build(dtest::SystemFixture& system, const Machine& machine) {
  for (const std::string& path : machine.floppies) system.Write(path, "");
  uint32_t key = 1;
  for (const std::string& path : machine.removables) {
    device_record record;
    record.device_path = path;
    record.flags |= kDeviceRemovable;
    disk_map()[key++] = record;
  }
  // A fixed disk among them is not a drive.
  disk_map()[key].device_path = "/dev/hda";
  if (!machine.cdroms.empty()) system.Write(machine.cdrom_directory + "/.hidden", "");
  for (const std::string& name : machine.cdroms) {
    system.Write(machine.cdrom_directory + "/" + name, "");
  }
  for (char letter : machine.taken) {
    char16_t held = 0;
    MountManager::TakeLetter(new TakenLetter, held, char16_t(letter));
  }
}

std::vector<Drive> Drives(const MountManager& manager) {
  std::vector<Drive> drives;
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    MountManager::DriveHandler* handler = manager.HandlerOf(char16_t(letter));
    if (auto* generic = dynamic_cast<LinuxMountManager::GenericHandler*>(handler)) {
      drives.push_back({letter, generic->Kind(), generic->device_path()});
    } else if (auto* cdrom = dynamic_cast<LinuxMountManager::CDROMHandler*>(handler)) {
      drives.push_back({letter, cdrom->Kind(), cdrom->device_path()});
    }
  }
  return drives;
}

// The drives a scan of the machine finds.
std::vector<Drive> Scan(const Machine& machine) {
  dtest::SystemFixture system;
  LinuxMountManager manager;
  Build(system, machine);
  manager.ScanDevices();
  std::vector<Drive> drives = Drives(manager);
  manager.UnmountAll();
  return drives;
}

TEST(ScanDevices, GivesFloppiesRemovablesAndDiscsTheFirstFreeLetters) {
  struct Case {
    const char* name;
    Machine machine;
    std::vector<Drive> drives;
  };
  const std::vector<Case> cases = {
      {"devfs floppy on A",
       {.floppies = {"/devfs/floppy/0"}},
       {{'A', dk_floppy, "/devfs/floppy/0"}}},
      {"classic names win over devfs ones",
       {.floppies = {"/dev/floppy/0", "/devfs/floppy/0", "/dev/floppy/1"}},
       {{'A', dk_floppy, "/dev/floppy/0"}, {'B', dk_floppy, "/dev/floppy/1"}}},
      {"two removables take A and B, the disc C",
       {.removables = {"/dev/sdb", "/dev/sdc"}, .cdroms = {"cdrom0"}},
       {{'A', dk_removable_scsi, "/dev/sdb"},
        {'B', dk_removable_scsi, "/dev/sdc"},
        {'C', dk_cdrom, "/dev/cdroms/cdrom0"}}},
      {"a removable takes B beside a floppy",
       {.floppies = {"/dev/floppy/0"}, .removables = {"/dev/sdb"}},
       {{'A', dk_floppy, "/dev/floppy/0"}, {'B', dk_removable_scsi, "/dev/sdb"}}},
      {"three devices on A to C put the disc on D",
       {.floppies = {"/dev/floppy/0", "/dev/floppy/1"},
        .removables = {"/dev/sdb"},
        .cdroms = {"cdrom0"}},
       {{'A', dk_floppy, "/dev/floppy/0"},
        {'B', dk_floppy, "/dev/floppy/1"},
        {'C', dk_removable_scsi, "/dev/sdb"},
        {'D', dk_cdrom, "/dev/cdroms/cdrom0"}}},
      {"partitions on C to E put the disc on F",
       {.cdroms = {"cdrom0"}, .taken = "CDE"},
       {{'F', dk_cdrom, "/dev/cdroms/cdrom0"}}},
      {"the kernel's drive names without a disc directory, in drive order",
       {.cdroms = {"sr10", "sr2", "sr", "srx", "sda"}, .cdrom_directory = "/dev"},
       {{'C', dk_cdrom, "/dev/sr2"}, {'D', dk_cdrom, "/dev/sr10"}}},
      {"devfs disc directory",
       {.cdroms = {"cdrom0"}, .cdrom_directory = "/devfs/cdroms"},
       {{'C', dk_cdrom, "/devfs/cdroms/cdrom0"}}},
      {"a partition's A stays, the floppy gets none",
       {.floppies = {"/dev/floppy/0"}, .taken = "A"},
       {}},
      {"no letter past Z",
       {.removables = {"/dev/sdb"}, .cdroms = {"cdrom0"}, .taken = "ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
       {}},
      {"the last letter",
       {.removables = {"/dev/sdb", "/dev/sdc"}, .taken = "ABCDEFGHIJKLMNOPQRSTUVWXY"},
       {{'Z', dk_removable_scsi, "/dev/sdb"}}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    EXPECT_EQ(Scan(test.machine), test.drives);
  }
}

TEST(ScanDevices, RunsOncePerManager) {
  dtest::SystemFixture system;
  LinuxMountManager manager;
  Build(system, {.floppies = {"/dev/floppy/0"}, .cdroms = {"cdrom0"}});
  manager.ScanDevices();
  EXPECT_EQ(manager.FreeLetters(), 0x3FFFFFFu & ~0b101u);
  manager.UnmountAll();
  manager.ScanDevices();
  EXPECT_EQ(manager.FreeLetters(), 0x3FFFFFFu);
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
