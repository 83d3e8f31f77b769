#pragma once
// A message box double: each box the application makes is a plain window run modally; the test
// decides, on the thread that shows it, what happens once it is up (press a button, queue a
// close, ask again). Any box can be pressed from any thread by a chore.

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

#include "appframe/message_box_params.h"
#include "appframe/tests/app_fixture.h"
#include "appframe/velmora_app.h"
#include "toolkit/windows/composite.h"

namespace apptest {

class ScriptedBoxWindow : public FXComposite {
 public:
  using FXComposite::FXComposite;
  enum : uint32_t { IdPress = 1 };
  int32_t handleUnmapped(FXObject* sender, uint32_t selector, void* data) override;
};

class ScriptedMessageBox {
 public:
  using OnShow = std::function<void(ScriptedBoxWindow* box, const FXVMessageBoxParams& request)>;

  explicit ScriptedMessageBox(FXVelmoraApp& application);
  ~ScriptedMessageBox();
  ScriptedMessageBox(const ScriptedMessageBox&) = delete;
  ScriptedMessageBox& operator=(const ScriptedMessageBox&) = delete;

  // Ends the box's loop as a press of the button with that flag would; any thread.
  void press(ScriptedBoxWindow* box, uint32_t buttonFlag);
  std::vector<FXVMessageBoxParams> shown();
  int32_t openCount() const { return open_.load(); }

  // Runs once each box is made, before its loop; with the GUI held.
  OnShow onShow;

 private:
  uint32_t run(const FXVMessageBoxParams& request);

  FXVelmoraApp& application_;
  std::mutex lock_;
  std::vector<FXVMessageBoxParams> shown_;
  std::atomic<int32_t> open_{0};
};

// The application created, its message boxes scripted.
class ScriptedBoxAppTest : public AppTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  std::optional<ScriptedMessageBox> boxes;
};

}  // namespace apptest
