#include "diskadmin/da_app.h"

#include "appframe/messenger.h"
#include "disk/da_journal.h"
#include "diskadmin/pending_dialogs.h"
#include "operations/engine_seam.h"

namespace {

const FXMapEntry daAppMap[] = {
    fxmapentry<&FXVDaApp::onCmdLockDialog>(MsgCommand, FXVDaApp::IdLockDialog),
    fxmapentry<&FXVDaApp::onCmdShowPending>(MsgCommand, FXVDaApp::IdShowPending),
    fxmapentry<&FXVDaApp::onCmdClosePending>(MsgCommand, FXVDaApp::IdClosePending),
    fxmapentry<&FXVDaApp::onChoreRefresh>(MsgChore, FXVDaApp::ChoreRefreshDevices),
    fxmapentry<&FXVDaApp::onShowHeldProgress>(MsgTimeout, FXVDaApp::IdShowHeldProgress),
};

constexpr int kSyncEngine = 128;

struct EngineCommand {
  int32_t code;
  int32_t value;
  int32_t result = 0;
};

int32_t sendEngineCommand(void* argument) {
  auto* command = static_cast<EngineCommand*>(argument);
  command->result = DaProcessor::Engine().Command(command->code, command->value);
  return command->result;
}

}  // namespace

FX_REGISTER_CLASS(FXVDaApp, FXVelmoraApp, daAppMap);

// The settings key has no place in the application base; the settings file is its registry's.
FXVDaApp::FXVDaApp(const FXUnicodeString& applicationName, const FXUnicodeString& vendorName,
                   const FXUnicodeString& /*settingsKey*/)
    : FXVelmoraApp(applicationName, vendorName), messenger(new FXVMessenger(this)) {
  SetDelegate(messenger);
}

FXVDaApp::~FXVDaApp() {
  closePendingDialog();
  // No engine call may reach a half-destroyed application.
  LeaveCallbackStack();
  SetDelegate(nullptr);
  delete messenger;
}

void FXVDaApp::create() {
  FXVelmoraApp::create();
  startDiskEngine();
}

void FXVDaApp::exit(int32_t code) {
  FXVelmoraApp::exit(code);
  if (!da_is_initialized()) return;
  // The shutdown joins the engine's device-event thread, whose change notice reaches this
  // application holding the GUI lock: on the GUI thread the lock is given up while it waits.
  if (isGuiThread()) {
    withGuiGivenUp(shutdownEngine);
  } else {
    shutdownEngine();
  }
}

int32_t FXVDaApp::run() {
  if (noUsableDisk) return -1;
  return FXVelmoraApp::run();
}

void FXVDaApp::installGlobalHooks() {
  DaProcessor::PushCallback(this);
  FXVelmoraApp::installGlobalHooks();
}

void FXVDaApp::removeGlobalHooks() {
  FXVelmoraApp::removeGlobalHooks();
  DaProcessor::PopCallback(this);
}

void FXVDaApp::registerObject(FXVBrowser* object) { registeredObjects.insert(object); }

void FXVDaApp::unregisterObject(FXVBrowser* object) { registeredObjects.erase(object); }

void FXVDaApp::syncDiskEngine() { DaProcessor::Engine().Command(kSyncEngine, 1); }

void FXVDaApp::releaseDiskEngine() { DaProcessor::Engine().Command(kSyncEngine, 0); }

int32_t FXVDaApp::runEngineCommand(int32_t code, int32_t value) {
  EngineCommand command{code, value};
  if (!isGuiThread()) return sendEngineCommand(&command);
  runInWorkerThread(sendEngineCommand, &command);
  return command.result;
}

bool FXVDaApp::acceptsFileSystem(int32_t) { return true; }

uint32_t FXVDaApp::engineStartFlags() { return 0; }

int32_t FXVDaApp::onCmdLockDialog(FXObject*, uint32_t, void*) { return 0; }

int32_t FXVDaApp::onCmdShowPending(FXObject*, uint32_t, void*) {
  return showPendingDialog() ? 1 : 0;
}

int32_t FXVDaApp::onCmdClosePending(FXObject*, uint32_t, void*) {
  closePendingDialog();
  return 1;
}

int32_t FXVDaApp::onChoreRefresh(FXObject*, uint32_t, void*) {
  // The worker owns the engine while it replays: the refresh waits for the commit's end.
  if (isCommitting()) {
    refreshDeferred = true;
    return 1;
  }
  refreshDevices();
  return 1;
}
