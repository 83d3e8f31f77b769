// The GUI messenger on the GUI thread: its tables both ways, a question's round trip through the
// box, and the closes by id (nested questions under one id included).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "appframe/messenger.h"
#include "appframe/tests/scripted_message_box.h"

namespace VELMORA_TEST_FILE {

using apptest::ScriptedBoxWindow;

std::u16string text(const FXUnicodeString& value) { return std::u16string(value.text()); }

Processor::Message question(uint32_t id, uint32_t flags, const char16_t* caption = u"") {
  Processor::Message message;
  message.context = id;
  message.flags = flags;
  message.text = u"Replace the volume?";
  message.details = u"It holds data.";
  message.caption = caption;
  message.customLabels = u"Keep\tDrop";
  return message;
}

TEST(MessengerTableTest, KindFromQuestionFlags) {
  const std::pair<uint32_t, uint32_t> cases[] = {
      {0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 0}, {6, 0}, {7, 0}, {0x8 | 3, 0xB}, {0x8 | 5, 0x8},
      {0x10 | 0x20 | 2, 2},
  };
  for (const auto& [flags, kind] : cases) EXPECT_EQ(FXVMessenger::boxKind(flags), kind) << flags;
}

// Every button both ways; the default-button index moves to the box's top bits.
TEST(MessengerTableTest, ButtonsBothWays) {
  const std::pair<uint32_t, uint32_t> buttons[] = {
      {0x20, 0x1},     {0x20000, 0x2},  {0x40, 0x4},     {0x80, 0x8},     {0x10000, 0x10},
      {0x100, 0x20},   {0x200, 0x40},   {0x400, 0x80},   {0x800, 0x100},  {0x1000, 0x200},
      {0x2000, 0x400}, {0x4000, 0x800}, {0x8000, 0x1000},
  };
  uint32_t allQuestion = 0;
  uint32_t allBox = 0;
  for (const auto& [questionBit, boxFlag] : buttons) {
    EXPECT_EQ(FXVMessenger::boxButtons(questionBit), boxFlag) << questionBit;
    EXPECT_EQ(FXVMessenger::answerFromBox(boxFlag), questionBit) << boxFlag;
    allQuestion |= questionBit;
    allBox |= boxFlag;
  }
  EXPECT_EQ(FXVMessenger::boxButtons(allQuestion), allBox);
  EXPECT_EQ(FXVMessenger::boxButtons(0x100000 | 0x20), 0x10000001u);
  EXPECT_EQ(FXVMessenger::boxButtons(0x200000), 0x20000000u);
  EXPECT_EQ(FXVMessenger::boxButtons(0x300000), 0x30000000u);
  EXPECT_EQ(FXVMessenger::boxButtons(0x7 | 0x8 | 0x10), 0u);
  for (uint32_t other : {0u, 0x3u, 0x2000u, 0x10000001u}) {
    EXPECT_EQ(FXVMessenger::answerFromBox(other), 0u) << other;
  }
}

class MessengerTest : public apptest::ScriptedBoxAppTest {
 protected:
  void SetUp() override {
    ScriptedBoxAppTest::SetUp();
    messenger.emplace(&*app);
  }
  void TearDown() override {
    messenger.reset();
    ScriptedBoxAppTest::TearDown();
  }
  std::optional<FXVMessenger> messenger;
};

// The request carries kind, buttons, caption, text and captions; the pressed button comes back
// as the question's bit; a log-first question is logged before it is shown.
TEST_F(MessengerTest, QuestionRoundTrip) {
  struct LoggingMessenger : FXVMessenger {
    using FXVMessenger::FXVMessenger;
    void Notify(const Processor::Message&) override { ++notified; }
    int notified = 0;
  } logging(&*app);
  int notifiedAtShow = -1;
  boxes->onShow = [&](ScriptedBoxWindow* box, const FXVMessageBoxParams&) {
    notifiedAtShow = logging.notified;
    boxes->press(box, 0x2);
  };
  EXPECT_EQ(logging.ask(question(3, 2 | 0x20 | 0x20000 | 0x10, u"Backup")), 0x20000u);
  EXPECT_EQ(notifiedAtShow, 1);
  boxes->onShow = [&](ScriptedBoxWindow* box, const FXVMessageBoxParams&) {
    boxes->press(box, 0x1);
  };
  EXPECT_EQ(messenger->ask(question(3, 2 | 0x20 | 0x20000 | 0x200000)), 0x20u);

  const std::vector<FXVMessageBoxParams> shown = boxes->shown();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].kind, 2u);
  EXPECT_EQ(shown[0].buttons, 0x3u);
  EXPECT_EQ(shown[1].buttons, 0x20000003u);
  EXPECT_EQ(text(shown[0].caption), u"Backup");
  EXPECT_EQ(text(shown[0].text), u"Replace the volume?\n\nIt holds data.");
  EXPECT_EQ(text(shown[0].buttonCaptions), u"Keep\tDrop");
}

