#include "widgets/tests/explorer/explorer_fixture.h"

#include "core/monotonic_clock.h"
#include "toolkit/layout/packer.h"
#include "toolkit/tests/loop_fixture.h"

namespace explorertest {

namespace {

uint64_t steppingClock() { return looptest::fakeMicroseconds += kClockStepUs; }

constexpr FXMapEntry watchedBarMap[] = {
    fxmapentry<&WatchedBar::onStart>(MsgCollapsed, 0),
    fxmapentry<&WatchedBar::onEnd>(MsgExpanded, 0),
};

constexpr FXMapEntry watchedCommandMap[] = {
    fxmapentry<&WatchedCommand::onActivation>(MsgCommand, FXWindow::IdAncestorShown),
};

}  // namespace

FX_REGISTER_ABSTRACT_CLASS(WatchedBar, FXVExplorerBar, watchedBarMap);
FX_REGISTER_ABSTRACT_CLASS(WatchedCommand, FXVExplorerBarCommand, watchedCommandMap);

FXUnicodeString u16text(const std::u16string& text) {
  return FXUnicodeString::fromUtf16(text.c_str());
}

WatchedBar::WatchedBar(FXComposite* parent, uint32_t options, EventLog* log)
    : FXVExplorerBar(parent, options), log(log) {}

int32_t WatchedBar::onStart(FXObject* sender, uint32_t selector, void* data) {
  log->push_back("48");
  startedUs = looptest::fakeMicroseconds;
  const int32_t answer = onGroupAnimationStart(sender, selector, data);
  if (duringAnimation) duringAnimation();
  return answer;
}

int32_t WatchedBar::onEnd(FXObject* sender, uint32_t selector, void* data) {
  log->push_back("47");
  endedUs = looptest::fakeMicroseconds;
  return onGroupAnimationEnd(sender, selector, data);
}

WatchedCommand::WatchedCommand(FXComposite* parent, const FXUnicodeString& text, EventLog* log)
    : FXVExplorerBarCommand(parent, text), log(log) {}

int32_t WatchedCommand::onActivation(FXObject* sender, uint32_t selector, void* data) {
  log->push_back("61:" + std::to_string(data != nullptr ? 1 : 0));
  return onCmdAncestorShown(sender, selector, data);
}

void ExplorerTest::SetUp() { viewtest::ViewTest::SetUp(); }

void ExplorerTest::TearDown() {
  clockRuns(false);
  viewtest::ViewTest::TearDown();
}

void ExplorerTest::clockRuns(bool running) {
  Processor::SetMonotonicSource(running ? &steppingClock : &looptest::FakeClock);
}

WatchedBar* ExplorerTest::makeBar(int32_t width, int32_t height) {
  makeTop(width, height);
  auto* bar = new WatchedBar(top, LayoutStretchX | LayoutStretchY, &log);
  bar->position(0, 0, width, height);
  return bar;
}

FXVGroupBox* ExplorerTest::addGroup(FXComposite* parent, const std::u16string& title,
                                    int32_t commands) {
  auto* box = new FXVGroupBox(parent, u16text(title), LayoutStretchX, 0, 0, 0, 0, 10, 10, 4, 4,
                              4, 4);
  box->show();
  for (int32_t index = 1; index <= commands; ++index)
    new WatchedCommand(box, u16text(u"Command " + std::u16string(1, char16_t(u'0' + index))),
                       &log);
  return box;
}

}  // namespace explorertest
