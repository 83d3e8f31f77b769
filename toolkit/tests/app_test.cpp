#include "toolkit/app/app.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "graphics/cursor.h"
#include "graphics/testing/command_recorder.h"
#include "graphics/testing/headless_screen.h"
#include "testing/temp_dir.h"
#include "toolkit/app/app_core.h"
#include "toolkit/draw/colour_value.h"
#include "toolkit/draw/cursor.h"
#include "toolkit/draw/font.h"
#include "toolkit/draw/font_desc.h"
#include "toolkit/draw/theme.h"
#include "toolkit/draw/theme_xp.h"
#include "toolkit/draw/visual.h"
#include "toolkit/io/registry.h"

namespace VELMORA_TEST_FILE {

namespace {

const char kAppName[] = "apptest";

// The whole of a report as a death test's pattern.
std::string exactly(const std::string& text) {
  std::string pattern = "^";
  for (char c : text) {
    if (std::string(".[]{}()\\*+?^$|").find(c) != std::string::npos) pattern += '\\';
    pattern += c;
  }
  return pattern + "$";
}

// A command line as the vector init takes: the words, then none.
struct CommandLine {
  explicit CommandLine(std::vector<std::string> arguments) : words(std::move(arguments)) {
    words.insert(words.begin(), "prog");
    for (std::string& word : words) vector.push_back(word.data());
    vector.push_back(nullptr);
    count = int32_t(words.size());
  }
  std::vector<std::string> kept() const {
    std::vector<std::string> result;
    for (int32_t index = 0; index < count; ++index) result.push_back(vector[size_t(index)]);
    return result;
  }
  std::vector<std::string> words;
  std::vector<char*> vector;
  int32_t count;
};

// The settings files live in a sandbox: no system directory, a home of the test's own.
class SettingsSandbox {
 public:
  SettingsSandbox() : home(dir / "home"), system(dir / "system") {
    saveVariable("HOME");
    saveVariable("TOOLKITDIR");
    ::mkdir(home.c_str(), 0700);
    ::mkdir(system.c_str(), 0700);
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("TOOLKITDIR", system.c_str(), 1);
  }
  ~SettingsSandbox() {
    for (const auto& [name, value] : saved) {
      if (value)
        ::setenv(name.c_str(), value->c_str(), 1);
      else
        ::unsetenv(name.c_str());
    }
  }
  // The user's settings file of the application.
  std::string userFile() const { return home + "/.toolkitrc/" + kAppName; }
  void writeUserFile(const std::string& text) const {
    ::mkdir((home + "/.toolkitrc").c_str(), 0700);
    vtest::WriteFileBytes(userFile(), text);
  }

  vtest::TempDir dir;
  std::string home;
  std::string system;

 private:
  void saveVariable(const char* name) {
    const char* value = std::getenv(name);
    saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
  }
  std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

// An application initialised over the headless screen in a settings sandbox.
class AppOnScreen : public ::testing::Test {
 protected:
  void TearDown() override { grtest::CloseHeadlessScreen(); }

  // Makes the application and runs init with the words.
  FXApp& start(std::vector<std::string> words,
               const grtest::HeadlessMode& mode = grtest::kHeadless16) {
    grtest::PrepareHeadlessScreen(mode);
    app.emplace(FXUnicodeString::fromCodepage(kAppName, ""));
    line.emplace(std::move(words));
    app->init(line->count, line->vector.data());
    return *app;
  }
  // Saves the settings and lets the application go (the display closes with it).
  void finish() {
    app->destroy();
    app.reset();
  }

