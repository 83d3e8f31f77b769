// The properties view over the real engine's model of file-backed disks whose file systems the
// checkers' own makers wrote: the pages' rows against what fsck.fat, dumpe2fs and ntfsinfo read,
// the examination of a file system the engine has not examined yet, and the dialog closed while
// that examination runs.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "core/size_text.h"
#include "disk/da_engine.h"
#include "disk/stddisk.h"
#include "disk/tests/apply_fixture.h"
#include "disk/tests/disk_fixture.h"
#include "diskadmin/da_items.h"
#include "diskadmin/da_partition_property.h"
#include "diskadmin/da_processor.h"
#include "diskadmin/da_properties.h"
#include "diskadmin/da_properties_dialog.h"
#include "diskadmin/da_property_view.h"
#include "diskadmin/da_texts.h"
#include "diskadmin/tests/views_fixture.h"
#include "operations/engine_seam.h"
#include "testing/checker.h"
#include "testing/machine_needs.h"
#include "testing/temp_dir.h"
#include "toolkit/controls/tree_list.h"
#include "toolkit/layout/packer.h"
#include "widgets/elements/icon_item.h"
#include "widgets/elements/simple_list.h"

namespace VELMORA_TEST_FILE {
namespace {

using Page = FXVDaParitionProperty;

// One disk of four primaries, each formatted by its own maker.
constexpr uint32_t kDiskSectors = 250000;
struct Volume {
  const char* name;
  uint32_t start;
  uint32_t size;
  int32_t fsKind;
};
const Volume kFat16{"FAT16", 2048, 40960, 8};
const Volume kFat32{"FAT32", 43008, 141312, 9};
const Volume kExt3{"ext3", 184320, 32768, 3};
const Volume kNtfs{"NTFS", 217088, 32768, 6};
const char kTable[] =
    "label: dos\n"
    "start=2048, size=40960, type=6\n"
    "start=43008, size=141312, type=c\n"
    "start=184320, size=32768, type=83\n"
    "start=217088, size=32768, type=7\n";

bool run(const std::vector<std::string>& argv) {
  const vtest::CheckerResult made = vtest::RunChecker(argv);
  EXPECT_EQ(made.exit_code, 0) << argv[0] << ": " << made.out << made.err;
  return made.exit_code == 0;
}

std::string sectors(uint32_t count) { return std::to_string(count); }

// The sectors of the volume as a file of its own, for the makers and checkers without an offset.
std::string cutOut(const std::string& image, const Volume& volume, const std::string& path) {
  run({"dd", "if=" + image, "of=" + path, "bs=512", "skip=" + sectors(volume.start),
       "count=" + sectors(volume.size), "conv=sparse", "status=none"});
  return path;
}

void putBack(const std::string& path, const Volume& volume, const std::string& image) {
  run({"dd", "if=" + path, "of=" + image, "bs=512", "seek=" + sectors(volume.start),
       "conv=notrunc,sparse", "status=none"});
}

void makeFat(const std::string& image, const Volume& volume, const char* bits) {
  run({"mkfs.fat", "-F", bits, "-n", volume.name, "--offset=" + sectors(volume.start), image,
       std::to_string(volume.size / 2)});
}

// The four volumes, written once per program into an image the tests copy.
class SharedImage {
 public:
  SharedImage() {
    path = dtest::MakeImage(folder, "four.img", kDiskSectors, kTable);
    makeFat(path, kFat16, "16");
    makeFat(path, kFat32, "32");
    // The ext3 processor reads 128-byte inodes without a resize inode.
    run({"mke2fs", "-q", "-F", "-t", "ext3", "-I", "128", "-O", "^resize_inode", "-L", "ext3",
         "-E", "offset=" + std::to_string(uint64_t(kExt3.start) * 512), path,
         std::to_string(kExt3.size / 2) + "k"});
    const std::string ntfs = (folder / "ntfs.img");
    run({"truncate", "-s", std::to_string(uint64_t(kNtfs.size) * 512), ntfs});
    run({"mkntfs", "-F", "-Q", "-q", "-p", sectors(kNtfs.start), "-L", "NTFS", ntfs});
    putBack(ntfs, kNtfs, path);
  }

