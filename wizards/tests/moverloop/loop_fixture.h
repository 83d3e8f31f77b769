#pragma once
// A mover wizard whose steps 7 to 12 are the partition creation loop, as the add-disk wizard maps
// them (step 6, its first, shows the target-disk page before the loop; step 3 is the end page
// after it), over the views' fixtures: the scripted three-disk model or the real engine on file-backed disks. GUI thread.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "diskadmin/tests/real_disks_fixture.h"
#include "diskadmin/tests/views_fixture.h"
#include "wizards/mover/mover_wizard.h"

namespace looptest {

inline constexpr int32_t kLoopStep = 7;
inline constexpr int32_t kFreeRegionStep = 8;
inline constexpr int32_t kFsKindStep = 9;
inline constexpr int32_t kTypeStep = 10;
inline constexpr int32_t kSizeStep = 11;
inline constexpr int32_t kLabelStep = 12;
inline constexpr int32_t kBeforeLoopStep = 6;
inline constexpr int32_t kAfterLoopStep = 3;

class LoopWizard : public FXVMoverWizard {
 public:
  explicit LoopWizard(FXApp* application);

  int32_t mapPageId(int32_t step) override;
  int32_t nextPageId(int32_t step) override;
  int32_t canGoForward(int32_t target) override;
  bool canGoBack(int32_t target) override;
  void onEnterPage(int32_t step) override;
  int32_t onPageUpdate(FXObject* sender, int32_t step, void* data) override;

  // The remembered step as the frame keeps it after the pages passed.
  void rememberStep(int32_t step) { anchorPageId = step; }
  // Runs the frame's hooks for a move from the step to the target, as Next would; whether the
  // wizard consented. The current step becomes the target.
  bool forward(int32_t from, int32_t to);
  bool backward(int32_t from, int32_t to);
};

// The three-disk model, stepping its partition cursor with command 29 too.
class LoopModelEngine : public datest::ModelEngine {
 public:
  int Command(int code, intptr_t value) override;
  // The commands since the last clear, 29's steps included, without the model's own replies.
  std::vector<std::pair<int, intptr_t>> sent;
  // Answers 223 by the file-system kind last set with command 82 (missing: 0).
  std::map<intptr_t, intptr_t> placedByKind;
  intptr_t lastKind = -1;
  // The text of the last label handed over with command 52.
  std::u16string lastLabel;
};

class LoopModelTest : public datest::ViewsScreenTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  LoopWizard& wizard() { return *made; }

  LoopModelEngine engine;
  std::unique_ptr<LoopWizard> made;
};

class LoopDiskTest : public datest::RealDisksTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  LoopWizard& wizard() { return *made; }

  std::unique_ptr<LoopWizard> made;
};

}  // namespace looptest
