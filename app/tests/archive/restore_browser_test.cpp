// The restore browser over the real engine: a computer of the test's own with a target disk of a
// FAT16 partition and two type-0xBC partitions (FAT32 labelled "OLDNAME", FAT16 labelled
// "SECOND", made by mkfs.fat) and a disk without a safehold. Labels are read back with fatlabel.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/browsers/restore_browser.h"
#include "app/tests/archive/location_fixture.h"
#include "disk/da_engine.h"
#include "disk/da_ids.h"
#include "disk/tests/apply_fixture.h"
#include "diskadmin/da_items.h"
#include "core/log.h"
#include "operations/engine_seam.h"
#include "operations/tests/fat_volume.h"
#include "operations/volume_label.h"
#include "testing/checker.h"

namespace VELMORA_TEST_FILE {
namespace {

constexpr uint32_t kTargetSectors = 90112;
constexpr uint32_t kSafeholdStart = 10240;
constexpr uint32_t kSafeholdSectors = 69632;
constexpr uint32_t kSecondStart = 79872;
constexpr uint32_t kSecondSectors = 8192;
const char kTarget[] =
    "start=2048, size=8192, type=6\n"
    "start=10240, size=69632, type=bc\n"
    "start=79872, size=8192, type=bc\n";
const char kPlain[] = "start=2048, size=4096, type=83\n";

// The engine over a computer of the test's own, file systems scanned with their labels, started
// before the application.
class HeldEngine : public dtest::ApplyTest {
 public:
  using ApplyTest::CommitOnWorker;
  using ApplyTest::Disk;
  using ApplyTest::Region;
  using ApplyTest::SetUp;
  using ApplyTest::TearDown;
  void TestBody() override {}
  int InitFlags() const override { return ApplyTest::InitFlags() & ~kInitScanWithoutLocks; }
  intptr_t computerHandle() const { return computer_->handle; }
};

// The real engine, except that a commit fails with the error: it replays nothing and the next
// error query answers the error.
class FailingCommit : public DaProcessor::EngineSeam {
 public:
  explicit FailingCommit(intptr_t error) : real(DaProcessor::Engine()), error(error) {
    DaProcessor::SetEngine(this);
  }
  ~FailingCommit() override { DaProcessor::SetEngine(nullptr); }

  int Command(int code, intptr_t value) override { return real.Command(code, value); }
  intptr_t Query(int id) override {
    if (id == da_qry::kLastError && failed) return error;
    return real.Query(id);
  }
  void CommitJournal() override { failed = true; }
  DaProcessor::EngineHooks GetHooks() override { return real.GetHooks(); }
  void SetHooks(const DaProcessor::EngineHooks& hooks) override { real.SetHooks(hooks); }
  int DiskNumber(int disk) override { return real.DiskNumber(disk); }
  int InitFlags() override { return real.InitFlags(); }
  void FreeIdentifierText(const uint32_t* text) override { real.FreeIdentifierText(text); }
  void UndoToMark() override { real.UndoToMark(); }
  uint32_t DiskSectorSize(int disk) override { return real.DiskSectorSize(disk); }

