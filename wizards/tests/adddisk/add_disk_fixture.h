#pragma once
// The add-disk wizard on the headless screen over the real engine: a computer of file-backed
// disks that the test lists (sfdisk scripts, or no table at all), the disk-administration
// application made after them, and the wizard driven by the user's clicks and keys through the
// input queue. The test's computer stands for the local one, which these tests do not have.
// Message boxes are recorded and answered by the test. GUI thread, except the commit's replay.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "appframe/tests/app_fixture.h"
#include "diskadmin/tests/da_fixture.h"

class FXVAddDiskWizard;
class FXVMoverWizard;
class FXVWizardBaseSubitem;
class FXWindow;
class holder;
class stddisk;

namespace adddisktest {

class AddDiskApp : public datest::TestDaApp {
 public:
  using TestDaApp::TestDaApp;
  bool openComputer(uint32_t flags) override;
  intptr_t computer = 0;
};

class AddDiskTest : public apptest::AppTest {
 protected:
  AddDiskTest();
  ~AddDiskTest() override;
  void SetUp() override;
  void TearDown() override;

  // A disk of the computer, after those added before; an empty script leaves it without a table.
  // prepare gets the image's path before the engine reads it (file systems made by the tools).
  stddisk* addDisk(uint32_t sectors, const std::string& table,
                   const std::function<void(const std::string&)>& prepare = {});
  // The application, once the disks are in place.
  void startApplication();
  AddDiskApp& da() { return *application_; }
  std::string image(int index) const;
  // The disk's partitions in list order.
  static std::vector<holder*> partitionsOf(stddisk* disk);
  // A file of its own holding those sectors of the image, for the tools that take no offset.
  std::string region(int index, uint32_t start, uint32_t size);

  // The wizard, created and shown at the screen's corner on its welcome page.
  FXVAddDiskWizard& openWizard();
  FXVAddDiskWizard& wizard();
  // Another mover wizard (owned from here on), shown as openWizard shows its own.
  FXVMoverWizard& openMover(FXVMoverWizard* made);
  FXVMoverWizard& mover() { return *wizard_; }
  // Destroys and deletes the wizard, as the verb does when it returns.
  void closeWizard();
  int32_t step() const;
  bool nextEnabled() const;
  void next();
  void back();
  // Runs the loop until no event is left.
  void turn();
  void click(const FXWindow* window);
  void key(uint32_t keysym);
  void type(const std::u16string& text);

  // The subitem of the current page that matches, or null.
  FXVWizardBaseSubitem* findSubitem(const std::function<bool(FXVWizardBaseSubitem&)>& match);
  // Clicks the radio of the current page whose value is `value`.
  void chooseRadio(int32_t value);
  // Types the size of the size page, in bytes, as the size field takes it.
  void setSizeBytes(int64_t bytes);
  // Types the label on the label page, over what the field shows.
  void typeLabel(const std::u16string& label);

  std::vector<datest::AskedBox> boxes();
  // The answer of the next boxes; 2 (closed) when unset.
  std::function<uint32_t(const datest::AskedBox&)> answerBox;

 private:
  class Engine;
  std::unique_ptr<Engine> engine;
  std::optional<AddDiskApp> application_;
  FXVMoverWizard* wizard_ = nullptr;
  std::vector<datest::AskedBox> boxes_;
  bool applicationUp = false;
  uint8_t resizeRulesBefore = 0;
};

// Whether the tool runs here; the test skips without it.
bool haveTools(const std::vector<const char*>& tools);

}  // namespace adddisktest