  vtest::TempDir folder;
  std::string path;
};

const SharedImage& sharedImage() {
  static const SharedImage image;
  return image;
}

// "name: value" lines of a checker's output, the value's first number.
std::map<std::string, uint64_t> numbersByName(const std::string& text, char separator) {
  std::map<std::string, uint64_t> numbers;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    const size_t at = line.find(separator);
    if (at == std::string::npos) continue;
    std::string name = line.substr(0, at);
    while (!name.empty() && (name.front() == ' ' || name.front() == '\t')) name.erase(0, 1);
    std::smatch number;
    const std::string rest = line.substr(at + 1);
    if (std::regex_search(rest, number, std::regex("[0-9]+")))
      numbers[name] = std::stoull(number.str());
  }
  return numbers;
}

// The first number of the line that matches, read through the pattern's first group.
uint64_t numberOf(const std::string& text, const std::string& pattern) {
  std::smatch found;
  if (!std::regex_search(text, found, std::regex(pattern))) {
    ADD_FAILURE() << "no \"" << pattern << "\" in:\n" << text;
    return 0;
  }
  return std::stoull(found[1].str());
}

std::string ascii(const std::u16string& text) {
  std::string out;
  for (char16_t unit : text) out += unit < 0x80 ? char(unit) : '?';
  return out;
}

std::string sizeText(uint64_t bytes) {
  return ascii(datest::text(diskadmin::fromProcessorString(Processor::FormatSize(
      double(bytes), Processor::kAutoSizeUnit, Processor::kAutoSizeDecimals))));
}

// The engine the screens drive, counting the examinations asked of it and running a step of the
// test's own just before the first one.
class WatchedEngine : public DaProcessor::EngineSeam {
 public:
  explicit WatchedEngine(DaProcessor::EngineSeam& real) : real(real) {}
  int Command(int code, intptr_t value) override {
    if (code == 24 && value == 1) {
      if (examinations++ == 0 && beforeExamination) beforeExamination();
    }
    if (code == 107 && value == 1) ++cancels;
    return real.Command(code, value);
  }
  intptr_t Query(int id) override { return real.Query(id); }
  void CommitJournal() override { real.CommitJournal(); }
  DaProcessor::EngineHooks GetHooks() override { return real.GetHooks(); }
  void SetHooks(const DaProcessor::EngineHooks& hooks) override { real.SetHooks(hooks); }
  int DiskNumber(int disk) override { return real.DiskNumber(disk); }
  int InitFlags() override { return real.InitFlags(); }
  void UndoToMark() override { real.UndoToMark(); }
  uint32_t DiskSectorSize(int disk) override { return real.DiskSectorSize(disk); }

  DaProcessor::EngineSeam& real;
  int examinations = 0;
  int cancels = 0;
  std::function<void()> beforeExamination;
};

class PropertiesDiskTest : public datest::ViewsScreenTest {
 protected:
  class Engine : public dtest::ApplyTest {
   public:
    using ApplyTest::CopyDisk;
    using ApplyTest::Disk;
    using ApplyTest::Image;
    using ApplyTest::SetUp;
    using ApplyTest::TearDown;
    void TestBody() override {}
    // Loaded as the application's start loads them: labels and free space known.
    int InitFlags() const override { return ApplyTest::InitFlags() & ~kInitScanWithoutLocks; }
    intptr_t computerHandle() const { return computer_->handle; }
  };

  void SetUp() override {
    engine.SetUp();
    if (IsSkipped()) return;
    for (const char* tool : {"mkfs.fat", "mke2fs", "mkntfs", "fsck.fat", "dumpe2fs", "ntfsinfo"})
      if (!vtest::HaveTool(tool)) return vtest::MachineLacks(tool);
    ready = true;
    appStartsEngine = false;
    ViewsScreenTest::SetUp();
    watched = std::make_unique<WatchedEngine>(DaProcessor::Engine());
    DaProcessor::SetEngine(watched.get());
  }

