#include "diskadmin/tests/wizard/wizard_fixture.h"

#include "appframe/wizard/wizard_button.h"
#include "appframe/wizard/wizard_choose_page.h"
#include "appframe/wizard/wizard_item_info.h"
#include "graphics/event_wait.h"
#include "graphics/testing/headless_screen.h"
#include "graphics/input_event.h"
#include "graphics/window.h"
#include "toolkit/core/key_codes.h"
#include "toolkit/windows/top_window.h"

namespace dawiztest {
namespace {

void post(int code, int16_t x, int16_t y, uint32_t keysym, char16_t character) {
  grtest::PostHeadlessInput(code, x, y, keysym, character);
}

}  // namespace

FXUnicodeString Text(const char16_t* units) { return FXUnicodeString::fromUtf16(units); }

PageWizard::PageWizard(FXApp* application)
    : FXVWizardDialog(application, Text(u"Wizard"), nullptr, nullptr, nullptr, FXUnicodeString(),
                      FXUnicodeString(), WizardBackButton | WizardNextButton | WizardCancelButton,
                      0, 0, 640, 480) {}

int32_t PageWizard::onPageChange(FXObject* sender, int32_t pageId, void* data) {
  notices.push_back({"change", sender, pageId, data});
  return 1;
}

int32_t PageWizard::onPageCommand(FXObject* sender, int32_t pageId, void* data) {
  notices.push_back({"command", sender, pageId, data});
  return 1;
}

WizardDriver::WizardDriver(FXApp& application)
    : application(application), wizard(new PageWizard(&application)) {}

WizardDriver::~WizardDriver() {
  delete wizard;
  turn();
}

void WizardDriver::addPage(int32_t id, FXVWizardBaseItem* items, uint32_t flags) {
  FXVWizardItemInfo page;
  page.id = id;
  page.flags = flags;
  page.items = items;
  wizard->appendPage(page);
}

void WizardDriver::start() {
  wizard->create();
  wizard->position(0, 0, 640, 480);
  wizard->showPlaced(FXTopWindow::PlaceAsIs);
  wizard->layout();
  turn();
}

void WizardDriver::turn() {
  while (GrEventPending()) application.runOneEvent();
  application.runWhileEvents(nullptr);
}

void WizardDriver::click(const FXWindow* window) {
  auto x = int16_t(window->getWidth() / 2);
  auto y = int16_t(window->getHeight() / 2);
  window->translateToScreen(x, y);
  post(GrEventMotion, x, y, 0, 0);
  post(GrEventLeftPress, x, y, 0, 0);
  post(GrEventLeftRelease, x, y, 0, 0);
  turn();
}

void WizardDriver::key(uint32_t keysym) {
  const char16_t character = keysym > 0 && keysym < 0x7F ? char16_t(keysym) : 0;
  post(GrEventKeyPress, 0, 0, keysym, character);
  post(GrEventKeyRelease, 0, 0, keysym, character);
  turn();
}

void WizardDriver::type(const std::u16string& text) {
  for (char16_t unit : text) key(unit);
}

void WizardDriver::next() { click(wizard->getNextButton()); }

void WizardDriver::back() { click(wizard->getBackButton()); }

FXVWizardChoosePage* WizardDriver::page() {
  return dynamic_cast<FXVWizardChoosePage*>(wizard->currentPage());
}

}  // namespace dawiztest