  SettingsSandbox sandbox;
  std::optional<FXApp> app;
  std::optional<CommandLine> line;
};

FXFontDesc fontOf(FXApp& app, int32_t id) {
  FXFontDesc description;
  app.getFont(id)->getFontDesc(description);
  return description;
}

std::string faceOf(const FXFontDesc& description) {
  std::string face;
  for (int32_t index = 0; index < description.faceLength(); ++index)
    face += char(description.face[index]);
  return face;
}

FXFontDesc makeFont(const char16_t* face, uint32_t size, uint32_t weight, uint32_t flags) {
  FXFontDesc description;
  description.setFace(face, int32_t(std::char_traits<char16_t>::length(face)));
  description.size = size;
  description.weight = weight;
  description.slant = 1;
  description.flags = flags;
  return description;
}

// Captures what the process writes to a descriptor while it lives.
class CapturedOutput {
 public:
  explicit CapturedOutput(int descriptor) : descriptor(descriptor) {
    std::fflush(nullptr);
    saved = ::dup(descriptor);
    const int file = ::open((dir / "captured").c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0600);
    ::dup2(file, descriptor);
    ::close(file);
  }
  ~CapturedOutput() { restore(); }
  std::string text() {
    restore();
    return vtest::ReadFileBytes(dir / "captured");
  }