  void TearDown() override {
    if (ready) {
      delete view;
      view = nullptr;
      ViewsScreenTest::TearDown();
      DaProcessor::SetEngine(nullptr);
    }
    engine.TearDown();
  }

  stddisk* attachFourVolumes() {
    stddisk* disk = engine.CopyDisk(sharedImage().path);
    selectComputer();
    return disk;
  }
  void selectComputer() { da_command(36, engine.computerHandle()); }

  // Makes the holder at the start sector the browser's current item.
  void pick(stddisk* disk, uint32_t start) {
    if (!browser) makeBrowser();
    da_command(42, disk->handle);
    da_command(48, start);
    std::unique_ptr<FXVBrowserItem> item(browser->findDaItemForEngineSelection());
    ASSERT_NE(item, nullptr);
    browser->setCurrentItem(item.get(), false);
  }

  // The view in a shown shell, built by the first update pass from the browser's current item.
  FXVDaPropertyView* openView() {
    makeShell(600, 400);
    view = new FXVDaPropertyView(shell, browser.get(), 0x30000C00, 0, 0, 600, 400);
    showShell();
    return view;
  }

  // The rows of a partition page: caption and value.
  std::vector<std::pair<std::string, std::string>> rows(int32_t type) {
    if (shell == nullptr) makeShell(600, 400);
    auto* frame = new FXHorizontalFrame(shell, 0xc00, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    Page page(browser.get(), type);
    page.attach(frame);
    page.createPage(frame);
    std::vector<std::pair<std::string, std::string>> shown;
    if (FXVSimpleList* list = page.getDetailsList())
      for (FXVIconItem* row = list->firstItem(); row != nullptr; row = list->nextItem())
        shown.push_back({ascii(datest::text(row->getCellText(0))),
                         ascii(datest::text(row->getCellText(1)))});
    delete frame;
    return shown;
  }

  // The row whose caption is field `row` of the page's captions text.
  std::string row(int32_t type, int captions, int32_t index) {
    const std::string caption =
        ascii(datest::text(diskadmin::catalogue(captions).section(index, u'\t')));
    for (const auto& [name, value] : rows(type))
      if (name == caption) return value;
    ADD_FAILURE() << "page " << type << " has no row " << index << " (" << caption << ")";
    return {};
  }

  Engine engine;
  bool ready = false;
  std::unique_ptr<WatchedEngine> watched;
  FXVDaPropertyView* view = nullptr;
};

// "size (count)" rows: the size text and the count without separators.
struct Counted {
  std::string size;
  uint64_t count;
};
Counted counted(const std::string& text) {
  const size_t open = text.rfind(" (");
  if (open == std::string::npos) return {text, 0};
  std::string digits;
  for (char c : text.substr(open)) {
    if (c == ' ' && !digits.empty()) break;
    if (c >= '0' && c <= '9') digits += c;
  }
  return {text.substr(0, open), digits.empty() ? 0 : std::stoull(digits)};
}

std::string withoutSeparators(std::string text) {
  std::erase(text, ',');
  return text;
}

// A row to find on a page: its type, its captions text and row, and what it shows: a size of
// bytes, a count, or both as "size (count)".
struct Expected {
  int32_t type;
  int captions;
  int32_t row;
  int64_t bytes;  // -1: none
  int64_t count;  // -1: none
};

std::string describe(const Expected& expected) {
  return "page " + std::to_string(expected.type) + " row " + std::to_string(expected.row);
}

// The rows fsck.fat reads: cluster size, data clusters, free clusters, FAT size and count, and
// for FAT16 the root directory.
std::vector<Expected> fatRows(const std::string& volume, bool fat16) {
  const vtest::CheckerResult checked = vtest::RunChecker({"fsck.fat", "-v", "-n", volume});
  EXPECT_EQ(checked.exit_code, 0) << checked.out << checked.err;
  const std::string& out = checked.out;
  const uint64_t cluster = numberOf(out, "([0-9]+) bytes per cluster");
  const uint64_t clusters = numberOf(out, "([0-9]+) data clusters");
  const uint64_t used = numberOf(out, "files, ([0-9]+)/[0-9]+ clusters");
  const uint64_t fatSectors = numberOf(out, "bytes per FAT \\(= ([0-9]+) sectors\\)");
  const int64_t fats = int64_t(numberOf(out, "([0-9]+) FATs"));
  std::vector<Expected> rows = {
      {Page::WindowsClustersPage, 1935, 0, int64_t(cluster), -1},
      {Page::WindowsClustersPage, 1935, 1, int64_t(clusters * cluster), int64_t(clusters)},
      {Page::WindowsClustersPage, 1935, 2, int64_t((clusters - used) * cluster),
       int64_t(clusters - used)},
      {Page::LayoutPage, 1943, 1, int64_t(fatSectors * 512), int64_t(fatSectors)},
      {Page::LayoutPage, 1943, 2, -1, fats},
  };
  if (fat16) {
    const uint64_t entries = numberOf(out, "([0-9]+) root directory entries");
    EXPECT_EQ(entries * 32, 16384u) << "mkfs.fat's default root directory";
    rows.push_back({Page::LayoutPage, 1943, 3, int64_t(entries * 32), int64_t(entries)});
  }
  return rows;
}

// The rows dumpe2fs reads: block size and counts, i-node size and counts.
std::vector<Expected> extRows(const std::string& volume) {
  const vtest::CheckerResult dumped = vtest::RunChecker({"dumpe2fs", "-h", volume});
  EXPECT_EQ(dumped.exit_code, 0) << dumped.err;
  const std::map<std::string, uint64_t> values = numbersByName(dumped.out, ':');
  const auto value = [&values](const std::string& name) -> int64_t {
    EXPECT_TRUE(values.count(name)) << name;
    return values.count(name) ? int64_t(values.at(name)) : 0;
  };
  const int64_t block = value("Block size");
  const int64_t inode = value("Inode size");
  return {
      {Page::ClustersPage, 1935, 0, block, -1},
      {Page::ClustersPage, 1935, 1, value("Block count") * block, value("Block count")},
      {Page::ClustersPage, 1935, 2, value("Free blocks") * block, value("Free blocks")},
      {Page::RecordsPage, 1939, 0, inode, -1},
      {Page::RecordsPage, 1939, 1, value("Inode count") * inode, value("Inode count")},
      {Page::RecordsPage, 1939, 2, value("Free inodes") * inode, value("Free inodes")},
  };
}

// The rows ntfsinfo reads: cluster size and count, MFT record size.
std::vector<Expected> ntfsRows(const std::string& volume) {
  const vtest::CheckerResult shown = vtest::RunChecker({"ntfsinfo", "-m", volume});
  EXPECT_EQ(shown.exit_code, 0) << shown.err;
  const std::map<std::string, uint64_t> values = numbersByName(shown.out, ':');
  const auto value = [&values](const std::string& name) -> int64_t {
    EXPECT_TRUE(values.count(name)) << name;
    return values.count(name) ? int64_t(values.at(name)) : 0;
  };
  const int64_t cluster = value("Cluster Size");
  const int64_t clusters = value("Volume Size in Clusters");
  return {
      {Page::WindowsClustersPage, 1935, 0, cluster, -1},
      {Page::WindowsClustersPage, 1935, 1, clusters * cluster, clusters},
      {Page::WindowsRecordsPage, 1939, 0, value("MFT Record Size"), -1},
  };
}

TEST_F(PropertiesDiskTest, RowsAgreeWithTheCheckers) {
  if (!ready) return;
  stddisk* disk = attachFourVolumes();
  const std::string image = engine.Image(0);
  struct Case {
    const Volume& volume;
    std::vector<Expected> (*read)(const std::string& volume, const Volume& which);
  } cases[] = {
      {kFat16, [](const std::string& v, const Volume&) { return fatRows(v, true); }},
      {kFat32, [](const std::string& v, const Volume&) { return fatRows(v, false); }},
      {kExt3, [](const std::string& v, const Volume&) { return extRows(v); }},
      {kNtfs, [](const std::string& v, const Volume&) { return ntfsRows(v); }},
  };
  vtest::TempDir cuts;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.volume.name);
    const std::string volume = cutOut(image, c.volume, cuts / (std::string(c.volume.name) + ".img"));
    pick(disk, c.volume.start);
    EXPECT_EQ(da_query(82), c.volume.fsKind);
    for (const Expected& expected : c.read(volume, c.volume)) {
      SCOPED_TRACE(describe(expected));
      const std::string shown = row(expected.type, expected.captions, expected.row);
      if (expected.count < 0) {
        EXPECT_EQ(shown, sizeText(uint64_t(expected.bytes)));
        continue;
      }
      if (expected.bytes < 0) {
        EXPECT_EQ(withoutSeparators(shown), std::to_string(expected.count));
        continue;
      }
      const Counted read = counted(shown);
      EXPECT_EQ(read.count, uint64_t(expected.count)) << shown;
      EXPECT_EQ(read.size, sizeText(uint64_t(expected.bytes)));
    }
  }
}

