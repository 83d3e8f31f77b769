#include "diskadmin/tests/properties_fixture.h"

#include "core/size_text.h"
#include "disk/da_engine.h"
#include "disk/stddisk.h"
#include "disk/tests/disk_fixture.h"
#include "diskadmin/da_partition_property.h"
#include "diskadmin/da_texts.h"
#include "graphics/event_wait.h"
#include "testing/checker.h"
#include "testing/machine_needs.h"
#include "testing/temp_dir.h"
#include "toolkit/layout/packer.h"
#include "widgets/elements/icon_item.h"
#include "widgets/elements/simple_list.h"

namespace datest {
namespace {

constexpr uint32_t kDiskSectors = 250000;
const char kTable[] =
    "label: dos\n"
    "start=2048, size=40960, type=6\n"
    "start=43008, size=141312, type=c\n"
    "start=184320, size=32768, type=83\n"
    "start=217088, size=32768, type=7\n";

std::string sectors(uint32_t count) { return std::to_string(count); }

// The four volumes, written once per program into an image the tests copy.
class SharedImage {
 public:
  SharedImage() {
    path = dtest::MakeImage(folder, "four.img", kDiskSectors, kTable);
    makeFat(path, kFat16, "16");
    makeFat(path, kFat32, "32");
    // The ext3 processor reads 128-byte inodes without a resize inode.
    runTool({"mke2fs", "-q", "-F", "-t", "ext3", "-I", "128", "-O", "^resize_inode", "-L",
             "ext3", "-E", "offset=" + std::to_string(uint64_t(kExt3.start) * 512), path,
             std::to_string(kExt3.size / 2) + "k"});
    const std::string ntfs = folder / "ntfs.img";
    runTool({"truncate", "-s", std::to_string(uint64_t(kNtfs.size) * 512), ntfs});
    runTool({"mkntfs", "-F", "-Q", "-q", "-p", sectors(kNtfs.start), "-L", "NTFS", ntfs});
    runTool({"dd", "if=" + ntfs, "of=" + path, "bs=512", "seek=" + sectors(kNtfs.start),
             "conv=notrunc,sparse", "status=none"});
  }

  vtest::TempDir folder;
  std::string path;
};

const SharedImage& sharedImage() {
  static const SharedImage image;
  return image;
}

}  // namespace

bool runTool(const std::vector<std::string>& argv) {
  const vtest::CheckerResult made = vtest::RunChecker(argv);
  EXPECT_EQ(made.exit_code, 0) << argv[0] << ": " << made.out << made.err;
  return made.exit_code == 0;
}

std::string cutOut(const std::string& image, const Volume& volume, const std::string& path) {
  runTool({"dd", "if=" + image, "of=" + path, "bs=512", "skip=" + sectors(volume.start),
           "count=" + sectors(volume.size), "conv=sparse", "status=none"});
  return path;
}

void makeFat(const std::string& image, const Volume& volume, const char* bits) {
  runTool({"mkfs.fat", "-F", bits, "-n", volume.name, "--offset=" + sectors(volume.start), image,
           std::to_string(volume.size / 2)});
}

std::string ascii(const std::u16string& text) {
  std::string out;
  for (char16_t unit : text) out += unit < 0x80 ? char(unit) : '?';
  return out;
}

std::string ascii(const FXUnicodeString& text) { return ascii(datest::text(text)); }

std::string sizeText(uint64_t bytes) {
  return ascii(diskadmin::fromProcessorString(Processor::FormatSize(
      double(bytes), Processor::kAutoSizeUnit, Processor::kAutoSizeDecimals)));
}

std::string catalogueAscii(int slot) { return ascii(diskadmin::catalogue(slot)); }

int WatchedEngine::Command(int code, intptr_t value) {
  if (code == 24 && value == 1 && examinations++ == 0 && beforeExamination) beforeExamination();
  if (code == 107 && value == 1) ++cancels;
  return real.Command(code, value);
}

int PropertiesDiskTest::Engine::InitFlags() const {
  return ApplyTest::InitFlags() & ~kInitScanWithoutLocks;
}

void PropertiesDiskTest::SetUp() {
  engine.SetUp();
  if (IsSkipped()) return;
  for (const char* tool :
       {"mkfs.fat", "mke2fs", "mkntfs", "mmd", "fsck.fat", "dumpe2fs", "ntfsinfo"})
    if (!vtest::HaveTool(tool)) return vtest::MachineLacks(tool);
  ready = true;
  appStartsEngine = false;
  ViewsScreenTest::SetUp();
  watched = std::make_unique<WatchedEngine>(DaProcessor::Engine());
  DaProcessor::SetEngine(watched.get());
}

void PropertiesDiskTest::TearDown() {
  if (ready) {
    delete view;
    view = nullptr;
    ViewsScreenTest::TearDown();
    DaProcessor::SetEngine(nullptr);
  }
  engine.TearDown();
}

stddisk* PropertiesDiskTest::attachOffGui(const std::function<stddisk*()>& attach) {
  // Disks arrive off the GUI thread's lock in the program (the device events' thread); attaching
  // them under it would take the callback stack's lock inside the GUI lock, the reverse of a commit.
  const int levels = GrGiveUpGui();
  stddisk* disk = attach();
  GrTakeBackGui(levels);
  return disk;
}

stddisk* PropertiesDiskTest::attachFourVolumes() {
  stddisk* disk = attachOffGui([this] { return engine.CopyDisk(sharedImage().path); });
  selectComputer();
  return disk;
}

void PropertiesDiskTest::selectComputer() { da_command(36, engine.computerHandle()); }

void PropertiesDiskTest::pick(stddisk* disk, uint32_t start) {
  if (!browser) makeBrowser();
  da_command(42, disk->handle);
  da_command(48, start);
  std::unique_ptr<FXVBrowserItem> item(browser->findDaItemForEngineSelection());
  ASSERT_NE(item, nullptr);
  browser->setCurrentItem(item.get(), false);
}

FXVDaPropertyView* PropertiesDiskTest::openView() {
  makeShell(600, 400);
  view = new FXVDaPropertyView(shell, browser.get(), 0x30000C00, 0, 0, 600, 400);
  showShell();
  return view;
}

std::vector<std::pair<std::string, std::string>> PropertiesDiskTest::rows(int32_t type) {
  if (shell == nullptr) makeShell(600, 400);
  auto* frame = new FXHorizontalFrame(shell, 0xc00, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  FXVDaParitionProperty page(browser.get(), type);
  page.attach(frame);
  page.createPage(frame);
  std::vector<std::pair<std::string, std::string>> shown;
  if (FXVSimpleList* list = page.getDetailsList())
    for (FXVIconItem* row = list->firstItem(); row != nullptr; row = list->nextItem())
      shown.push_back({ascii(row->getCellText(0)), ascii(row->getCellText(1))});
  delete frame;
  return shown;
}

std::string PropertiesDiskTest::row(int32_t type, int captions, int32_t index) {
  const std::string caption = ascii(diskadmin::catalogue(captions).section(index, u'\t'));
  for (const auto& [name, value] : rows(type))
    if (name == caption) return value;
  ADD_FAILURE() << "page " << type << " has no row " << index << " (" << caption << ")";
  return {};
}

}  // namespace datest
