#include "wizards/tests/clonelayout/layout_disk_fixture.h"

#include <algorithm>

#include "disk/da_engine.h"
#include "disk/da_ids.h"
#include "disk/fs_kind.h"
#include "disk/holder.h"
#include "disk/stddisk.h"
#include "disk/tests/apply_fixture.h"
#include "testing/checker.h"
#include "testing/machine_needs.h"
#include "toolkit/tests/open_display.h"
#include "toolkit/windows/root_window.h"
#include "wizards/mover/mover_wizard.h"

namespace layouttest {

// The engine over a computer of image disks, as the commit tests drive it.
class LayoutDiskTest::Engine : public dtest::ApplyTest {
 public:
  using ApplyTest::Disk;
  using ApplyTest::Partitions;
  using ApplyTest::SetUp;
  using ApplyTest::TearDown;
  void TestBody() override {}
  // The file systems loaded as the application's start loads them.
  int InitFlags() const override { return ApplyTest::InitFlags() & ~kInitScanWithoutLocks; }
  intptr_t computerHandle() const { return computer_->handle; }
};

LayoutDiskTest::LayoutDiskTest() : engine(std::make_unique<Engine>()) {}
LayoutDiskTest::~LayoutDiskTest() = default;

void LayoutDiskTest::SetUp() {
  resizeRulesBefore = resize_enabled;
  engine->SetUp();
}

void LayoutDiskTest::TearDown() {
  layout_.reset();
  if (wizard_) {
    wizard_->destroy();
    wizard_.reset();
  }
  if (applicationUp) {
    application_->destroy();
    application_.reset();
    AppTest::TearDown();
  }
  engine->TearDown();
  resize_enabled = resizeRulesBefore;
}

stddisk* LayoutDiskTest::addDisk(uint32_t sectors, const std::string& table,
                                 const std::function<void(const std::string&)>& prepare) {
  return engine->Disk(table, sectors, prepare);
}

void LayoutDiskTest::startApplication() {
  da_command(da_cmd::kSelectComputer, engine->computerHandle());
  AppTest::SetUp();
  // One application per process: the base's gives way to the disk-administration one.
  app.reset();
  application_.emplace(resources / "settings.ini");
  openDisplayWithDefaults(*application_);
  application_->startsEngine = false;
  application_->create();
  applicationUp = true;
  wizard_ = std::make_unique<movertest::PlainMover>(application_->getRootWindow());
  layout_ = std::make_unique<FXVCloneLayout>(*wizard_);
}

std::vector<Placed> LayoutDiskTest::partitionsOf(stddisk* disk) {
  std::vector<Placed> placed;
  for (holder* node : Engine::Partitions(disk)) placed.push_back({node->start, node->size, node->get_type()});
  std::sort(placed.begin(), placed.end(),
            [](const Placed& a, const Placed& b) { return a.start < b.start; });
  return placed;
}

std::vector<int32_t> LayoutDiskTest::handlesOf(stddisk* disk) {
  std::vector<int32_t> handles;
  for (holder* node : Engine::Partitions(disk)) handles.push_back(node->get_handle());
  return handles;
}

bool LayoutDiskTest::computeBehindMark(bool scaled, FXVCloneLayoutStatus& status) {
  wizard_->setJournalMark(FXVMoverWizard::MarkLayout);
  const bool done = layout_->computeLayout(scaled, status) &&
                    status.status == FXVCloneLayoutStatus::Success;
  if (!done) wizard_->rollBackToMark(FXVMoverWizard::MarkLayout);
  return done;
}

namespace source {

const std::vector<Placed>& sourcePlaces() {
  static const std::vector<Placed> places{{kFatStart, kFatSize, 0x06},
                                          {kSwapStart, kSwapSize, 0x82},
                                          {kSafeholdStart, kSafeholdSize, 0xBC},
                                          {kExtStart, kExtSize, 0x83}};
  return places;
}

namespace {

const char kSourceTable[] =
    "label: dos\n"
    "start=63, size=32193, type=6\n"
    "start=48384, size=16128, type=82\n"
    "start=64512, size=8064, type=bc\n"
    "start=72576, size=32256, type=83\n";

void formatSource(const std::string& image) {
  runTool({"mkfs.fat", "--offset=" + std::to_string(kFatStart), "-F", "16", "-n", "SOURCE", image,
           std::to_string(kFatSize / 2)});
  runTool({"mke2fs", "-q", "-F", "-t", "ext2", "-I", "128", "-O", "^resize_inode", "-E",
           "offset=" + std::to_string(uint64_t(kExtStart) * 512), image,
           std::to_string(kExtSize / 2) + "k"});
  const std::string swap = image + ".swap";
  runTool({"truncate", "-s", std::to_string(uint64_t(kSwapSize) * 512), swap});
  runTool({"mkswap", "-q", swap});
  runTool({"dd", "if=" + swap, "of=" + image, "bs=512", "seek=" + std::to_string(kSwapStart),
           "conv=notrunc", "status=none"});
}

}  // namespace
}  // namespace source

void SourceDiskTest::SetUp() {
  LayoutDiskTest::SetUp();
  if (IsSkipped()) return;
  if (!haveTools({"mkfs.fat", "mke2fs", "mkswap"})) return;
  source = addDisk(source::kSourceSectors, source::kSourceTable, source::formatSource);
  ASSERT_NE(source, nullptr);
}

void SourceDiskTest::start(uint32_t targetSectors) {
  target = addDisk(targetSectors, "");
  ASSERT_NE(target, nullptr);
  startApplication();
  layout().setDisks(source->handle, target->handle);
}

void runTool(const std::vector<std::string>& arguments) {
  const vtest::CheckerResult result = vtest::RunChecker(arguments);
  EXPECT_EQ(result.exit_code, 0) << arguments.front() << ": " << result.out << result.err;
}

bool haveTools(const std::vector<const char*>& tools) {
  for (const char* tool : tools) {
    if (!vtest::HaveTool(tool)) {
      vtest::MachineLacks(tool);
      return false;
    }
  }
  return true;
}

}  // namespace layouttest