// The captions of the tree's rows, depth first.
std::vector<std::string> treeCaptions(FXVDaPropertyView* view) {
  std::vector<std::string> captions;
  for (FXTreeItem* row = view->getTree()->getFirstItem(); row != nullptr;) {
    captions.push_back(ascii(datest::text(row->getText())));
    if (row->getFirst() != nullptr) {
      row = row->getFirst();
      continue;
    }
    while (row != nullptr && row->getNext() == nullptr) row = row->getParent();
    if (row != nullptr) row = row->getNext();
  }
  return captions;
}

std::string caption(int slot) { return ascii(datest::text(diskadmin::catalogue(slot))); }

TEST_F(PropertiesDiskTest, AFirstOpenExaminesTheFileSystemOnce) {
  if (!ready) return;
  stddisk* disk = attachFourVolumes();
  pick(disk, kFat16.start);
  ASSERT_EQ(da_query(24), 0) << "the volume starts unexamined";
  FXVDaPropertyView* shown = openView();
  EXPECT_EQ(watched->examinations, 1);
  EXPECT_FALSE(shown->isChecking());
  EXPECT_EQ(FXVDaPropertyView::checkingView(), nullptr);
  EXPECT_FALSE(shown->getStatusRow()->isShown());
  da_command(42, disk->handle);
  da_command(48, kFat16.start);
  EXPECT_NE(da_query(24), 0);
  // The overview with the position and names under it; the file system with its pages.
  EXPECT_EQ(treeCaptions(shown),
            (std::vector<std::string>{caption(1946), caption(1947), caption(1949), caption(1932),
                                      caption(1942), caption(1934), caption(1944),
                                      caption(1936)}));
  // Examined now: the used size instead of the not-examined text, and no problem.
  EXPECT_NE(row(Page::FileSystemPage, 1940, 4), caption(1921));
  shown->updateFromTarget(FXVDaPropertyView::MaskRebuild);
  EXPECT_EQ(watched->examinations, 1) << "an examined volume is not examined again";
}

