#pragma once
// FXVDaCallback: the base of the callbacks a wizard pushes on the engine's callback stack for the
// time of its commit. It hands every call it does not answer itself on to the application's
// commit, runs the engine's calls on the GUI thread and asks its questions with the busy window
// and the pending dialog's pop-up out of the way. The disk-open question and value keep the
// engine's defaults.

#include <cstdint>

#include "core/message.h"
#include "operations/callback_delegator.h"

class FXVDaApp;

class FXVDaCallback : public DaProcessor::CallbackDelegator {
 public:
  // application may be null: then the calls go to a commit of the callback's own.
  explicit FXVDaCallback(FXVDaApp* application);
  ~FXVDaCallback() override;

  intptr_t RunCall(const DaProcessor::EngineCall& call) override;
  // A question through the application's commit, with the busy window hidden meanwhile.
  virtual uint32_t ask(const Processor::Message& message);

  FXVDaApp* getApp() const { return app; }

 private:
  FXVDaApp* app;
};
