#include "wizards/tests/support/verb_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "app/program/verb_handlers.h"
#include "appframe/shell/verb_record.h"

namespace verbtest {

void WizardVerbTest::TearDown() {
  clearWizards();
  ProgramTest::TearDown();
}

void WizardVerbTest::selectItem(FXVSBShellWindow& window, const std::string& name) {
  FXVVerbRecord* record = nullptr;
  for (int32_t id = 0; id <= window.getLargestRecordId() && record == nullptr; ++id)
    record = window.findVerbRecord(name, id);
  ASSERT_NE(record, nullptr) << name;
  window.selectVerbRecord(record);
}

bool WizardVerbTest::runVerb(FXVSBShellWindow& window, const char* verb,
                             const std::function<FXVWizardDialog*(FXWindow*)>& shown) {
  const int32_t id = window.findVerbId(verb);
  EXPECT_GT(id, 0) << verb;
  if (id <= 0) return false;
  bool seen = false;
  programtest::Actor closer;
  closer.action = [&] {
    FXVWizardDialog* wizard = shown(program().getModalWindow());
    if (wizard == nullptr) {
      program().addTimeout(20, &closer, 1);
      return true;
    }
    seen = true;
    wizard->handle(wizard, fxsel(MsgCommand, FXVWizardDialog::IdCancel), nullptr);
    return true;
  };
  program().addChore(&closer, 1, nullptr, nullptr, false);
  window.handle(&window, fxsel(MsgCommand, uint32_t(id)), nullptr);
  return seen;
}

}  // namespace verbtest
