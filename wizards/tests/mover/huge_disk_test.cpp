// A disk of 2^32 sectors or more cannot take the wizard's partitions, whose sizes are 32-bit
// sector counts: it is disabled in the target list, and preselecting it tells the user why.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "diskadmin/da_browser.h"
#include "diskadmin/tests/da_fixture.h"
#include "diskadmin/tests/items_fixture.h"
#include "toolkit/windows/root_window.h"
#include "wizards/mover/mover_wizard.h"

namespace VELMORA_TEST_FILE {
namespace {

constexpr intptr_t kComputer = 0x100;
constexpr intptr_t kFirstDisk = 0x200;
constexpr intptr_t kSecondDisk = 0x210;
constexpr intptr_t kThirdDisk = 0x220;
constexpr intptr_t kHugeLastSector = 0xFFFFFFFF;

datest::ModelDisk disk(intptr_t handle, intptr_t lastSector) {
  datest::ModelDisk made;
  made.handle = handle;
  made.answers = {{197, lastSector}, {261, 512}};
  made.holders = {datest::modelHolder(handle + 1, 0, 0, 1000, {{227, 1}})};
  return made;
}

class Mover : public FXVMoverWizard {
 public:
  explicit Mover(FXWindow* owner)
      : FXVMoverWizard(owner, FXUnicodeString(), nullptr, nullptr, nullptr) {}
};

class HugeDiskTest : public datest::DaAppTest {
 protected:
  void SetUp() override {
    engine.settings[36] = kComputer;
    engine.computer[201] = 3;
    // Command 43 selects the computer's disk of that number.
    engine.command_effects[43] = [this](intptr_t number) {
      if (number >= 1 && size_t(number) <= engine.disks.size())
        engine.settings[42] = engine.disks[size_t(number - 1)].handle;
    };
    DaAppTest::SetUp();
  }
  void TearDown() override {
    if (wizard) wizard->destroy();
    wizard.reset();
    DaAppTest::TearDown();
  }

  datest::ModelEngine engine;
  std::unique_ptr<Mover> wizard;
};

TEST_F(HugeDiskTest, PreselectedHugeTargetIsRefused) {
  struct Case {
    const char* what;
    intptr_t secondLastSector;
    intptr_t thirdLastSector;
    bool told;
    intptr_t target;
  };
  const Case cases[] = {
      {"an ordinary second disk", 99999, kHugeLastSector, false, kSecondDisk},
      {"a huge second disk", kHugeLastSector, 99999, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine.disks = {disk(kFirstDisk, 99999), disk(kSecondDisk, c.secondLastSector),
                    disk(kThirdDisk, c.thirdLastSector)};
    const size_t boxesBefore = askedBoxes().size();
    wizard = std::make_unique<Mover>(da().getRootWindow());
    ASSERT_TRUE(wizard->startWizard());
    const std::vector<datest::AskedBox> boxes = askedBoxes();
    ASSERT_EQ(boxes.size(), boxesBefore + (c.told ? 1 : 0));
    if (c.told) {
      EXPECT_EQ(boxes.back().text, datest::catalogueText(FXVMoverWizard::HugeDiskText));
    }
    EXPECT_EQ(wizard->targetDisk(), c.target);
    // The huge disk is disabled in the list either way.
    std::unique_ptr<FXVBrowserItem> huge(
        FXVDaBrowser::makeDaItem(kComputer, c.told ? kSecondDisk : kThirdDisk, 0));
    ASSERT_NE(huge, nullptr);
    EXPECT_FALSE(wizard->getDiskBrowser()->isItemEnabled(huge.get()));
    wizard->destroy();
    wizard.reset();
  }
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
