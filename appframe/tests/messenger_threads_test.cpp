// The GUI messenger asked from a worker: the boxes run on the worker with the GUI held, and a
// close of all questions from a third thread ends every one of them with 0.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "appframe/messenger.h"
#include "appframe/tests/scripted_message_box.h"

namespace VELMORA_TEST_FILE {

using apptest::ScriptedBoxWindow;

Processor::Message question(uint32_t id) {
  Processor::Message message;
  message.context = id;
  message.flags = 3 | 0x40 | 0x80;
  message.text = u"Go on?";
  return message;
}

// Asks a further question from inside the loop of the box on screen.
class NestedAsker : public FXObject {
 public:
  explicit NestedAsker(FXVMessenger& messenger) : messenger(messenger) {}
  int32_t handleUnmapped(FXObject*, uint32_t selector, void*) override {
    if (fxseltype(selector) != MsgChore) return 0;
    answer = static_cast<int64_t>(messenger.ask(question(2)));
    return 1;
  }
  FXVMessenger& messenger;
  std::atomic<int64_t> answer{-1};
};

class MessengerThreadsTest : public apptest::ScriptedBoxAppTest {};

TEST_F(MessengerThreadsTest, CancelAllFromAnotherThreadAnswersEveryAskZero) {
  FXVMessenger messenger(&*app);
  NestedAsker nested(messenger);
  boxes->onShow = [&](ScriptedBoxWindow*, const FXVMessageBoxParams&) {
    if (boxes->openCount() == 1) app->addChore(&nested, 0, nullptr, nullptr, false);
  };
  std::atomic<int64_t> outer{-1};
  std::atomic<bool> finished{false};
  std::thread worker([&] {
    outer = static_cast<int64_t>(messenger.ask(question(1)));
    finished = true;
    FXVelmoraApp::wakeEventLoop();
  });
  std::thread canceller([&] {
    while (boxes->openCount() < 2) std::this_thread::yield();
    messenger.cancelAllQuestions();
  });
  // The GUI thread's own loop; it stays blocked while the worker's boxes are up.
  while (!finished) app->runOneEvent();
  canceller.join();
  worker.join();
  EXPECT_EQ(outer.load(), 0);
  EXPECT_EQ(nested.answer.load(), 0);
  EXPECT_EQ(boxes->shown().size(), 2u);
}

}  // namespace VELMORA_TEST_FILE