 private:
  DaProcessor::EngineSeam& real;
  intptr_t error;
  bool failed = false;
};

struct Logged {
  int32_t level;
  uint16_t number;
  std::u16string text;
};
std::vector<Logged> logged;

void KeepLogged(int32_t level, uint16_t, uint16_t number, const char16_t* text, intptr_t,
                intptr_t) {
  logged.push_back({level, number, text});
}

class RestoreBrowserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!vtest::HaveTool("mkfs.fat") || !vtest::HaveTool("fatlabel"))
      GTEST_SKIP() << "needs mkfs.fat and fatlabel";
    engine.SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    ASSERT_NE(engine.Disk(kTarget, kTargetSectors,
                          [](const std::string& image) {
                            using DaProcessor::testing::FormatFatVolume;
                            FormatFatVolume(image, 2048, 8192, 16, "DATA");
                            FormatFatVolume(image, kSafeholdStart, kSafeholdSectors, 32,
                                            "OLDNAME");
                            FormatFatVolume(image, kSecondStart, kSecondSectors, 16, "SECOND");
                          }),
              nullptr);
    ASSERT_NE(engine.Disk(kPlain, 8192), nullptr);
    da_command(da_cmd::kSelectComputer, engine.computerHandle());
    app.startWithIcons();
    restore = new FXVDaRestoreBrowser(&app.application(), nullptr, 0);
    other = new FXVDaRestoreBrowser(&app.application(), nullptr, 0);
    disks = Children(restore->getRootItem());
    ASSERT_EQ(disks.size(), 2u);
    for (auto& child : Children(disks[0].get()))
      if (child->getKind() == FXVDaBrowserItem::KindPrimary) partitions.push_back(std::move(child));
    ASSERT_EQ(partitions.size(), 3u);
    started = true;
  }
  void TearDown() override {
    if (!started) return;
    disks.clear();
    partitions.clear();
    restore->Release();
    other->Release();
    app.stop();
    engine.TearDown();
  }

  std::vector<std::unique_ptr<FXVBrowserItem>> Children(const FXVBrowserItem* parent) {
    std::vector<std::unique_ptr<FXVBrowserItem>> items;
    std::unique_ptr<FXVBrowserIterator> walk(restore->createIterator(parent, 1));
    for (; walk && walk->isValid(); walk->next()) items.emplace_back(walk->takeCurrent());
    return items;
  }

  // The volume label of the target disk's sectors as fatlabel reads it.
  std::string Label(uint32_t start, uint32_t sectors) {
    const vtest::CheckerResult read =
        vtest::RunChecker({"fatlabel", engine.Region(0, start, sectors)});
    EXPECT_EQ(read.exit_code, 0) << read.err;
    std::string label = read.out;
    while (!label.empty() && (label.back() == '\n' || label.back() == ' ')) label.pop_back();
    return label;
  }

  FXVBrowserItem* Copy(const std::unique_ptr<FXVBrowserItem>& item) { return item->clone(); }
  FXVBrowserItem* Target() { return Copy(disks[0]); }
  FXVBrowserItem* Plain() { return Copy(disks[1]); }
  FXVBrowserItem* Partition(size_t i) { return Copy(partitions[i]); }

  HeldEngine engine;
  locationtest::HeldApp app;
  FXVDaRestoreBrowser* restore = nullptr;
  FXVDaRestoreBrowser* other = nullptr;
  std::vector<std::unique_ptr<FXVBrowserItem>> disks;
  std::vector<std::unique_ptr<FXVBrowserItem>> partitions;
  bool started = false;
};

TEST_F(RestoreBrowserTest, StacksKeepTheSafeholdFlagsAndTheMarkingStackShowsTheOverlay) {
  restore->pushItem(Target(), false);
  restore->pushItem(Plain(), false);
  // A partition, even one of type 0xBC, is no disk: its flag is false.
  restore->pushItem(Partition(1), true);
  EXPECT_EQ(restore->safeholdFlags(false), (std::vector<bool>{true, false}));
  EXPECT_EQ(restore->safeholdFlags(true), (std::vector<bool>{false}));
  ASSERT_NE(restore->topItem(false), nullptr);
  EXPECT_TRUE(restore->topItem(false)->equals(disks[1].get()));
  EXPECT_TRUE(restore->topItem(true)->equals(partitions[1].get()));

  struct Case {
    bool fromStack1;
    const FXVBrowserItem* item;
    bool marked;
  };
  const Case cases[] = {
      {false, disks[0].get(), true},       {false, disks[1].get(), true},
      {false, partitions[1].get(), false}, {true, partitions[1].get(), true},
      {true, disks[0].get(), false},       {true, partitions[0].get(), false},
  };
  for (const Case& c : cases) {
    restore->markFromStack1 = c.fromStack1;
    EXPECT_EQ(restore->getItemOverlayCount(c.item) != 0, c.marked) << c.fromStack1;
    if (c.marked) {
      EXPECT_NE(restore->getItemOverlayIcon(c.item, 0, 0), nullptr);
    }
  }

  restore->popItem(true);
  EXPECT_EQ(restore->topItem(true), nullptr);
  EXPECT_TRUE(restore->safeholdFlags(true).empty());
  restore->popItem(true);  // empty: nothing happens
  restore->popItem(false);
  EXPECT_EQ(restore->safeholdFlags(false), (std::vector<bool>{true}));
  EXPECT_TRUE(restore->topItem(false)->equals(disks[0].get()));
}

