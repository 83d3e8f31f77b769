#include "wizards/tests/loader/loader_fixture.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/message_catalogue.h"
#include "disk/da_engine.h"
#include "disk/da_journal.h"
#include "disk/disk_trees.h"
#include "disk/holder.h"
#include "disk/mbr_hook.h"
#include "disk/stddisk.h"
#include "disk/tests/disk_fixture.h"
#include "files/posix_dir.h"
#include "fsproc/generic/processor_groups.h"
#include "operations/tests/fat_volume.h"
#include "testing/checker.h"

namespace loadertest {

namespace {

void RunTool(const std::vector<std::string>& argv) {
  const vtest::CheckerResult result = vtest::RunChecker(argv);
  ASSERT_EQ(result.exit_code, 0) << argv[0] << ": " << result.out << result.err;
}

std::string TableLine(uint32_t start, uint32_t size, const char* type, bool bootable = false) {
  return "start=" + std::to_string(start) + ", size=" + std::to_string(size) + ", type=" + type +
         (bootable ? ", bootable" : "") + "\n";
}

constexpr uint32_t kMeasuredSpeed = 100 << 20;

// FAT32 needs 65525 clusters of one sector; FAT16 is kept small.
uint32_t SafeholdSectors(int bits) { return bits == 32 ? 69632 : 16384; }

}  // namespace

// The medium: a drive letter of kind 133 whose paths map onto the test's folder.
class LoaderDiskTest::MediumDrive : public MountManager::DriveHandler {
 public:
  explicit MediumDrive(std::string root) : root_(std::move(root)) {
    MountManager::TakeLetter(this, letter_, u'R');
  }
  ~MediumDrive() override { MountManager::TakeLetter(this, letter_, 0); }
  std::unique_ptr<rio_dir> OpenDirectory(const std::u16string& path) override {
    std::string local = root_;
    for (char16_t unit : path) local.push_back(unit == u'\\' ? '/' : char(unit));
    while (local.size() > 1 && local.back() == '/') local.pop_back();
    return std::make_unique<posix_dir>(local);
  }
  int32_t Kind() override { return dk_cdrom; }
  void Release() override {}

