#include "appframe/tests/scripted_message_box.h"

#include "appframe/widget_creators.h"
#include "graphics/testing/memory_screen.h"
#include "toolkit/tests/open_display.h"

namespace apptest {

namespace {
constexpr grtest::HeadlessMode kScreen{"640x480x8", 640, 480, 8};
}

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

void VelmoraAppTest::SetUp() {
  grtest::PrepareHeadlessScreen(kScreen);
  app.emplace();
  openDisplayWithDefaults(*app);
  app->create();
  boxes.emplace(*app);
}

void VelmoraAppTest::TearDown() {
  boxes.reset();
  app.reset();
  grtest::CloseHeadlessScreen();
}

}  // namespace apptest