 private:
  void restore() {
    if (saved < 0) return;
    std::fflush(nullptr);
    ::dup2(saved, descriptor);
    ::close(saved);
    saved = -1;
  }
  vtest::TempDir dir;
  int descriptor;
  int saved = -1;
};

void initWith(std::vector<std::string> words) {
  FXApp app;
  CommandLine line(std::move(words));
  app.init(line.count, line.vector.data());
}

const char kFontSyntax[] =
    "Error: invalid argument for -fn\n"
    "  Syntax: -fn face [size] [weight] [slant] [encoding] [setwidth] [flags].\n"
    "  Where:\n"
    "     face   - font face name (\"Helvetica\" for example)\n"
    "     weight:\n"
    "         0 - Don't care,\n"
    "       100 - thin\n"
    "       200 - extra light\n"
    "       300 - light\n"
    "       400 - normal\n"
    "       500 - regular\n"
    "       600 - medium\n"
    "       700 - demibold\n"
    "       800 - bold\n"
    "       900 - havy\n"
    "     slant:\n"
    "       0 - Don't care,\n"
    "       1 - regular,\n"
    "       2 - italic,\n"
    "       3 - oblique,\n"
    "       4 - reverse italic,\n"
    "       5 - reverse oblique.\n"
    "     encoding:\n"
    "       0    - Default\n"
    "       1-16 - ISO-8859-1 .. ISO-8859-16\n"
    "       17   - KIO8\n"
    "       18   - KIO8-R\n"
    "       19   - KIO8-U\n"
    "       20   - KIO8-Unified\n"
    "       21   - Unicode\n"
    "     setwidth:\n"
    "        0 - Don't care about set width\n"
    "       10 - Ultra condensed printing\n"
    "       20 - Extra condensed\n"
    "       30 - Condensed\n"
    "       40 - Semi-condensed\n"
    "       50 - Normal printing\n"
    "       60 - Semi expanded\n"
    "       70 - Expanded\n"
    "       90 - Ultra expanded\n"
    "     flags:\n"
    "        0 - Don't care\n";

}  // namespace

// The death tests fork from a process without threads: every screen is closed between tests.
TEST(AppDeathTest, ASecondApplicationStopsTheProgram) {
  EXPECT_DEATH(
      {
        FXApp first;
        FXApp second;
      },
      exactly("Warning: Trying to construct multiple application objects.\n"));
}

// Each option error stops before the display opens, with exit code 1.
TEST(AppDeathTest, CommandLineErrorsExitWithTheirTexts) {
  const struct {
    std::vector<std::string> words;
    std::string text;
  } cases[] = {
      {{"-maxcolors", "1"}, "FXAppCore::init: expected number of colors > 2.\n"},
      {{"-maxcolors", "many"}, "FXAppCore::init: expected number of colors > 2.\n"},
      {{"-maxcolors"}, "FXAppCore:init: missing argument for -maxcolors.\n"},
      {{"file", "-theme"}, "FXAppCore:init: missing argument for -theme.\n"},
      {{"-theme", "xp"}, "FXAppCore::init: expected number of theme.\n"},
      {{"-tracelevel"}, "Error: missing argument for -tracelevel.\n"},
      {{"-tracelevel", "3x"}, "Error: expected trace level number.\n"},
      {{"-fn"}, kFontSyntax},
      {{"-fn", "-defaults"}, kFontSyntax},
      {{"-fn", "[]", "120"}, kFontSyntax},
  };
  for (const auto& c : cases) {
    EXPECT_EXIT(initWith(c.words), ::testing::ExitedWithCode(1), exactly(c.text))
        << c.words.front();
  }
}

TEST_F(AppOnScreen, ToolkitOptionsLeaveTheOtherArguments) {
  start({"-theme", "1", "file"});
  EXPECT_EQ(line->count, 2);
  EXPECT_EQ(line->kept(), (std::vector<std::string>{"prog", "file"}));
  EXPECT_EQ(line->vector[2], nullptr);
  EXPECT_EQ(app->getCore()->getThemeChoice(), 1u);
  finish();

  start({"-defaults", "-tracelevel", "0", "-maxcolors", "2", "a", "b"});
  EXPECT_EQ(line->kept(), (std::vector<std::string>{"prog", "a", "b"}));
  EXPECT_EQ(app->getDefaultVisual()->getMaxColors(), 2u);
  finish();
}

// "-fn" joins its words with a blank after each; small sizes are points.
TEST_F(AppOnScreen, FontOptionSetsTheNormalFamily) {
  const struct {
    std::vector<std::string> words;
    std::string face;
    uint32_t size, weight, slant;
  } cases[] = {
      {{"-fn", "helvetica", "9"}, "helvetica", 90, 400, 1},
      {{"-fn", "[DejaVu", "Sans]", "120", "700", "file"}, "DejaVu Sans", 120, 700, 1},
      {{"-fn", "courier", "0", "0", "2"}, "courier", 140, 400, 2},
  };
  for (const auto& c : cases) {
    FXApp& application = start(c.words);
    const FXFontDesc normal = fontOf(application, 0);
    EXPECT_EQ(faceOf(normal), c.face);
    EXPECT_EQ(normal.size, c.size);
    EXPECT_EQ(normal.weight, c.weight);
    EXPECT_EQ(normal.slant, c.slant);
    EXPECT_FALSE(application.isDefaultFont(0));
    // The bold font still follows the normal one.
    EXPECT_EQ(faceOf(fontOf(application, 1)), c.face);
    EXPECT_TRUE(application.isDefaultFont(1));
    finish();
  }
}

TEST_F(AppOnScreen, SpeedsComeFromTheSettingsFile) {
  sandbox.writeUserFile(
      "[SETTINGS]\ntypingspeed=1000\nmenupause=250\ndragdelta=9\nwheellines=-3\n");
  FXApp& application = start({});
  EXPECT_EQ(application.getTypingSpeed(), 1000u);
  EXPECT_EQ(application.getMenuPause(), 250u);
  EXPECT_EQ(application.getDragDelta(), 9);
  EXPECT_EQ(application.getWheelLines(), -3);
  EXPECT_EQ(application.getClickSpeed(), 400u);
  EXPECT_EQ(application.getTooltipTime(), 3000u);
  finish();
}

// "-defaults" reads nothing, yet what changes afterwards is saved.
TEST_F(AppOnScreen, DefaultsOnlyReadsNothingButSaves) {
  sandbox.writeUserFile("[SETTINGS]\ntypingspeed=1000\n");
  FXApp& application = start({"-defaults"});
  EXPECT_EQ(application.getTypingSpeed(), 800u);
  application.getCore()->setClickSpeed(250);
  application.setColor(0, 0xFF102030);
  finish();

  FXRegistry saved(FXUnicodeString::fromCodepage(kAppName, ""));
  ASSERT_TRUE(saved.read());
  const FXUnicodeString section = FXUnicodeString::fromCodepage("SETTINGS", "");
  EXPECT_EQ(saved.readUnsignedEntry(section, FXUnicodeString::fromCodepage("clickspeed", ""), 0),
            250u);
  EXPECT_EQ(saved.readColorEntry(section, FXUnicodeString::fromCodepage("basecolor", ""), 0),
            0xFF102030u);
}

// The text form drops the last field (the flags) when read back.
TEST_F(AppOnScreen, SavedFontsReadBackWithFlagsZero) {
  FXApp& application = start({});
  application.setFont(0, makeFont(u"courier", 100, 400, 0x42));
  EXPECT_EQ(fontOf(application, 0).flags, 0x42u);
  finish();

  FXApp& again = start({});
  const FXFontDesc normal = fontOf(again, 0);
  EXPECT_EQ(faceOf(normal), "courier");
  EXPECT_EQ(normal.size, 100u);
  EXPECT_EQ(normal.flags, 0u);
  EXPECT_FALSE(again.isDefaultFont(0));
  EXPECT_TRUE(again.isDefaultFont(1));
  finish();
}

TEST(AppResources, SettingTheSameColourQueuesNoNotice) {
  FXApp application;
  FXAppCore* core = application.getCore();
  core->freeChangeNotices();
  const uint32_t base = application.getColor(0).getColor();
  application.setColor(0, base);
  EXPECT_EQ(core->getChangeNotices(), nullptr);
  EXPECT_TRUE(application.isDefaultColor(0));

  application.setColor(0, 0xFF00FF00);
  const FXChangeNotice* notice = core->getChangeNotices();
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(notice->kind, FXNoticeColour);
  EXPECT_EQ(notice->id, 0);
  EXPECT_EQ(notice->oldValue, base);
  EXPECT_EQ(notice->next, nullptr);
  EXPECT_EQ(application.getColor(0).getColor(), 0xFF00FF00u);
  EXPECT_FALSE(application.isDefaultColor(0));
  // Unknown ids: opaque black, nothing set.
  application.setColor(4, 0xFF123456);
  EXPECT_EQ(application.getColor(4).getColor(), 0xFF000000u);
  EXPECT_EQ(core->getChangeNotices(), notice);
}

TEST(AppResources, NormalFamilyDerivesItsBoldAndMenuFonts) {
  FXApp application;
  application.setFont(5, makeFont(u"times", 120, 400, 0));
  const FXFontDesc normal = fontOf(application, 0);
  const FXFontDesc bold = fontOf(application, 1);
  EXPECT_EQ(faceOf(normal), "times");
  EXPECT_EQ(faceOf(bold), "times");
  EXPECT_EQ(bold.size, 120u);
  EXPECT_EQ(bold.weight, 700u);
  EXPECT_TRUE(application.isDefaultFont(1));
  EXPECT_EQ(faceOf(fontOf(application, 2)), "times");
  EXPECT_EQ(fontOf(application, 3).weight, 700u);
  EXPECT_FALSE(application.isDefaultFont(0));

  // A bold font of the user's own stays when the family changes.
  application.setFont(1, makeFont(u"courier", 100, 900, 0));
  application.setFont(5, makeFont(u"helvetica", 90, 400, 0));
  EXPECT_EQ(faceOf(fontOf(application, 1)), "courier");
  EXPECT_EQ(faceOf(fontOf(application, 0)), "helvetica");
}

TEST(AppResources, AliasesAndUnknownFonts) {
  FXApp application;
  EXPECT_EQ(application.getFont(6), application.getFont(2));
  EXPECT_EQ(application.getFont(5), application.getFont(0));
  EXPECT_NE(application.getFont(0), application.getFont(2));
  EXPECT_EQ(application.getFont(4), nullptr);
  const FXFontDesc normal = fontOf(application, 0);
  EXPECT_EQ(faceOf(normal), "helvetica");
  EXPECT_EQ(normal.size, 140u);
  EXPECT_EQ(normal.flags, 0x2042u);
}

TEST(AppResources, FindResourceRegistersTheNextId) {
  FXApp application;
  FXAppCore* core = application.getCore();
  EXPECT_EQ(core->findResource(1, "bannercolor", false), -1);
  EXPECT_EQ(core->findResource(1, "bannercolor", true), (1 << 16) | 12);
  EXPECT_EQ(core->findResource(1, "bannercolor", true), (1 << 16) | 12);
  EXPECT_EQ(application.findColor("bannercolor", false), 12);
  EXPECT_EQ(core->findResource(1, "forecolor", false), (1 << 16) | 6);
  EXPECT_EQ(core->findResource(2, "limit", true), (2 << 16) | 1);
  EXPECT_TRUE(application.isDefaultColor(12));
  EXPECT_EQ(application.findFont("menufont", false), 2);
}

TEST_F(AppOnScreen, RefusedFirstOpenFallsBackTo640x480x8) {
  grtest::HeadlessDevices& devices = grtest::PrepareHeadlessScreen(grtest::kHeadless8);
  devices.frameBuffer.refusedScreenOpens = 1;
  app.emplace();
  line.emplace(std::vector<std::string>{});
  app->init(line->count, line->vector.data());
  FXVideoMode mode;
  EXPECT_EQ(app->getVideoMode(mode), 1);
  EXPECT_EQ(mode.width, 640);
  EXPECT_EQ(mode.height, 480);
  EXPECT_EQ(mode.depth, 8);
  EXPECT_TRUE(app->isInitialized());
  finish();
}

// The skinned look on colour displays or on request, the plain one otherwise; the paint passes
// follow the choice.
TEST_F(AppOnScreen, ThemeFollowsTheChoiceAndTheDepth) {
  struct Case {
    std::vector<std::string> words;
    grtest::HeadlessMode mode;
    bool xp;
  };
  const Case cases[] = {
      {{}, grtest::kHeadless8, false},
      {{"-theme", "1"}, grtest::kHeadless8, true},
      {{"-theme", "2"}, grtest::kHeadless16, false},
      {{}, grtest::kHeadless16, true},
  };
  for (const Case& test : cases) {
    FXApp& application = start(test.words, test.mode);
    FXTheme* theme = application.getTheme();
    ASSERT_NE(theme, nullptr) << test.mode.name;
    EXPECT_EQ(dynamic_cast<FXThemeXP*>(theme) != nullptr, test.xp) << test.mode.name;
    EXPECT_EQ(fxpaintchoice(), test.xp ? FXPaintChoice::PaintEvent : FXPaintChoice::Paint);
    int32_t width = 0;
    EXPECT_TRUE(theme->scrollbarWidth(width));
    // The XP skins are 17 pixels wide.
    EXPECT_EQ(width, test.xp ? 17 : 15);
    finish();
    grtest::CloseHeadlessScreen();
  }
}

TEST(AppDeathTest, NoAcceptableModeStops) {
  EXPECT_DEATH(
      {
        grtest::HeadlessDevices& devices = grtest::PrepareHeadlessScreen(grtest::kHeadless16);
        devices.frameBuffer.refusedScreenOpens = 3;
        initWith({});
      },
      exactly("FXAppCore: unable to set video mode 640x480x4\n"));
}

// The console's mode signal: a bell, then the new mode; a failed re-read keeps the old one and
// the program goes on.
TEST_F(AppOnScreen, ScreenSignalFollowsTheModeOrKeepsIt) {
  FXApp& application = start({});
  FXAppCore* core = application.getCore();
  grtest::HeadlessDevices* devices = grtest::HeadlessScreenDevices();
  devices->frameBuffer.setMode(640, 480, 8, 8, 8, 8);
  {
    CapturedOutput bell(STDOUT_FILENO);
    EXPECT_EQ(core->handle(nullptr, fxsel(MsgSignal, 0), nullptr), 1);
    EXPECT_EQ(bell.text(), "\a");
  }
  FXVideoMode mode;
  application.getVideoMode(mode);
  EXPECT_EQ(mode.width, 640);
  EXPECT_EQ(mode.depth, 8);

  devices->frameBuffer.refuseVariable = true;
  {
    CapturedOutput warning(STDERR_FILENO);
    EXPECT_EQ(core->handle(nullptr, fxsel(MsgSignal, 0), nullptr), 1);
    EXPECT_NE(warning.text().find("Error: Failed to synchronize with video mode!\n"),
              std::string::npos);
  }
  application.getVideoMode(mode);
  EXPECT_EQ(mode.width, 640);
  EXPECT_EQ(mode.height, 480);
  EXPECT_EQ(mode.depth, 8);
  EXPECT_TRUE(application.isInitialized());
  devices->frameBuffer.refuseVariable = false;
  finish();
}

// Nothing reaches the graphics layer before create; destroy frees it all again.
TEST_F(AppOnScreen, CreateAndDestroyTheScreenResources) {
  FXApp& application = start({}, grtest::kHeadless8);
  FXVisual* visual = application.getDefaultVisual();
  FXFont* normal = application.getFont(0);
  EXPECT_FALSE(visual->isCreated());
  EXPECT_EQ(normal->id(), nullptr);

  application.create();
  EXPECT_TRUE(visual->isCreated());
  EXPECT_TRUE(application.getMonoVisual()->isCreated());
  EXPECT_EQ(visual->getDepth(), 8);
  EXPECT_NE(normal->id(), nullptr);
  EXPECT_GT(normal->getFontHeight(), 1);

  application.destroy();
  EXPECT_FALSE(visual->isCreated());
  EXPECT_EQ(normal->id(), nullptr);
  // Without a root window closing the display changes nothing.
  application.closeDisplay();
  EXPECT_EQ(application.getRootWindow(), nullptr);
  app.reset();
  EXPECT_EQ(FXAppCore::current(), nullptr);
}

// endWaitCursor answers what beginWaitCursor takes to undo it.
TEST_F(AppOnScreen, WaitCursorEndsAnswerTheirUndo) {
  FXApp& application = start({});
  FXAppCore* core = application.getCore();
  // The pointer's shape as the graphics layer got it.
  const auto shown = [] { return static_cast<void*>(GrCurrentCursor()); };
  const void* wait = nullptr;
  EXPECT_EQ(application.endWaitCursor(false), 0);
  application.beginWaitCursor(1);
  application.beginWaitCursor(1);
  wait = application.getWaitCursor()->id();
  ASSERT_NE(wait, nullptr);
  EXPECT_EQ(shown(), wait);
  EXPECT_EQ(application.endWaitCursor(false), 1);
  EXPECT_TRUE(core->isWaitCursorShowing());
  EXPECT_EQ(shown(), wait);
  EXPECT_EQ(application.endWaitCursor(false), 1);
  EXPECT_FALSE(core->isWaitCursorShowing());
  // No window under the pointer: cursor 0.
  const void* arrow = application.getCursor(0)->id();
  EXPECT_NE(arrow, wait);
  EXPECT_EQ(shown(), arrow);

  application.beginWaitCursor(3);
  EXPECT_EQ(shown(), wait);
  const int32_t undo = application.endWaitCursor(true);
  EXPECT_EQ(undo, -1);
  EXPECT_FALSE(core->isWaitCursorShowing());
  EXPECT_EQ(shown(), arrow);
  // Hidden already: nothing more to undo.
  EXPECT_EQ(application.endWaitCursor(true), 0);
  application.beginWaitCursor(undo);
  EXPECT_TRUE(core->isWaitCursorShowing());
  EXPECT_EQ(shown(), wait);
  for (int turn = 0; turn < 3; ++turn) EXPECT_EQ(application.endWaitCursor(false), 1);
  EXPECT_FALSE(core->isWaitCursorShowing());
  EXPECT_EQ(shown(), arrow);
  finish();
}

TEST(AppDeathTest, WaitCursorMisuseBeforeTheDisplayStops) {
  EXPECT_DEATH(
      {
        FXApp application;
        application.endWaitCursor(false);
      },
      exactly("FXAppCore::endWaitCursor: should open display first.\n"));
}

TEST(AppSystem, PowerOffAnswersWhetherHaltRan) {
  FXApp application;
  for (bool ran : {true, false}) {
    grtest::ClearRecordedCommands();
    grtest::SetRecordedCommandResult(ran);
    EXPECT_EQ(application.powerOff(), ran);
    EXPECT_EQ(application.haltSystem(), ran);
    EXPECT_EQ(grtest::RecordedCommands(), (std::vector<std::string>{"halt", "halt"}));
  }
  grtest::ClearRecordedCommands();
}

TEST(AppMessages, QuitAndSpareAreHandled) {
  FXApp application;
  EXPECT_EQ(application.handle(nullptr, fxsel(MsgCommand, FXApp::IdQuit), nullptr), 1);
  EXPECT_EQ(application.handle(nullptr, fxsel(MsgCommand, FXApp::IdSpare), nullptr), 1);
  EXPECT_EQ(application.handle(nullptr, fxsel(MsgCommand, FXApp::IdLast), nullptr), 0);
  EXPECT_STREQ(application.getClassName(), "FXApp");
}

}  // namespace VELMORA_TEST_FILE
