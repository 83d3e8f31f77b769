#pragma once
// The shared fixture of the application tests: an FXVelmoraApp opened with its defaults over the
// headless memory screen, its resource store pointed at an empty temporary folder, and doubles
// registered for every window the widgets library will make. Each double records how it was
// made and what it was asked.
//
// One application per process at a time; GUI thread.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "appframe/tests/quiet_progress_display.h"
#include "appframe/velmora_app.h"
#include "appframe/velmora_registry.h"
#include "appframe/widget_creators.h"
#include "files/posix_dir.h"
#include "graphics/testing/memory_screen.h"
#include "testing/temp_dir.h"
#include "toolkit/windows/shell.h"

namespace apptest {

// A shell window standing for a dialog; it records the owner it was given.
class DialogWindow : public FXShell {
 public:
  DialogWindow(FXApp* application, FXWindow* owner);
  // Owned by the owner, as the real dialogs are.
  explicit DialogWindow(FXWindow* owner);
  FXWindow* ownerGiven;
};

// A busy window: a progress dialog, or a splash window when made with an image.
class BusyDouble : public DialogWindow, public QuietProgressDisplay {
 public:
  // Owned by `owner` when there is one.
  BusyDouble(FXApp* application, FXWindow* owner, FXImage* image);
  BusyDouble(FXWindow* owner, FXImage* image);
  ~BusyDouble() override;
  void createWindow() override { create(); }
  void showWindow() override { show(); }
  void hideWindow() override { hide(); }
  bool isEnabled() override { return true; }

  FXImage* image;
  FXUnicodeString title;
  uint32_t options = 0;
};

class PasswordDouble : public FXVPasswordPrompt {
 public:
  PasswordDouble(FXApp* application, FXWindow* owner);
  FXWindow* window() override { return &shell; }
  void setUserName(const FXUnicodeString& name) override { suggested = name; }
  FXUnicodeString userName() override { return user; }
  FXUnicodeString password() override { return secret; }
  void clearPassword() override;
  // Creates the window, as the real dialog does, and runs `whileShown`; answers `answer`.
  int32_t execute(uint32_t placement) override;

  DialogWindow shell;
  FXUnicodeString caption;
  FXUnicodeString message;
  uint32_t options = 0;
  FXUnicodeString suggested;
  FXUnicodeString user;
  FXUnicodeString secret;
  bool cleared = false;
  uint32_t placement = 0;
  int32_t answer = 1;
  std::function<void()> whileShown;
};

class HelpPopupDouble : public FXVHelpPopupView {
 public:
  HelpPopupDouble(FXApp* application, FXWindow* owner) : shell(application, owner) {}
  FXWindow* window() override { return &shell; }
  void setText(const FXUnicodeString& given) override { text = given; }
  void popup(int32_t x, int32_t y) override;

  DialogWindow shell;
  FXUnicodeString text;
  // Shown by the popup; the test's chore ends its loop.
  bool stayShown = false;
};

// A keyboard indicator of a fixed default size.
class IndicatorDouble : public FXWindow {
 public:
  IndicatorDouble(FXComposite* parent, uint32_t identifier);
  int32_t getDefaultWidth() override { return 70; }
  int32_t getDefaultHeight(int32_t) override { return 18; }
  uint32_t identifier;
};

// The application with its settings file in a test's folder: the headless screen hides the
// program's path, and no test writes beside the working directory.
class TestApp : public FXVelmoraApp {
 public:
  TestApp(const std::string& settingsFile);
  FXRegistry* createRegistry() override;
  std::string settingsFile;
};

// Settings kept in that file of a test's folder, for an application of the tests' own.
FXRegistry* MakeFolderRegistry(const FXUnicodeString& application, const FXUnicodeString& vendor,
                               const std::string& file);

// What the doubles saw; cleared by every fixture.
struct Made {
  std::vector<BusyDouble*> busyWindows;
  // Deleted when their prompt ends: only counted afterwards.
  std::vector<PasswordDouble*> passwordDialogs;
  std::vector<IndicatorDouble*> indicators;
  // Deleted when their help ends.
  std::vector<HelpPopupDouble*> helpPopups;
  // Where the last help popup was popped up.
  int32_t popupX = 0;
  int32_t popupY = 0;
  // A password dialog was asked to overwrite its password.
  bool passwordCleared = false;
  // Set up each password dialog as it is made.
  std::function<void(PasswordDouble&)> onPasswordDialog;
  std::function<void(HelpPopupDouble&)> onHelpPopup;
};
Made& made();

class AppTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Runs between init and create: a test puts a keyboard in place here.
  void createApplication();
  // A file in the resource folder.
  void addResource(const std::string& name, const std::string& bytes);
  // Ends the application and opens a new one over a screen of the mode, with the theme's number
  // (none: the mode's own theme); created when the first one was.
  void restartApplication(const grtest::HeadlessMode& mode, const char* theme);

  FXVelmoraApp& application() { return *app; }

  vtest::TempDir resources;
  std::unique_ptr<posix_dir> resourceFolder;
  std::u16string programPath;
  std::optional<TestApp> app;
  bool created = false;
};

// The application fixture held as a member beside another fixture (a disk fixture, say): both
// are tests of their own, so this one is started and stopped by hand.
class HeldApplication : public AppTest {
 public:
  void start() {
    SetUp();
    createApplication();
  }
  void stop() { TearDown(); }
  void TestBody() override {}
  using AppTest::application;
};

// A PNG picture of w x h, for the resource folder and embedded data.
std::string PngBytes(int32_t width, int32_t height);

}  // namespace apptest