// Without a parent window set the box belongs to the active window; a set one wins.
TEST_F(MessengerTest, BoxOwner) {
  auto* top = new apptest::ScriptedBoxWindow(&*app, nullptr, 0, 0, 0, 300, 200);
  top->create();
  top->show();
  app->setActiveWindow(top);
  auto* other = new apptest::ScriptedBoxWindow(&*app, nullptr, 0, 0, 0, 300, 200);
  other->create();
  boxes->onShow = [&](ScriptedBoxWindow* box, const FXVMessageBoxParams&) {
    boxes->press(box, 0x1);
  };
  messenger->ask(question(1, 0x20));
  messenger->setParentWindow(other);
  messenger->ask(question(1, 0x20));
  const std::vector<FXVMessageBoxParams> shown = boxes->shown();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].parent, app->getActiveWindow(true));
  EXPECT_EQ(shown[1].parent, other);
  delete other;
  delete top;
}

// A close for another id, or one queued before the question, leaves the box up; a close for its
// id ends it with 0.
TEST_F(MessengerTest, CancelById) {
  messenger->cancelQuestion(9);
  app->runWhileEvents(nullptr);
  boxes->onShow = [&](ScriptedBoxWindow* box, const FXVMessageBoxParams&) {
    messenger->cancelQuestion(8);
    boxes->press(box, 0x4);
  };
  EXPECT_EQ(messenger->ask(question(9, 0x40 | 0x80)), 0x40u);
  boxes->onShow = [&](ScriptedBoxWindow*, const FXVMessageBoxParams&) {
    messenger->cancelQuestion(9);
  };
  EXPECT_EQ(messenger->ask(question(9, 0x40 | 0x80)), 0u);
}

// Asks a question from inside a running loop, as a chore.
class NestedAsker : public FXObject {
 public:
  NestedAsker(FXVMessenger& messenger, Processor::Message message)
      : messenger(messenger), message(std::move(message)) {}
  int32_t handleUnmapped(FXObject*, uint32_t selector, void*) override {
    if (fxseltype(selector) != MsgChore) return 0;
    answer = static_cast<int64_t>(messenger.ask(message));
    return 1;
  }
  FXVMessenger& messenger;
  Processor::Message message;
  int64_t answer = -1;
};

// A question asked under the id of the one on screen nests inside it; each close by that id
// ends the innermost, and the outer one stays closable after the inner one went.
TEST_F(MessengerTest, NestedQuestionsUnderOneId) {
  NestedAsker inner(*messenger, question(5, 0x20, u"inner"));
  boxes->onShow = [&](ScriptedBoxWindow*, const FXVMessageBoxParams& request) {
    if (text(request.caption) == u"outer") {
      app->addChore(&inner, 0, nullptr, nullptr, false);
      messenger->cancelQuestion(5);
    } else {
      messenger->cancelQuestion(5);
    }
  };
  EXPECT_EQ(messenger->ask(question(5, 0x20, u"outer")), 0u);
  EXPECT_EQ(inner.answer, 0);
  EXPECT_EQ(boxes->shown().size(), 2u);
}

// A messenger that goes with closes still queued takes them along.
TEST_F(MessengerTest, DestructorDropsItsChores) {
  auto* doomed = new FXVMessenger(&*app);
  doomed->cancelQuestion(1);
  doomed->cancelAllQuestions();
  delete doomed;
  app->runWhileEvents(nullptr);
  EXPECT_FALSE(app->peekEvent());
}

// Posted calls run in order on the loop; cancelled ones never run and are freed.
TEST_F(MessengerTest, PostedCalls) {
  struct Call : Processor::PostedCall {
    Call(std::vector<int>& ran, int number) : ran(ran), number(number) {}
    void Run() override { ran.push_back(number); }
    std::vector<int>& ran;
    int number;
  };
  std::vector<int> ran;
  messenger->Post(std::make_unique<Call>(ran, 1));
  messenger->Post(std::make_unique<Call>(ran, 2));
  app->runWhileEvents(nullptr);
  messenger->Post(std::make_unique<Call>(ran, 3));
  messenger->CancelPosts();
  app->runWhileEvents(nullptr);
  EXPECT_EQ(ran, (std::vector<int>{1, 2}));
}

}  // namespace VELMORA_TEST_FILE
