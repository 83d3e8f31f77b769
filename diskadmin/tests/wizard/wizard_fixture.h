#pragma once
// A small wizard of choice pages on the fixture's headless screen, driven by the user's keys and
// mouse through the input queue, and a wizard that records what its pages tell it. Mixed into
// the views' fixtures: over the real engine on file-backed disks or over the scripted model.
// GUI thread.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "appframe/wizard/wizard_dialog.h"
#include "diskadmin/tests/real_disks_fixture.h"
#include "diskadmin/tests/views_fixture.h"

class FXVWizardBaseItem;
class FXVWizardChoosePage;

namespace dawiztest {

FXUnicodeString Text(const char16_t* units);

// Back, Next and Cancel, 640 x 480; records each page change and command with its sender,
// page and data.
class PageWizard : public FXVWizardDialog {
 public:
  struct Notice {
    std::string what;
    FXObject* sender;
    int32_t pageId;
    void* data;
  };

  explicit PageWizard(FXApp* application);
  int32_t onPageChange(FXObject* sender, int32_t pageId, void* data) override;
  int32_t onPageCommand(FXObject* sender, int32_t pageId, void* data) override;

  std::vector<Notice> notices;
};

// Drives one wizard, deleted with the driver.
class WizardDriver {
 public:
  explicit WizardDriver(FXApp& application);
  ~WizardDriver();
  WizardDriver(const WizardDriver&) = delete;
  WizardDriver& operator=(const WizardDriver&) = delete;

  // A choice page of the items (owned by the wizard from here on).
  void addPage(int32_t id, FXVWizardBaseItem* items, uint32_t flags = 0);
  // Creates the wizard, which enters its first page, shows it at the screen's corner and lets
  // the loop lay it out and paint it.
  void start();
  // Runs the loop until no event is left.
  void turn();
  // The user clicks the middle of the window.
  void click(const FXWindow* window);
  // The user presses and releases a key.
  void key(uint32_t keysym);
  // The user types the text's characters.
  void type(const std::u16string& text);
  void next();
  void back();
  FXVWizardChoosePage* page();

  FXApp& application;
  PageWizard* wizard;
};

// A views fixture with a wizard, made on first use and deleted before the fixture's application.
template <class Base>
class WithWizard : public Base {
 protected:
  void TearDown() override {
    made.reset();
    Base::TearDown();
  }
  WizardDriver& driver() {
    if (!made) made = std::make_unique<WizardDriver>(this->da());
    return *made;
  }

 private:
  std::unique_ptr<WizardDriver> made;
};

// The real engine's three disks, and the scripted engine's three-disk model.
using RealWizardTest = WithWizard<datest::RealDisksTest>;
using ModelWizardTest = WithWizard<datest::ViewsTest>;

}  // namespace dawiztest
