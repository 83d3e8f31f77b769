#include "toolkit/tests/menus/menu_bar_fixture.h"

#include "graphics/mouse.h"

namespace menutest {

namespace {

// The bar's empty end, and a point inside the receiver, in the shell.
constexpr int32_t BarEndX = 280;
constexpr int32_t ReceiverX = 20;
constexpr int32_t ReceiverY = 100;

}  // namespace

FXUnicodeString textOf(const char* ascii) {
  std::u16string units(ascii, ascii + std::char_traits<char>::length(ascii));
  return FXUnicodeString::fromUtf16(units.c_str());
}

std::string ascii(const FXUnicodeString& text) {
  std::string bytes;
  for (const char16_t* unit = text.text(); unit != nullptr && *unit != 0; ++unit)
    bytes += char(*unit);
  return bytes;
}

void MenuBarTest::SetUp() {
  WindowEventsTest::SetUp();
  shell->setAccelTable(&table);
  bar = new FXMenubar(shell, 0, 0, 0, 300, BarHeight, 3, 3, 2, 2, 0, 0);
  file = new FXMenuTitle(bar, textOf("&File"), nullptr, paneOf({"New", "Open", "Save", "Quit"}));
  edit = new FXMenuTitle(bar, textOf("&Edit"), nullptr, paneOf({"Cut"}));
  view = new FXMenuTitle(bar, textOf("&View"), nullptr, paneOf({"Zoom", "Grid"}));
  edit->disable();
  titles = {file, edit, view};
  receiver = child(shell, ReceiverX, ReceiverY, 200, 100);
  receiver->setTarget(&receiverTarget);
}

void MenuBarTest::TearDown() {
  close();
  shell = nullptr;
}

FXMenuPane* MenuBarTest::paneOf(const std::vector<const char*>& names) {
  auto* pane = new FXMenuPane(shell, 0);
  uint32_t identifier = 1;
  for (const char* name : names) {
    auto* command = new FXMenuCommand(pane, textOf(name), nullptr, &commands, identifier, 0);
    command->setUserData(reinterpret_cast<void*>(uintptr_t(99 + identifier)));
    ++identifier;
  }
  return pane;
}

void MenuBarTest::realise(Pointer where) {
  int x = 0;
  int y = 0;
  GrQueryPointer(&x, &y, nullptr);
  if (where == Pointer::OverBar)
    shell->move(x - BarEndX, y - BarHeight / 2);
  else
    shell->move(x - ReceiverX - 50, y - ReceiverY - 50);
  shell->create();
  showTree(shell);
  core().mouseGrabWindow = nullptr;
  core().keyboardGrabWindow = nullptr;
  // Keys reach the shell, as they reach the main window.
  shell->setFocus();
}

void MenuBarTest::press(uint32_t code, int modifiers, int character) {
  dispatchKey(GrEventKeyPress, int(code), 0, modifiers, character);
}

void MenuBarTest::release(uint32_t code, int modifiers, int character) {
  dispatchKey(GrEventKeyRelease, int(code), 0, modifiers, character);
}

void MenuBarTest::tap(uint32_t code, int modifiers, int character) {
  press(code, modifiers, character);
  release(code, modifiers, character);
}

void MenuBarTest::pointer(int code, const FXWindow* window, int x, int y) {
  int16_t screenX = int16_t(x);
  int16_t screenY = int16_t(y);
  window->translateToScreen(screenX, screenY);
  dispatchPointer(code, window, screenX, screenY);
}

void MenuBarTest::click(const FXWindow* window, int x, int y) {
  pointer(GrEventLeftPress, window, x, y);
  pointer(GrEventLeftRelease, window, x, y);
}

std::string MenuBarTest::barState() const {
  const FXWindow* current = bar->getCurrent();
  for (const FXMenuTitle* title : titles) {
    if (title != current) continue;
    std::string state = ascii(title->getText());
    if (!title->isActive()) state += " dim";
    if (title->getPane() != nullptr && title->getPane()->isShown()) state += " open";
    return state;
  }
  return current == nullptr ? "none" : "another window";
}

std::string MenuBarTest::highlighted(const FXMenuTitle* title) const {
  const auto* active = static_cast<const FXMenuCommand*>(title->getPane()->getActiveChild());
  return active != nullptr ? ascii(active->getText()) : "none";
}

std::vector<std::string> MenuBarTest::fired() const {
  std::vector<std::string> seen;
  for (const auto& message : commands.ofType(MsgCommand))
    seen.push_back(std::to_string(message.identifier) + ":" +
                   std::to_string(reinterpret_cast<uintptr_t>(message.data)));
  return seen;
}

}  // namespace menutest
