#include "appframe/tests/scripted_message_box.h"

#include "appframe/widget_creators.h"

namespace apptest {

int32_t ScriptedBoxWindow::handleUnmapped(FXObject* sender, uint32_t selector, void* data) {
  if (fxseltype(selector) == MsgChore && fxselid(selector) == IdPress) {
    getApp()->stopModal(this, static_cast<int32_t>(reinterpret_cast<uintptr_t>(data)));
    return 1;
  }
  return FXComposite::handleUnmapped(sender, selector, data);
}

ScriptedMessageBox::ScriptedMessageBox(FXVelmoraApp& application) : application_(application) {
  fxvWidgetCreators().messageBox = [this](const FXVMessageBoxParams& request) {
    return run(request);
  };
}

ScriptedMessageBox::~ScriptedMessageBox() { fxvWidgetCreators().messageBox = nullptr; }

void ScriptedMessageBox::press(ScriptedBoxWindow* box, uint32_t buttonFlag) {
  application_.addChore(box, ScriptedBoxWindow::IdPress, nullptr,
                        reinterpret_cast<void*>(static_cast<uintptr_t>(buttonFlag)), false);
}

std::vector<FXVMessageBoxParams> ScriptedMessageBox::shown() {
  std::lock_guard<std::mutex> hold(lock_);
  return shown_;
}

uint32_t ScriptedMessageBox::run(const FXVMessageBoxParams& request) {
  {
    std::lock_guard<std::mutex> hold(lock_);
    shown_.push_back(request);
  }
  auto* box = new ScriptedBoxWindow(&application_, request.parent, 0, 10, 10, 200, 80);
  box->create();
  ++open_;
  if (onShow) onShow(box, request);
  const int32_t answer = application_.runModalFor(box);
  --open_;
  delete box;
  return static_cast<uint32_t>(answer);
}

void ScriptedBoxAppTest::SetUp() {
  AppTest::SetUp();
  createApplication();
  boxes.emplace(*app);
}

void ScriptedBoxAppTest::TearDown() {
  boxes.reset();
  AppTest::TearDown();
}

}  // namespace apptest
