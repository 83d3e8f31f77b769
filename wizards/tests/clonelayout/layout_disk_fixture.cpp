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
#include "wizards/safehold/journal_probe.h"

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
  // Whatever a test left queued goes, as a cancelled wizard leaves it: the engine's shutdown
  // does not expect copies still pending in its journal.
  if (applicationUp) wizards::journal().undoToStart();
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

bool LayoutDiskTest::computeBehindMark(bool scaled, FXVCloneLayoutStatus& status) {
  wizard_->setJournalMark(FXVMoverWizard::MarkLayout);
  const bool done = layout_->computeLayout(scaled, status) &&
                    status.status == FXVCloneLayoutStatus::Success;
  if (!done) wizard_->rollBackToMark(FXVMoverWizard::MarkLayout);
  return done;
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