TEST_F(PropertiesDiskTest, AZeroedFatIsAProblemAsFsckFindsOne) {
  if (!ready) return;
  const Volume& fat = kFat16;
  stddisk* disk = engine.Disk("label: dos\nstart=2048, size=40960, type=6\n", 43008,
                              [&fat](const std::string& image) {
                                makeFat(image, fat, "16");
                                // A folder whose cluster chain the FAT no longer holds.
                                run({"mmd", "-i",
                                     image + "@@" + std::to_string(uint64_t(fat.start) * 512),
                                     "::/FOLDER"});
                                // Both FATs: four reserved sectors, then two of 40.
                                run({"dd", "if=/dev/zero", "of=" + image, "bs=512",
                                     "seek=" + sectors(fat.start + 4), "count=80",
                                     "conv=notrunc", "status=none"});
                              });
  selectComputer();
  vtest::TempDir cuts;
  const std::string volume = cutOut(engine.Image(0), fat, cuts / "zeroed.img");
  const vtest::CheckerResult checked = vtest::RunChecker({"fsck.fat", "-n", volume});
  EXPECT_NE(checked.exit_code, 0) << "fsck.fat finds the FAT broken";
  pick(disk, fat.start);
  openView();
  EXPECT_EQ(watched->examinations, 1);
  da_command(42, disk->handle);
  da_command(48, fat.start);
  EXPECT_NE(da_query(211), 0);
  EXPECT_EQ(da_query(24), 0);
  EXPECT_EQ(row(Page::FileSystemPage, 1940, 4), caption(1954));
}