TEST_F(RestoreBrowserTest, TheTargetsFirstSafeholdIsLabelledOnceEveryListReachesItsDisk) {
  // The restore wrote the plain disk first, then the target that held a safehold before.
  other->pushItem(Plain(), false);
  other->pushItem(Target(), false);
  other->pushItem(Partition(0), true);
  other->pushItem(Partition(0), true);
  restore->pushItem(Partition(0), true);
  ASSERT_EQ(other->safeholdFlags(false), (std::vector<bool>{false, true}));

  // This browser's list ends before the target's step.
  EXPECT_FALSE(restore->fixSafeholdLabels(other));
  EXPECT_EQ(Label(kSafeholdStart, kSafeholdSectors), "OLDNAME");

  restore->pushItem(Partition(2), true);
  EXPECT_TRUE(restore->fixSafeholdLabels(other));
  EXPECT_EQ(da_query(da_qry::kJournalCount), 0) << "its own batch was committed";
  EXPECT_EQ(Label(kSafeholdStart, kSafeholdSectors), "VELMORA SH");
  EXPECT_EQ(Label(kSecondStart, kSecondSectors), "SECOND") << "only the first is relabelled";
  EXPECT_EQ(Label(2048, 8192), "DATA");
}

TEST_F(RestoreBrowserTest, ALabelBehindOperationsTheUserHasNotCommittedStaysQueued) {
  other->pushItem(Target(), false);
  other->pushItem(Partition(0), true);
  restore->pushItem(Partition(0), true);

  // The user's own change, queued and not committed.
  da_command(da_cmd::kJournalOff, 0);
  static_cast<const FXVDaBrowserItem*>(partitions[0].get())->selectInEngine();
  DaProcessor::SetVolumeLabel(u"USERS", 5);
  da_command(da_cmd::kJournalOff, 1);
  const int queued = int(da_query(da_qry::kJournalCount));
  ASSERT_GT(queued, 0);

  EXPECT_TRUE(restore->fixSafeholdLabels(other));
  EXPECT_GT(da_query(da_qry::kJournalCount), queued);
  EXPECT_EQ(Label(kSafeholdStart, kSafeholdSectors), "OLDNAME");
  EXPECT_EQ(Label(2048, 8192), "DATA");

  // The user's commit writes both.
  HeldEngine::CommitOnWorker();
  EXPECT_EQ(Label(kSafeholdStart, kSafeholdSectors), "VELMORA SH");
  EXPECT_EQ(Label(2048, 8192), "USERS");
}

TEST_F(RestoreBrowserTest, AFailedCommitIsLoggedAndCountsNoLabel) {
  other->pushItem(Target(), false);
  other->pushItem(Partition(0), true);
  restore->pushItem(Partition(0), true);
  logged.clear();
  Processor::AddLogCallback16(KeepLogged);
  {
    FailingCommit failing(23);
    EXPECT_FALSE(restore->fixSafeholdLabels(other));
  }
  Processor::RemoveLogCallback16(KeepLogged);
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_EQ(logged[0].level, Processor::kLogError);
  EXPECT_EQ(logged[0].number, 23);
  EXPECT_EQ(logged[0].text, u"The volume label could not be set.");
  EXPECT_EQ(Label(kSafeholdStart, kSafeholdSectors), "OLDNAME");
}

TEST_F(RestoreBrowserTest, TheSelectedDiskIsFoundBeforeOtherSelectedItems) {
  EXPECT_EQ(findSelectedDiskItem(restore), nullptr);
  restore->setItemState(FXVBrowser::SetSelected, partitions[0].get(), true, false);
  std::unique_ptr<FXVBrowserItem> found(findSelectedDiskItem(restore));
  ASSERT_NE(found, nullptr);
  EXPECT_TRUE(found->equals(partitions[0].get())) << "no disk: the first item";
  restore->setItemState(FXVBrowser::SetSelected, disks[1].get(), true, false);
  found.reset(findSelectedDiskItem(restore));
  ASSERT_NE(found, nullptr);
  EXPECT_TRUE(found->equals(disks[1].get()));
  // The set in use is the marking set.
  restore->setActivationSet(FXVBrowser::SetChecked);
  EXPECT_EQ(findSelectedDiskItem(restore), nullptr);
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
