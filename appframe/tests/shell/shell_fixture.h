#pragma once
// The shell window tests' stand-ins: the application of the application tests (headless screen,
// settings in a temporary ".ini", resources from a temporary folder holding the shell's
// pictures), a shell window that records what it is asked, handlers that record their calls, a
// delegate browser over named items, and a recorder of the messages an entry is sent. GUI thread.

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "appframe/browser/browser.h"
#include "appframe/shell/shell_window.h"
#include "appframe/tests/app_fixture.h"

namespace shelltest {

// A delegate browser's item, the same as another of the same name.
class NamedItem : public FXVBrowserItem {
 public:
  explicit NamedItem(std::u16string name) : name(std::move(name)) {}
  int32_t relation(const FXVBrowserItem* other) const override;
  FXVBrowserItem* clone() const override { return new NamedItem(name); }
  std::u16string name;
};

// Answers "delegated <name>" for every text and counts two overlays.
class DelegateBrowser : public FXVBrowser {
 public:
  explicit DelegateBrowser(FXVelmoraApp* application) : FXVBrowser(application) {}
  FXUnicodeString getItemText(const FXVBrowserItem* item) override;
  FXUnicodeString getItemLongText(const FXVBrowserItem* item) override { return getItemText(item); }
  int32_t getItemOverlayCount(const FXVBrowserItem*) override { return 2; }
  void changed(uint32_t mask) override;
  std::vector<uint32_t> changes;
};

// What a recording handler saw.
struct HandlerLog {
  int executed = 0;
  int updated = 0;
  bool deleted = false;
};

class RecordingHandler : public FXVVerbHandler {
 public:
  RecordingHandler(HandlerLog& log, int32_t answer) : log(log), answer(answer) {}
  ~RecordingHandler() override { log.deleted = true; }
  int32_t execute(void*) override {
    ++log.executed;
    return answer;
  }
  void update(FXObject* sender, void*) override {
    ++log.updated;
    setEnabled(sender, true);
  }
  HandlerLog& log;
  int32_t answer;
};

// Records the commands and update requests it is sent as "type/id".
class EntryRecorder : public FXObject {
 public:
  int32_t handleUnmapped(FXObject* sender, uint32_t selector, void* data) override;
  std::vector<std::string> log;
};

// The window of the tests: counts close messages and its hooks, may make a delegate browser.
class TestShellWindow : public FXVShellWindow {
  FX_CLASS(TestShellWindow)

 public:
  TestShellWindow() = default;
  TestShellWindow(FXVelmoraApp* application, uint32_t options);
  FXVBrowser* createDelegateBrowser() override;
  void populate() override { ++populated; }
  void showAbout() override { ++abouts; }
  int32_t onClose(FXObject* sender, uint32_t selector, void* data);

  bool makesDelegate = false;
  DelegateBrowser* delegate = nullptr;
  int closes = 0;
  int populated = 0;
  int abouts = 0;
};

// A factory that counts its activations and makes its top panel as a plain frame.
class CountingLayout : public FXVShellLayoutBase {
 public:
  CountingLayout(FXVShellWindow* window, int& activations) : FXVShellLayoutBase(window, 0), activations(activations) {}
  void activate() override { ++activations; }
  int& activations;
};

class ShellTest : public apptest::AppTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A new window of 640 x 480 with the options, deleted by the fixture; not created.
  TestShellWindow* makeWindow(uint32_t options = 0xe0fe0000);
  // Creates the window, shows it and lets the loop run.
  void show(TestShellWindow* shown);
  // Runs what the loop has queued: input, chores, layout and the update pass.
  void turn();
  void clickAt(FXWindow* target);
  // A record for the verb with properties given as name=value pairs, owned by the window once
  // inserted.
  FXVVerbRecord* record(const std::string& verb, int32_t id,
                        std::initializer_list<std::pair<const char*, const char*>> properties = {});

  // A log that outlives the window, whose handlers write to it until it goes.
  HandlerLog& newLog() { return logs.emplace_back(); }

  TestShellWindow* window = nullptr;
  std::deque<HandlerLog> logs;
};

std::u16string Text(const FXUnicodeString& text);
// The low byte of each unit: for the ASCII captions of the test layouts.
std::string Narrow(const FXUnicodeString& text);
// A menu pane's entries as "Title,-,Cascade[...]", "-" standing for a separator.
std::string DescribePane(FXWindow* pane);

}  // namespace shelltest
