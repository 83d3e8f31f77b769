#include "diskadmin/da_callback.h"

#include "diskadmin/da_app.h"
#include "diskadmin/gui_call.h"

namespace {

// The commit a callback without an application hands its calls to.
DaProcessor::Commit& detachedCommit() {
  static DaProcessor::Commit commit;
  return commit;
}

DaProcessor::Commit& commitOf(FXVDaApp* application) {
  if (application == nullptr) return detachedCommit();
  return *application;
}

}  // namespace

FXVDaCallback::FXVDaCallback(FXVDaApp* application)
    : DaProcessor::CallbackDelegator(commitOf(application)), app(application) {}

FXVDaCallback::~FXVDaCallback() = default;

intptr_t FXVDaCallback::RunCall(const DaProcessor::EngineCall& call) {
  if (app == nullptr) return call();
  return diskadmin::callOnGuiThread(*app, call);
}

uint32_t FXVDaCallback::ask(const Processor::Message& message) {
  if (app == nullptr) return Ask(message);
  FXVDaApp::QuestionScope scope(*app);
  return static_cast<DaProcessor::Commit&>(*app).Processor::Operation::Ask(message);
}