TEST_F(PropertiesDiskTest, OkDuringTheExaminationClosesTheDialogOnceItEnded) {
  if (!ready) return;
  stddisk* disk = attachFourVolumes();
  pick(disk, kExt3.start);
  FXVDaProcessor processor(browser.get(), nullptr, 0);
  auto* properties = new FXVDaProperties(&processor);
  bool openAfterOk = false;
  // The user's OK arrives while the engine examines, through the GUI as a click would.
  watched->beforeExamination = [this, &openAfterOk] {
    struct Press {
      bool* openAfterOk;
    } press{&openAfterOk};
    da().callOnGuiThread(
        [](void* raw) -> int32_t {
          FXVDaPropertyView* running = FXVDaPropertyView::checkingView();
          if (running == nullptr) return 0;
          FXWindow* dialog = running->getShell();
          dialog->handle(running, fxsel(MsgCommand, FXDialogBox::IdAccept), nullptr);
          *static_cast<Press*>(raw)->openAfterOk = dialog->isShown() && running->isClosing();
          return 0;
        },
        &press);
  };
  EXPECT_EQ(properties->execute(nullptr), 1);
  EXPECT_TRUE(openAfterOk) << "OK only asked the examination to stop";
  EXPECT_EQ(watched->examinations, 1);
  EXPECT_GE(watched->cancels, 1);
  EXPECT_EQ(FXVDaPropertyView::checkingView(), nullptr);
}

// The progress bar without an examination: the view over a browser with no current item.
class PropertyProgressTest : public datest::ViewsTest {
 protected:
  FXVDaPropertyView* openEmptyView() {
    makeBrowser();
    makeShell(400, 300);
    auto* view = new FXVDaPropertyView(shell, browser.get(), 0x30000C00, 0, 0, 400, 300);
    showShell();
    view->updateFromTarget(FXVDaPropertyView::MaskRebuild);
    return view;
  }
};

TEST_F(PropertyProgressTest, TheTimerAloneStopsAt89) {
  FXVDaPropertyView* view = openEmptyView();
  EXPECT_TRUE(view->getItems().empty()) << "no current item, no pages";
  view->setProgress(85);
  for (int tick = 0; tick < 10; ++tick) view->onCheckTimer(nullptr, 0, nullptr);
  EXPECT_EQ(view->getProgress(), FXVDaPropertyView::TimerProgressLimit);
}

TEST_F(PropertyProgressTest, TheEngineHoldsTheBarBack) {
  FXVDaPropertyView* view = openEmptyView();
  struct Case {
    uint32_t shown, done, total, expected;
  } cases[] = {
      {50, 1, 4, 25},    // below the bar: the engine's share
      {20, 3, 4, 20},    // ahead of the bar: the timer's value stays
      {50, 5, 0, 0},     // no total yet: nothing done
      {60, 4000000000u, 4000000000u, 60},  // large counts keep their share
      {60, 1000000000u, 4000000000u, 25},
  };
  for (const Case& c : cases) {
    view->setProgress(c.shown);
    view->onCheckProgress(0, 0, c.done, c.total);
    EXPECT_EQ(view->getProgress(), c.expected) << c.done << "/" << c.total;
  }
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
