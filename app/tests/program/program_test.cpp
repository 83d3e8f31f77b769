// The program's application and main window on the headless screen over the scripted engine:
// the start-up order with the splash, the window centred and shrunk no further than its minimum,
// the exit verb ending the loop, the verb bracket around the disk engine's notices, the about box,
// the status area, the layout missing or broken, and the verbs that open wizards.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "app/program/shell_layout.h"
#include "app/program/verb_handlers.h"
#include "app/tests/program/program_fixture.h"
#include "appframe/shell/shell_category_view.h"
#include "appframe/shell/verb_record.h"
#include "core/message_catalogue.h"
#include "files/resource_store.h"
#include "graphics/testing/headless_screen.h"
#include "graphics/testing/png_golden.h"
#include "toolkit/controls/label.h"
#include "toolkit/layout/statusbar.h"
#include "toolkit/windows/dialog_box.h"
#include "toolkit/windows/top_mdi_child.h"
#include "widgets/dialogs/progress_status.h"

namespace VELMORA_TEST_FILE {

using programtest::ProgramTest;

std::u16string catalogue(int slot) { return CatalogText(slot); }

std::u16string text(const FXUnicodeString& value) {
  return std::u16string(value.array(), size_t(value.length()));
}

// Records the state commands a verb's update sends to its sender: 8 enable, 7 disable.
class StateRecorder : public FXObject {
 public:
  int32_t handleUnmapped(FXObject*, uint32_t selector, void*) override {
    if (fxseltype(selector) == MsgCommand) states.push_back(fxselid(selector));
    return 1;
  }
  std::vector<uint32_t> states;
};

// A wizard that answers at once, remembering what it was made with and how it was run.
struct WizardLog {
  int made = 0;
  int deleted = 0;
  FXWindow* owner = nullptr;
  uint32_t placement = 0;
};
WizardLog wizardLog;

class TestWizard : public FXDialogBox {
 public:
  TestWizard(FXWindow* owner, uint32_t)
      : FXDialogBox(owner, FXUnicodeString(), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0) {
    ++wizardLog.made;
    wizardLog.owner = owner;
  }
  ~TestWizard() override { ++wizardLog.deleted; }
  int32_t execute(uint32_t placement) override {
    wizardLog.placement = placement;
    return 7;
  }
};

class StartUpTest : public ProgramTest {};

TEST_F(StartUpTest, StartsUnderTheSplashThenShowsTheMainWindowCentredAndExits) {
  start();
  EXPECT_EQ(program().startupThreads, 1);
  // The engine started under a splash.
  EXPECT_FALSE(splashesBeforeWindow.empty());
  EXPECT_FALSE(program().usesProgressDialog());
  EXPECT_EQ(program().getMainWindow(), nullptr);

  bool looped = false;
  const int32_t result = runProgram([&](FXVSBShellWindow& window) {
    looped = true;
    EXPECT_TRUE(program().usesProgressDialog());
    // Every busy window up to the window's making was a splash; none came after it.
    EXPECT_EQ(std::count(splashesBeforeWindow.begin(), splashesBeforeWindow.end(), false), 0);
    EXPECT_EQ(program().busyLevel(), 0);
    EXPECT_EQ(window.getWidth(), 700);
    EXPECT_EQ(window.getHeight(), 570);
    // Centred with its frame, give or take the frame's rounding.
    FXWindow* frame = window.getFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_NEAR(frame->getX() + frame->getWidth() / 2, 400, 3);
    EXPECT_NEAR(frame->getY() + frame->getHeight() / 2, 300, 3);
    EXPECT_EQ(text(window.getTitle()), catalogue(1910) + u" " + catalogue(722) + u" " +
                                           catalogue(718));
    // The change notices were switched on once the window stood.
    EXPECT_EQ(noticeSwitches(), std::vector<intptr_t>{1});
  });
  EXPECT_TRUE(looped);
  EXPECT_EQ(result, 0);
  // The loop is over and the window's platform resources are gone; a second destroy at exit
  // changes nothing.
  ASSERT_NE(program().getMainWindow(), nullptr);
  EXPECT_FALSE(program().getMainWindow()->id());
  program().exit(0);
  EXPECT_FALSE(program().getMainWindow()->id());
}

TEST_F(StartUpTest, NamesAndThemeColoursAreTheProgramsOwn) {
  EXPECT_EQ(text(program().getAppName()), catalogue(1911));
  EXPECT_EQ(text(program().getVendorName()), catalogue(228));
  EXPECT_EQ(program().engineStartFlags(), 0x1210u);
  const struct {
    int32_t id;
    uint32_t colour;
  } colours[] = {{15, 0xffcc6633}, {16, 0xffa05028}, {17, 0xfffffafa}, {18, 0xfffff0f0}};
  for (const auto& [id, colour] : colours)
    EXPECT_EQ(program().getColor(id).getColor(), colour) << id;
}

TEST_F(StartUpTest, WithoutADisplayCreateAndRunDoNothing) {
  program().create();
  EXPECT_EQ(program().run(), 0);
  EXPECT_EQ(program().getMainWindow(), nullptr);
  EXPECT_TRUE(splashesBeforeWindow.empty());
  EXPECT_TRUE(engine.Commands().empty());
}

class MainWindowTest : public ProgramTest {
 protected:
  void TearDown() override {
    clearWizards();
    ProgramTest::TearDown();
  }
  // Sends the verb command and answers what the window's dispatch answered.
  int32_t command(FXVSBShellWindow& window, const std::string& verb) {
    return window.handle(&window, fxsel(MsgCommand, uint32_t(window.findVerbId(verb))), nullptr);
  }
  // The state commands the verb's update sends with the current item of that verb.
  std::vector<uint32_t> updateWith(FXVSBShellWindow& window, const std::string& current,
                                   const std::string& verb) {
    FXVVerbRecord* record = nullptr;
    for (int32_t id = 0; id <= window.getLargestRecordId() && record == nullptr; ++id)
      record = window.findVerbRecord(current, id);
    window.selectVerbRecord(record);
    StateRecorder sender;
    window.handle(&sender, fxsel(MsgUpdate, uint32_t(window.findVerbId(verb))), nullptr);
    return sender.states;
  }
};

TEST_F(MainWindowTest, ShrinkingStopsAtTheMinimum) {
  start();
  runProgram([&](FXVSBShellWindow& window) {
    const struct {
      int32_t width, height, expectedWidth, expectedHeight;
    } cases[] = {{100, 50, 320, 200}, {319, 199, 320, 200}, {320, 200, 320, 200},
                 {500, 150, 500, 200}, {640, 480, 640, 480}};
    for (const auto& each : cases) {
      window.resize(each.width, each.height);
      EXPECT_EQ(window.getWidth(), each.expectedWidth) << each.width << "x" << each.height;
      EXPECT_EQ(window.getHeight(), each.expectedHeight) << each.width << "x" << each.height;
    }
  });
}

TEST_F(MainWindowTest, AVerbHoldsTheNoticesRunsThenPostsItsEndAndSyncsOnce) {
  start();
  runProgram([&](FXVSBShellWindow& window) {
    struct Probe : FXVVerbHandler {
      explicit Probe(MainWindowTest& test) : test(test) {}
      int32_t execute(void*) override {
        during = test.noticeSwitches();
        return 1;
      }
      void update(FXObject*, void*) override {}
      MainWindowTest& test;
      std::vector<intptr_t> during;
    };
    auto* probe = new Probe(*this);
    window.addVerb("probe", probe);
    // A verb that does something and one that does nothing ("start" without a current item).
    for (const auto& [verb, acted] : {std::pair<const char*, bool>{"probe", true}, {"start", false}}) {
      engine.ClearCommands();
      program().clearProgressFlags();
      EXPECT_EQ(command(window, verb) != 0, acted) << verb;
      EXPECT_EQ(noticeSwitches(), (std::vector<intptr_t>{0, 1})) << verb;
      EXPECT_EQ(program().progressFlags(), 0x2080u) << verb;
    }
    EXPECT_EQ(probe->during, std::vector<intptr_t>{0});
  });
}

TEST_F(MainWindowTest, AboutShowsOneBoxAtATime) {
  start();
  runProgram([&](FXVSBShellWindow& window) {
    const auto about = [&] {
      window.handle(&window, fxsel(MsgCommand, FXVShellWindow::IdAbout), nullptr);
    };
    // Inside the box's loop: a second about returns at once, then the box is closed.
    int boxesSeen = 0;
    programtest::Actor closer;
    closer.action = [&] {
      FXWindow* box = program().getModalWindow();
      if (box == nullptr || box == &window) return false;
      ++boxesSeen;
      about();
      EXPECT_EQ(program().getModalWindow(), box);
      program().stopModal(box, 0);
      return true;
    };
    for (int expected : {1, 2}) {
      program().addChore(&closer, 1, nullptr, nullptr, false);
      about();
      EXPECT_EQ(boxesSeen, expected);
      EXPECT_EQ(program().getModalWindow(), &window);
    }
  });
}

TEST_F(MainWindowTest, TheStatusAreaStartsWithAHiddenProgressRowAndEndsWithTheComputer) {
  start();
  runProgram([&](FXVSBShellWindow& window) {
    auto* area = dynamic_cast<FXStatusbar*>(window.getStatusbar());
    ASSERT_NE(area, nullptr);
    auto* row = dynamic_cast<FXVProgressStatusBar*>(area->getFirst());
    ASSERT_NE(row, nullptr);
    EXPECT_FALSE(row->isShown());
    FXWindow* last = area->getLast();
    ASSERT_NE(last, nullptr);
    auto* label = dynamic_cast<FXLabel*>(last->getLast());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(text(label->getText()), catalogue(879));
    EXPECT_NE(label->getIcon(), nullptr);
    // The row listens to the application's progress: a record with a text brings it up.
    FXVProgressRecord record;
    record.flags = ProgressText;
    record.text = u"Scanning";
    program().postProgress(record);
    EXPECT_TRUE(row->isShown());
  });
}

TEST_F(MainWindowTest, CommandOpensThePendingOperations) {
  start();
  runProgram([&](FXVSBShellWindow& window) {
    window.handle(&window, fxsel(MsgCommand, FXVSBShellWindow::IdOpenPending), nullptr);
    EXPECT_NE(program().getPendingDialog(), nullptr);
    program().closePendingDialog();
  });
}

TEST_F(MainWindowTest, StartOpensTheWizardOfTheCurrentItemOnly) {
  addStartedWizard({"create_image", [](FXVSBShellWindow* window) -> FXDialogBox* {
                      return new TestWizard(window, 0);
                    }});
  start();
  runProgram([&](FXVSBShellWindow& window) {
    wizardLog = WizardLog();
    // A wizard item is enabled; a verb of its own, an item whose wizard has not joined, and no
    // item at all are not.
    EXPECT_EQ(updateWith(window, "create_image", "start"), std::vector<uint32_t>{8});
    for (const char* item : {"check_image", "restore_image", ""})
      EXPECT_EQ(updateWith(window, item, "start"), std::vector<uint32_t>{7}) << item;

    updateWith(window, "create_image", "start");
    EXPECT_NE(command(window, "start"), 0);
    EXPECT_EQ(wizardLog.made, 1);
    EXPECT_EQ(wizardLog.deleted, 1);
    EXPECT_EQ(wizardLog.owner, &window);
    EXPECT_EQ(wizardLog.placement, 4u);

    updateWith(window, "restore_image", "start");
    EXPECT_EQ(command(window, "start"), 0);
    EXPECT_EQ(wizardLog.made, 1);
  });
}

TEST_F(MainWindowTest, AWizardsOwnVerbJoinsWhenItAddsItself) {
  addWizardVerb("manage_hidden", [](FXVSBShellWindow* window) -> FXVVerbHandler* {
    return new FXVSbSimpleHandler<TestWizard>(window);
  });
  start();
  runProgram([&](FXVSBShellWindow& window) {
    wizardLog = WizardLog();
    EXPECT_NE(command(window, "manage_hidden"), 0);
    EXPECT_EQ(wizardLog.made, 1);
    EXPECT_EQ(wizardLog.owner, &window);
    EXPECT_EQ(wizardLog.placement, 4u);
    EXPECT_EQ(wizardLog.deleted, 1);
    // The others have not joined: their entries stay disabled.
    StateRecorder sender;
    window.handle(&sender, fxsel(MsgUpdate, uint32_t(window.findVerbId("check_image"))), nullptr);
    EXPECT_EQ(sender.states, std::vector<uint32_t>{7});
  });
}

// The layout missing, or not well-formed: the window has none of its parts and still runs.
class BrokenLayoutTest : public ProgramTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(BrokenLayoutTest, GivesAWindowWithoutItsParts) {
  const std::string layout = GetParam();
  if (layout.empty()) {
    programPath = u"/nonexistent/program";
    ResetResourceStore(&programPath, resourceFolder.get());
  } else {
    addResource("imager.xml", layout);
  }
  start();
  bool looped = false;
  EXPECT_EQ(runProgram([&](FXVSBShellWindow& window) {
              looped = true;
              FXWindow* menubar = window.getMenubarWindow();
              EXPECT_TRUE(menubar == nullptr || menubar->getFirst() == nullptr);
              EXPECT_EQ(window.countVerbRecords(), 0u);
              EXPECT_EQ(window.findCategoryGroup("my_pc"), nullptr);
              EXPECT_NE(window.getStatusbar(), nullptr);
            }),
            0);
  EXPECT_TRUE(looped);
}

INSTANTIATE_TEST_SUITE_P(Layouts, BrokenLayoutTest,
                         ::testing::Values("", "<resource><menu name=\"main_menu\">",
                                           "<resource><menu name=\"main_menu\"></toolbar>"));

// The main window as it first stands, at 32 and 8 bits a pixel.
class GoldenTest : public ProgramTest,
                   public ::testing::WithParamInterface<const grtest::HeadlessMode*> {
 protected:
  const grtest::HeadlessMode& screenMode() const override { return *GetParam(); }
};

TEST_P(GoldenTest, TheMainWindow) {
  start();
  runProgram([&](FXVSBShellWindow&) {
    turn();
    const std::unique_ptr<grtest::OwnedImage> screen = grtest::HeadlessScreenImage();
    EXPECT_TRUE(grtest::MatchesGolden(
        screen->image, "main_window_" + std::to_string(GetParam()->bitsPerPixel),
        "app/tests/program/golden"));
  });
}

INSTANTIATE_TEST_SUITE_P(Modes, GoldenTest,
                         ::testing::Values(&programtest::kScreen32, &programtest::kScreen8));

}  // namespace VELMORA_TEST_FILE
