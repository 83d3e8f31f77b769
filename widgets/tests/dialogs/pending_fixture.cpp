#include "widgets/tests/dialogs/pending_fixture.h"

#include <string>

#include "toolkit/controls/button.h"
#include "toolkit/controls/label.h"
#include "toolkit/draw/embedded_art.h"
#include "widgets/dialogs/message_box.h"

extern const FXEmbeddedArt fxart_banner;
extern const FXEmbeddedArt fxart_velmora;

namespace pendingtest {

std::atomic<uint64_t> fakeMilliseconds{0};

namespace {

uint64_t fakeClock() { return fakeMilliseconds.load() * 1000; }

std::string artBytes(const FXEmbeddedArt& art) {
  return std::string(reinterpret_cast<const char*>(art.bytes), art.size);
}

}  // namespace

void PendingTest::SetUp() {
  // Far from zero, as a machine's monotonic clock is.
  fakeMilliseconds = 1000000;
  previousClock = Processor::SetMonotonicSource(&fakeClock);
  apptest::AppTest::SetUp();
}

void PendingTest::TearDown() {
  if (dialog != nullptr) {
    dialog->destroy();
    delete dialog;
    dialog = nullptr;
  }
  apptest::AppTest::TearDown();
  Processor::SetMonotonicSource(previousClock);
}

FXVPendingDialog* PendingTest::makeDialog(uint32_t options, bool banner) {
  if (banner) {
    addResource("banner.png", artBytes(fxart_banner));
    addResource("velmora.png", artBytes(fxart_velmora));
  }
  createApplication();
  dialog = new FXVPendingDialog(application().getRootWindow(),
                                FXUnicodeString::fromUtf16(u"Working"), options, 0, 0, 0, 0, 4,
                                4, 4, 4, 4, 4);
  dialog->create();
  return dialog;
}

void answerQuestion(FXVPendingDialog* dialog, uint32_t flag) {
  FXButton* button = dialog->getConfirmation()->buttonFor(flag);
  ASSERT_NE(button, nullptr);
  button->getTarget()->handle(button, fxsel(MsgCommand, button->getSelector()), nullptr);
}

std::u16string PendingTest::timeText() const {
  const FXUnicodeString& text = dialog->getTimeLabel()->getText();
  return std::u16string(text.array(), size_t(text.length()));
}

}  // namespace pendingtest
