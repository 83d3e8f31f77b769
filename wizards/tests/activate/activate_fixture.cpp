#include "wizards/tests/activate/activate_fixture.h"

#include <set>

#include "disk/da_ids.h"
#include "operations/user_operation.h"
#include "toolkit/core/message_types.h"
#include "toolkit/windows/root_window.h"

namespace activatetest {
namespace {

// The machine the probes read; the test's, while it runs.
const Machine* current = nullptr;

}  // namespace

ActivateTest::ActivateTest() {
  safeholdtest::installerAnswer = 1;
  safeholdtest::installCalls.clear();
}

ActivateTest::~ActivateTest() {
  std::set<intptr_t> ids(journal.queued.begin(), journal.queued.end());
  for (intptr_t id : ids) {
    auto found = DaProcessor::FindUserOperation(int32_t(id));
    if (found != DaProcessor::UserOperationsEnd()) delete *found;
  }
}

void ActivateTest::SetUp() {
  DaTest::SetUp();
  current = &machine;
  engine.queries[da_qry::kCurrentComputer] = 0x100;
  engine.query_functions[da_qry::kBiosNumberKnown] = [this] { return machine.biosNumber ? 1 : 0; };
  scriptDisks();
}

void ActivateTest::TearDown() {
  closeWizard();
  current = nullptr;
  DaTest::TearDown();
}

// Command 42 with 0 selects no disk, 115 steps to the next; the queries read the disk stepped to.
void ActivateTest::scriptDisks() {
  engine.query_functions[da_qry::kDiskCount] = [this] { return intptr_t(machine.disks.size()); };
  engine.command_effects[da_cmd::kSelectDisk] = [this](intptr_t disk) {
    diskAt = disk == 0 ? 0 : size_t(disk);
  };
  engine.command_effects[da_cmd::kNextDisk] = [this](intptr_t) { ++diskAt; };
  engine.query_functions[da_qry::kCurrentDisk] = [this] {
    return diskAt >= 1 && diskAt <= machine.disks.size() ? intptr_t(diskAt) : 0;
  };
  engine.query_functions[da_qry::kIsVolumeDisk] = [this] {
    return diskAt >= 1 && diskAt <= machine.disks.size() && machine.disks[diskAt - 1].volumeContainer;
  };
  engine.query_functions[da_qry::kProbeType] = [this] {
    return diskAt >= 1 && diskAt <= machine.disks.size() && machine.disks[diskAt - 1].probed;
  };
}

FXVActivateF11Wizard& ActivateTest::wizard() {
  if (made) return *made;
  made = std::make_unique<FXVActivateF11Wizard>(da().getRootWindow());
  FXVActivationProbes& probes = made->getProbes();
  probes.canInstall = [] { return current->loaderFiles; };
  probes.findSafehold = [] { return current->safehold; };
  probes.findLabelled = [] { return current->labelled; };
  probes.bootManagerOwnsHook = [] { return current->bootManager; };
  probes.installer = &safeholdtest::recordingInstaller;
  made->create();
  return *made;
}

void ActivateTest::closeWizard() {
  if (!made) return;
  made->destroy();
  made.reset();
}

void ActivateTest::next() {
  wizard().handle(&wizard(), fxsel(MsgCommand, FXVWizardDialog::IdNext), nullptr);
}

void ActivateTest::back() {
  wizard().handle(&wizard(), fxsel(MsgCommand, FXVWizardDialog::IdBack), nullptr);
}

std::vector<uint32_t> ActivateTest::queuedActivations() {
  std::vector<uint32_t> options;
  for (intptr_t id : journal.operations()) {
    auto found = DaProcessor::FindUserOperation(int32_t(id));
    if (found == DaProcessor::UserOperationsEnd()) continue;
    if (auto* activation = dynamic_cast<wizards::ActivateOp*>(*found))
      options.push_back(activation->options());
  }
  return options;
}

}  // namespace activatetest