 private:
  std::string root_;
  char16_t letter_ = 0;
};

LoaderDiskTest::LoaderDiskTest() = default;
LoaderDiskTest::~LoaderDiskTest() = default;

void LoaderDiskTest::SetUp() {
  for (const char* tool : {"mkfs.fat", "fsck.fat", "mcopy", "mdir", "mmd"})
    if (!vtest::HaveTool(tool)) GTEST_SKIP() << tool << " is missing";
  if (!dtest::HaveSfdisk()) GTEST_SKIP() << "sfdisk is missing";
  ASSERT_TRUE(LoadMessageCatalogFile(VELMORA_MESSAGE_CATALOGUE));
  RegisterFSProcessors();
}

std::string LoaderDiskTest::oldContents(const std::string& path) {
  std::string text;
  while (text.size() < 3000) text += "old " + path + "\n";
  return text;
}

void LoaderDiskTest::madeSafehold(uint32_t start, uint32_t sectors) {
  safeholdStart_ = start;
  safeholdSectors_ = sectors;
}

void LoaderDiskTest::Build(const Layout& layout) {
  layout_ = layout;
  computer_.emplace(dtest::ImageComputer::kLocal);
  const uint32_t sectors = SafeholdSectors(layout.safeholdBits);
  safeholdSectors_ = sectors;
  std::string bootTable = TableLine(kSystemStart, kSystemSectors, "6", true);
  std::string safeholdTable;
  if (layout.safeholdOnBootDisk) {
    safeholdStart_ = kSystemStart + kSystemSectors;
    bootTable += TableLine(safeholdStart_, sectors, layout.safeholdType);
  } else {
    safeholdStart_ = 4096;
    safeholdTable = layout.safeholdMade
                        ? TableLine(safeholdStart_, sectors, layout.safeholdType)
                        : TableLine(kSystemStart, kSystemSectors, "6");
  }
  bootDisk_ = computer_->AddDisk(bootTable, 0x5eed1101, layout.bootBios,
                                 kSystemStart + kSystemSectors + sectors + 2048);
  ASSERT_NE(bootDisk_, nullptr);
  safeholdDisk_ = bootDisk_;
  safeholdImageIndex_ = 0;
  if (!layout.safeholdOnBootDisk) {
    // Unmade, the safehold has the room after a data partition, as on the first BIOS disk.
    const uint32_t diskSectors = layout.safeholdMade
                                     ? safeholdStart_ + sectors
                                     : kSystemStart + kSystemSectors + sectors + 2048;
    safeholdDisk_ =
        computer_->AddDisk(safeholdTable, 0x5eed1102, layout.safeholdBios, diskSectors);
    ASSERT_NE(safeholdDisk_, nullptr);
    safeholdImageIndex_ = 1;
  }
  DaProcessor::testing::FormatFatVolume(bootImage(), kSystemStart, kSystemSectors, 16, "SYSTEM");
  if (layout.safeholdMade) {
    DaProcessor::testing::FormatFatVolume(safeholdImage(), safeholdStart_, sectors,
                                          layout.safeholdBits, layout.safeholdLabel);
  } else {
    DaProcessor::testing::FormatFatVolume(safeholdImage(), kSystemStart, kSystemSectors, 16, "DATA");
  }
  putFile(systemVolume(), "IO.SYS", "the installed system\n");
  if (layout.originalSystem) {
    putFile(systemVolume(), "7BD6132B_A80E_4891_B380_33AF0F372972", "");
    putFile(systemVolume(), "f11/ramdisk.dat", "original ramdisk\n");
    putFile(systemVolume(), "f11/kernel.dat", "original kernel\n");
  }
  if (layout.installed) {
    for (const char* path : {"f11.sys", "f11/f11.cfg", "f11/bootmenu.exe", "f11/mouse.com",
                             "f11/ramdisk.dat", "f11/kernel.dat"}) {
      putFile(safeholdVolume(), path, oldContents(path));
    }
  }
  if (layout.bootManager) {
    putFile(systemVolume(), "loadmgr.sys", "boot manager\n");
    putFile(systemVolume(), "loadmgr/bootsect.sys", "boot manager's sector\n");
  }
  mediumFiles = {{"loadmgr.sys", "loader program\n"}, {"f11.cfg", layout.config},
                 {"bootmenu.exe", "menu\n"},          {"mouse.com", "mouse\n"},
                 {"ramdisk.dat", "loader ramdisk\n"}, {"kernel.dat", "loader kernel\n"}};
  std::filesystem::create_directories(mediumFolder());
  for (const auto& [name, bytes] : mediumFiles) vtest::WriteFileBytes(mediumFolder() + "/" + name, bytes);
  medium_ = std::make_unique<MediumDrive>(temp_ / "medium");
  // The scan's read-speed test of each disk costs a second and is not what is tested here.
  for (stddisk* disk : {bootDisk_, safeholdDisk_}) disk->speed = kMeasuredSpeed;
  computer_->Refresh();
  // The state the journal's undo and commit replay from, as the engine's rescan leaves it.
  make_saved_copy(*bootDisk_);
  if (safeholdDisk_ != bootDisk_) make_saved_copy(*safeholdDisk_);
  da_refresh();
  safeholdBefore_ = sectorOf(safeholdImage(), safeholdStart_);
}

void LoaderDiskTest::hookSystemPartition() {
  ASSERT_TRUE(lock_mbr_hook_table(*bootDisk_));
  mbr_hook_record record;
  record.start_sector = kSystemStart;
  record.bios_drive = 0x80;
  set_mbr_hook(*bootDisk_, record, 0);
  ASSERT_TRUE(unlock_mbr_hook_table(*bootDisk_));
}

const std::string& LoaderDiskTest::safeholdImage() const {
  return computer_->image(safeholdImageIndex_);
}

const std::string& LoaderDiskTest::bootImage() const { return computer_->image(0); }

namespace {

int32_t HandleAt(stddisk* disk, uint32_t start) {
  for (holder* node = disk->partitions.first; node; node = node->next)
    if (node->is_partition() && node->start == start) return node->get_handle();
  return 0;
}

}  // namespace

int32_t LoaderDiskTest::safeholdHandle() const { return HandleAt(safeholdDisk_, safeholdStart_); }

int32_t LoaderDiskTest::systemHandle() const { return HandleAt(bootDisk_, kSystemStart); }

std::string LoaderDiskTest::sectorOf(const std::string& image, uint32_t sector) {
  std::ifstream in(image, std::ios::binary);
  in.seekg(std::streamoff(uint64_t(sector) * kSectorBytes));
  std::string bytes(kSectorBytes, '\0');
  in.read(bytes.data(), kSectorBytes);
  return bytes;
}

std::string LoaderDiskTest::safeholdVolume() const {
  return safeholdImage() + "@@" + std::to_string(uint64_t(safeholdStart_) * kSectorBytes);
}

std::string LoaderDiskTest::systemVolume() const {
  return bootImage() + "@@" + std::to_string(uint64_t(kSystemStart) * kSectorBytes);
}

std::vector<std::string> LoaderDiskTest::listing(const std::string& volume) {
  const vtest::CheckerResult listed = vtest::RunChecker({"mdir", "-/", "-b", "-i", volume, "::"});
  // mdir fails on an empty root.
  EXPECT_TRUE(listed.exit_code == 0 || listed.out.empty()) << listed.err;
  std::vector<std::string> lines;
  std::istringstream in(listed.out);
  for (std::string line; std::getline(in, line);) {
    if (line.empty()) continue;
    std::transform(line.begin(), line.end(), line.begin(),
                   [](unsigned char c) { return char(std::toupper(c)); });
    lines.push_back(line);
  }
  std::sort(lines.begin(), lines.end());
  return lines;
}

std::optional<std::string> LoaderDiskTest::fileOf(const std::string& volume,
                                                  const std::string& path) {
  const std::string out = temp_ / "extracted";
  std::filesystem::remove(out);
  const vtest::CheckerResult copied =
      vtest::RunChecker({"mcopy", "-n", "-i", volume, "::/" + path, out});
  if (copied.exit_code != 0) return std::nullopt;
  return vtest::ReadFileBytes(out);
}

void LoaderDiskTest::putFile(const std::string& volume, const std::string& path,
                             const std::string& bytes) {
  const std::string source = temp_ / "put";
  vtest::WriteFileBytes(source, bytes);
  const size_t slash = path.rfind('/');
  if (slash != std::string::npos) {
    // An existing folder makes mmd fail; that is fine.
    vtest::RunChecker({"mmd", "-D", "s", "-i", volume, "::/" + path.substr(0, slash)});
  }
  RunTool({"mcopy", "-o", "-i", volume, source, "::/" + path});
}

void LoaderDiskTest::expectSafeholdClean() {
  const std::string copy = temp_ / "safehold.img";
  vtest::WriteFileBytes(copy, vtest::ReadFileBytes(safeholdImage())
                                  .substr(uint64_t(safeholdStart_) * kSectorBytes,
                                          uint64_t(safeholdSectors()) * kSectorBytes));
  const vtest::CheckerResult checked = vtest::RunChecker({"fsck.fat", "-n", copy});
  EXPECT_EQ(checked.exit_code, 0) << checked.out << checked.err;
}

std::string LoaderDiskTest::sfdiskDump(const std::string& image) {
  const vtest::CheckerResult dumped = vtest::RunChecker({"sfdisk", "-d", image});
  EXPECT_EQ(dumped.exit_code, 0) << dumped.err;
  return dumped.out;
}

}  // namespace loadertest
