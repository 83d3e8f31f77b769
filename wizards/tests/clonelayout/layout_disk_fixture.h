#pragma once
// The clone layout over the real engine: a computer of file-backed disks made by sfdisk, their
// file systems made by mkfs.fat, mke2fs and mkswap before the engine reads them, the
// disk-administration application on the headless screen and a mover wizard whose records the
// layout fills. Only image files of the test's own are opened. GUI thread.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "appframe/tests/app_fixture.h"
#include "diskadmin/tests/da_fixture.h"
#include "wizards/clone/clone_layout.h"
#include "wizards/tests/mover/mover_fixture.h"

class holder;
class stddisk;

namespace layouttest {

// A partition of a disk as the engine's model has it.
struct Placed {
  uint32_t start;
  uint32_t size;
  uint8_t type;
  bool operator==(const Placed&) const = default;
};

class LayoutDiskTest : public apptest::AppTest {
 protected:
  LayoutDiskTest();
  ~LayoutDiskTest() override;
  void SetUp() override;
  void TearDown() override;

  // A disk of the computer made from the sfdisk script; prepare gets the image before the
  // engine reads it.
  stddisk* addDisk(uint32_t sectors, const std::string& table,
                   const std::function<void(const std::string&)>& prepare = {});
  // The application and the wizard, once the disks are in place.
  void startApplication();
  FXVMoverWizard& wizard() { return *wizard_; }
  FXVCloneLayout& layout() { return *layout_; }
  // The disk's partitions in the model, in disk order.
  static std::vector<Placed> partitionsOf(stddisk* disk);
  // The layout as runLayout makes it, on this thread: mark 258, the computation, and the mark's
  // group taken out when it fails.
  bool computeBehindMark(bool scaled, FXVCloneLayoutStatus& status);

 private:
  class Engine;
  std::unique_ptr<Engine> engine;
  std::optional<datest::TestDaApp> application_;
  std::unique_ptr<movertest::PlainMover> wizard_;
  std::unique_ptr<FXVCloneLayout> layout_;
  bool applicationUp = false;
  uint8_t resizeRulesBefore = 0;
};

// Runs a tool; fails the test when it does not end with 0.
void runTool(const std::vector<std::string>& arguments);
// Whether every tool runs here; the test skips without one.
bool haveTools(const std::vector<const char*>& tools);

}  // namespace layouttest
