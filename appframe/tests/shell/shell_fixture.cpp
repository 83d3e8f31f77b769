#include "appframe/tests/shell/shell_fixture.h"

#include "appframe/shell/shell_art.h"
#include "graphics/event_wait.h"
#include "graphics/input_event.h"
#include "graphics/window.h"
#include "toolkit/app/app.h"
#include "toolkit/core/message_types.h"
#include "toolkit/menus/menu_cascade.h"
#include "toolkit/menus/popup.h"
#include "toolkit/menus/menu_separator.h"

namespace shelltest {

namespace {

constexpr FXMapEntry testShellWindowMap[] = {
    fxmapentry<&TestShellWindow::onClose>(MsgClose, 0),
};

std::string Bytes(const FXEmbeddedArt& art) {
  return std::string(reinterpret_cast<const char*>(art.bytes), art.size);
}

}  // namespace

FX_REGISTER_CLASS(TestShellWindow, FXVShellWindow, testShellWindowMap);

std::u16string Text(const FXUnicodeString& text) {
  return std::u16string(text.array(), size_t(text.length()));
}

std::string Narrow(const FXUnicodeString& text) {
  std::string bytes;
  for (int32_t i = 0; i < text.length(); ++i) bytes.push_back(char(text.unitAt(i)));
  return bytes;
}

std::string DescribePane(FXWindow* pane) {
  std::string text;
  for (FXWindow* entry = pane != nullptr ? pane->getFirst() : nullptr; entry != nullptr;
       entry = entry->getNext()) {
    if (!text.empty()) text += ",";
    if (entry->isMemberOf(&FXMenuSeparator::classSlot))
      text += "-";
    else if (auto* cascade = dynamic_cast<FXMenuCascade*>(entry))
      text += Narrow(cascade->getText()) + "[" + DescribePane(cascade->getMenu()) + "]";
    else if (auto* caption = dynamic_cast<FXMenuCaption*>(entry))
      text += Narrow(caption->getText());
  }
  return text;
}

int32_t NamedItem::relation(const FXVBrowserItem* other) const {
  auto* named = dynamic_cast<const NamedItem*>(other);
  return named != nullptr && named->name == name ? Same : Unrelated;
}

FXUnicodeString DelegateBrowser::getItemText(const FXVBrowserItem* item) {
  auto* named = dynamic_cast<const NamedItem*>(item);
  return FXUnicodeString::fromUtf16((u"delegated " + (named ? named->name : u"?")).c_str());
}

void DelegateBrowser::changed(uint32_t mask) {
  changes.push_back(mask);
  FXVBrowser::changed(mask);
}

int32_t EntryRecorder::handleUnmapped(FXObject*, uint32_t selector, void*) {
  log.push_back(std::to_string(fxseltype(selector)) + "/" + std::to_string(fxselid(selector)));
  return 1;
}

TestShellWindow::TestShellWindow(FXVelmoraApp* application, uint32_t options)
    : FXVShellWindow(application, FXUnicodeString::fromUtf16(u"Shell"), nullptr, nullptr, options,
                     0, 0, 640, 480, 0, 0, 0, 0, 0, 0) {}

FXVBrowser* TestShellWindow::createDelegateBrowser() {
  if (!makesDelegate) return nullptr;
  delegate = new DelegateBrowser(static_cast<FXVelmoraApp*>(getApp()));
  return delegate;
}

int32_t TestShellWindow::onClose(FXObject*, uint32_t, void*) {
  ++closes;
  return 1;
}

void ShellTest::SetUp() {
  AppTest::SetUp();
  addResource("background.png", Bytes(fxart_background));
  addResource("velmora_link_16.png", Bytes(fxart_velmora_link_16));
  addResource("icon_operation_show_properties_16.png",
              Bytes(fxart_icon_operation_show_properties_16));
  createApplication();
}

void ShellTest::TearDown() {
  delete window;
  window = nullptr;
  AppTest::TearDown();
}

TestShellWindow* ShellTest::makeWindow(uint32_t options) {
  delete window;
  window = new TestShellWindow(&application(), options);
  return window;
}

void ShellTest::show(TestShellWindow* shown) {
  shown->create();
  shown->showPlaced(FXTopWindow::PlaceAsIs);
  shown->layout();
  turn();
}

void ShellTest::turn() {
  while (GrEventPending()) app->runOneEvent();
  app->runWhileEvents(nullptr);
}

void ShellTest::clickAt(FXWindow* target) {
  int16_t x = int16_t(target->getWidth() / 2);
  int16_t y = int16_t(target->getHeight() / 2);
  target->translateToScreen(x, y);
  for (int code : {GrEventMotion, GrEventLeftPress, GrEventLeftRelease}) {
    GrInputEvent event;
    event.code = code;
    event.x = x;
    event.y = y;
    event.window = GrWindowAt(x, y, false);
    GrPostInputEvent(event);
    turn();
  }
}

FXVVerbRecord* ShellTest::record(const std::string& verb, int32_t id,
                                 std::initializer_list<std::pair<const char*, const char*>> properties) {
  FXVVerbRecord* made = window->createVerbRecord(verb, id);
  for (const auto& [name, value] : properties) made->setProperty(name, std::string(value));
  return made;
}

}  // namespace shelltest
