#include "wizards/tests/clonelayout/layout_disk_fixture.h"

#include <algorithm>

#include "disk/holder.h"
#include "disk/stddisk.h"
#include "testing/checker.h"
#include "toolkit/windows/root_window.h"
#include "wizards/mover/mover_wizard.h"

namespace layouttest {

void LayoutDiskTest::TearDown() {
  layout_.reset();
  if (wizard_) {
    wizard_->destroy();
    wizard_.reset();
  }
  AddDiskTest::TearDown();
}

void LayoutDiskTest::startApplication() {
  AddDiskTest::startApplication();
  wizard_ = std::make_unique<movertest::PlainMover>(da().getRootWindow());
  layout_ = std::make_unique<FXVCloneLayout>(*wizard_);
}

std::vector<Placed> LayoutDiskTest::partitionsOf(stddisk* disk) {
  std::vector<Placed> placed;
  for (holder* node : AddDiskTest::partitionsOf(disk))
    placed.push_back({node->start, node->size, node->get_type()});
  std::sort(placed.begin(), placed.end(),
            [](const Placed& a, const Placed& b) { return a.start < b.start; });
  return placed;
}

std::vector<int32_t> LayoutDiskTest::handlesOf(stddisk* disk) {
  std::vector<int32_t> handles;
  for (holder* node : AddDiskTest::partitionsOf(disk)) handles.push_back(node->get_handle());
  return handles;
}

bool LayoutDiskTest::computeBehindMark(bool scaled, FXVCloneLayoutStatus& status) {
  wizard_->setJournalMark(FXVMoverWizard::MarkLayout);
  const bool done =
      layout_->computeLayout(scaled, status) && status.status == FXVCloneLayoutStatus::Success;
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

}  // namespace layouttest
