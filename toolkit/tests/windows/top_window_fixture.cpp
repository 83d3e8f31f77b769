#include "toolkit/tests/windows/top_window_fixture.h"

#include "toolkit/app/app.h"
#include "toolkit/app/app_core.h"
#include "toolkit/mdi/mdi_client.h"

namespace toptest {

namespace {

const FXMapEntry kProbeMap[] = {
    fxmapentry<&ProbeWindow::onFocusIn>(MsgFocusIn, 0),
    fxmapentry<&ProbeWindow::onFocusOut>(MsgFocusOut, 0),
    fxmapentry<&ProbeWindow::onCmdHelp>(MsgCommand, FXShell::IdHelp),
};

}  // namespace

FX_REGISTER_ABSTRACT_CLASS(ProbeWindow, FXTopWindow, kProbeMap);

std::string ProbeWindow::name() const {
  std::string ascii;
  for (const char16_t* unit = getTitle().text(); unit != nullptr && *unit != 0; ++unit)
    ascii += char(*unit);
  return ascii;
}

int32_t ProbeWindow::onFocusIn(FXObject* sender, uint32_t selector, void* data) {
  std::string entry = name() + " in";
  for (FXMDIChild* frame = getApp()->getCore()->getRootMDIClient()->getMDIChildFirst(); frame;
       frame = frame->getNext()) {
    // A window on its way out (its frame hands the focus on) is no probe any more.
    const auto* framed = dynamic_cast<const ProbeWindow*>(frame->getOwner());
    if (frame != getFrame() && frame->hasFocus())
      entry += " after " + (framed != nullptr ? framed->name() : frame->getOwner()->getClassName());
  }
  journal.push_back(entry);
  return FXTopWindow::onFocusIn(sender, selector, data);
}

int32_t ProbeWindow::onFocusOut(FXObject* sender, uint32_t selector, void* data) {
  journal.push_back(name() + " out");
  return FXTopWindow::onFocusOut(sender, selector, data);
}

int32_t ProbeWindow::onCmdHelp(FXObject*, uint32_t, void*) {
  journal.push_back(name() + " help");
  return 1;
}

void TopWindowTest::SetUp() {
  journal.clear();
  open(kScreen800x32);
  core().setAnimSpeed(0);
}

ProbeWindow* TopWindowTest::topWindow(const char16_t* title, int32_t x, int32_t y, int32_t w,
                                      int32_t h, FXWindow* owner, uint32_t options) {
  const FXUnicodeString text = FXUnicodeString::fromUtf16(title);
  if (owner != nullptr)
    return new ProbeWindow(owner, text, nullptr, nullptr, options, x, y, w, h, 0, 0, 0, 0, 0, 0);
  return new ProbeWindow(&*app, text, nullptr, nullptr, options, x, y, w, h, 0, 0, 0, 0, 0, 0);
}

void TopWindowTest::settle() {
  for (int turn = 0; turn < 3; ++turn) {
    walk();
    app->runWhileEvents(nullptr);
  }
}

layouttest::Rect TopWindowTest::contentOf(const FXTopMDIChild* frame) {
  FXTopMDIChild* outline = const_cast<FXTopMDIChild*>(frame);
  const int32_t border = outline->getFrameBorder();
  const int32_t title = outline->frameTitleHeight();
  return {frame->getX() + border, frame->getY() + border + title, frame->getWidth() - 2 * border,
          frame->getHeight() - title - 2 * border};
}

}  // namespace toptest
