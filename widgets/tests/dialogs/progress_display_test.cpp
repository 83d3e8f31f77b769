// The progress displays on the headless screen with the rich-text tests' deterministic font.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "appframe/widget_creators.h"
#include "toolkit/controls/label.h"
#include "toolkit/controls/progress_bar.h"
#include "toolkit/draw/png_image.h"
#include "toolkit/layout/statusbar.h"
#include "toolkit/layout/statusline.h"
#include "widgets/controls/icon_animation.h"
#include "widgets/dialogs/dialog_creators.h"
#include "widgets/dialogs/progress_art.h"
#include "widgets/dialogs/progress_dialog.h"
#include "widgets/dialogs/progress_status.h"
#include "widgets/tests/view/view_fixture.h"

extern const FXEmbeddedArt fxart_splash;

namespace VELMORA_TEST_FILE {

// Counts the clock strips it decodes.
class CountingDialog : public FXVProgressDialog {
 public:
  using FXVProgressDialog::FXVProgressDialog;
  FXImage* createDefaultAnimation() override {
    ++decoded;
    return FXVProgressDialog::createDefaultAnimation();
  }
  int decoded = 0;
};

// A handed picture that tells when it is deleted.
class WatchedImage : public FXPNGImage {
 public:
  WatchedImage(FXApp* app, bool* deleted)
      : FXPNGImage(app, fxart_progress_clock.bytes, fxart_progress_clock.size, 8),
        deleted(deleted) {}
  ~WatchedImage() override { *deleted = true; }
  bool* deleted;
};

class ProgressDisplayTest : public viewtest::ViewTest {
 protected:
  FXVProgressRecord textRecord(uint32_t flags, const char16_t* text, int32_t position = 0) {
    FXVProgressRecord record;
    record.flags = flags;
    record.text = Processor::String(text);
    record.position = position;
    return record;
  }
};

std::u16string labelText(FXVProgressDisplayBase& display) {
  const FXUnicodeString& text = display.getTextLabel()->getText();
  return std::u16string(text.array(), size_t(text.length()));
}

TEST_F(ProgressDisplayTest, RecordsSetTextBarAndIcon) {
  auto* frame = topLevel(0, 0, 300, 40);
  auto* status = new FXVProgressStatus(frame, 0);
  frame->create();
  FXProgressBar* bar = status->getBar();
  ASSERT_NE(bar, nullptr);

  applyProgressRecord(*status, textRecord(0x3, u"Copying", 30), false);
  EXPECT_EQ(labelText(*status), u"Copying");
  EXPECT_TRUE(bar->isShown());
  EXPECT_EQ(bar->getProgress(), 30u);

  applyProgressRecord(*status, textRecord(0x41, u"Still copying"), false);
  EXPECT_EQ(labelText(*status), u"Still copying");
  EXPECT_TRUE(bar->isShown()) << "0x40 keeps the bar";

  applyProgressRecord(*status, textRecord(0x1, u"Done"), false);
  EXPECT_EQ(labelText(*status), u"Done");
  EXPECT_FALSE(bar->isShown()) << "text alone hides the bar";

  auto* dialog = new FXVProgressDialog(root(), FXUnicodeString::fromUtf16(u"Busy"), 0, 0, 0,
                                       250, 0);
  FXIcon icon(&application(), nullptr, 0, 0, 16, 16);
  FXVProgressRecord iconRecord;
  iconRecord.flags = 0x10040;
  iconRecord.icon = &icon;
  applyProgressRecord(*dialog, iconRecord, false);
  EXPECT_EQ(dialog->getIcon(), &icon);
  dialog->setIcon(nullptr);
  delete dialog;
}

TEST_F(ProgressDisplayTest, TheClockIsDecodedOnceAndOwnedApart) {
  auto* dialog = new CountingDialog(root(), FXUnicodeString::fromUtf16(u"Busy"), 0, 0, 0, 250, 0);
  dialog->setAnimation(nullptr, 0, 0);
  dialog->setAnimation(nullptr, 0, 0);
  EXPECT_EQ(dialog->decoded, 1);
  FXVIconAnimation* widget = dialog->getAnimationWidget();
  ASSERT_NE(widget, nullptr);
  EXPECT_EQ(widget->getImage(), dialog->getDefaultAnimation());
  EXPECT_EQ(widget->getFrameCount(), 12);
  EXPECT_EQ(widget->getFrameWidth(), 32);
  EXPECT_TRUE(widget->isShown());

  // A handed picture replaces the clock, which stays; going back reuses it.
  bool deleted = false;
  auto* handed = new WatchedImage(&application(), &deleted);
  FXVProgressRecord record;
  record.flags = 0xE0040;
  record.animation = handed;
  record.animationFrames = 4;
  record.animationInterval = 80;
  applyProgressRecord(*dialog, record, false);
  EXPECT_EQ(widget->getImage(), handed);
  EXPECT_EQ(widget->getFrameCount(), 4);
  EXPECT_EQ(widget->getPeriod(), 80);
  dialog->setAnimation(nullptr, 0, 0);
  EXPECT_EQ(dialog->decoded, 1);
  EXPECT_FALSE(deleted) << "without 0x20000000 the caller keeps its picture";
  delete dialog;
  delete handed;
}

TEST_F(ProgressDisplayTest, OwnedPicturesAreFreedOnReplacementAndAtTheEnd) {
  auto* dialog = new FXVProgressDialog(root(), FXUnicodeString::fromUtf16(u"Busy"),
                                       ProgressOwnsPictures, 0, 0, 250, 0);
  bool firstDeleted = false;
  bool secondDeleted = false;
  dialog->setAnimation(new WatchedImage(&application(), &firstDeleted), 0, 0);
  dialog->setAnimation(new WatchedImage(&application(), &secondDeleted), 0, 0);
  EXPECT_TRUE(firstDeleted);
  EXPECT_FALSE(secondDeleted);
  delete dialog;
  EXPECT_TRUE(secondDeleted);
}

TEST_F(ProgressDisplayTest, DialogGrowsWithItsTextAndNeverShrinks) {
  auto* dialog = new FXVProgressDialog(root(), FXUnicodeString::fromUtf16(u"Busy"), 0, 0, 0,
                                       250, 0);
  dialog->create();
  dialog->show();
  walk();
  const int32_t oneLine = dialog->getHeight();
  dialog->setText(FXUnicodeString::fromUtf16(u"First\nSecond\nThird"));
  walk();
  const int32_t threeLines = dialog->getHeight();
  EXPECT_GT(threeLines, oneLine);
  dialog->setText(FXUnicodeString::fromUtf16(u"Short"));
  walk();
  EXPECT_EQ(dialog->getHeight(), threeLines);
  dialog->destroy();
  delete dialog;
}

TEST_F(ProgressDisplayTest, CloseRequestIsAnsweredOnlyWithTheRefusalOption) {
  for (const uint32_t options : {0u, ProgressDialogRefuseClose}) {
    SCOPED_TRACE(options);
    auto* dialog = new FXVProgressDialog(root(), FXUnicodeString::fromUtf16(u"Busy"), options,
                                         0, 0, 250, 0);
    dialog->create();
    dialog->show();
    EXPECT_EQ(dialog->handle(dialog, fxsel(MsgClose, 0), nullptr), options ? 1 : 0);
    EXPECT_TRUE(dialog->isShown());
    dialog->destroy();
    delete dialog;
  }
}

TEST_F(ProgressDisplayTest, StatusBarDisplayStandsInForTheStatusLine) {
  auto* frame = topLevel(0, 0, 400, 30);
  auto* statusbar = new FXStatusbar(frame, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  auto* display = new FXVProgressStatusBar(statusbar, 0xa80);
  display->linkBefore(statusbar->getFirst());
  display->hide();
  frame->create();
  FXStatusline* line = statusbar->getStatusLine();
  ASSERT_TRUE(line->isShown());
  display->show();
  EXPECT_TRUE(display->isShown());
  EXPECT_FALSE(line->isShown());
  display->hide();
  EXPECT_FALSE(display->isShown());
  EXPECT_TRUE(line->isShown());
}

TEST_F(ProgressDisplayTest, SplashWithoutItsPictureShowsNone) {
  auto* splash = new FXVSplashDialog(root(), FXUnicodeString::fromUtf16(u"Starting"), nullptr, 0);
  splash->create();
  EXPECT_EQ(splash->getPicture(), nullptr);
  splash->setAnimation(nullptr, 0, 0);
  EXPECT_EQ(splash->getDefaultAnimation(), nullptr) << "the splash never shows the clock";
  EXPECT_FALSE(splash->getAnimationWidget()->isShown());
  splash->destroy();
  delete splash;
}

TEST_F(ProgressDisplayTest, SplashTakesItsPictureSizeAndPutsTheTextAtTheBottom) {
  writeFile("splash.png", std::vector<uint8_t>(fxart_splash.bytes,
                                                fxart_splash.bytes + fxart_splash.size));
  auto* splash = new FXVSplashDialog(root(), FXUnicodeString::fromUtf16(u"Starting"), nullptr, 0);
  splash->create();
  ASSERT_NE(splash->getPicture(), nullptr);
  EXPECT_EQ(splash->getDefaultWidth(), 320);
  EXPECT_EQ(splash->getDefaultHeight(0), 200);
  splash->resize(320, 200);
  splash->layout();
  FXWindow* column = splash->getFirst();
  EXPECT_EQ(column->getY() + column->getHeight(), 200);
  EXPECT_EQ(column->getWidth(), 320);
  EXPECT_EQ(splash->getDefaultAnimation(), nullptr);
  splash->destroy();
  EXPECT_EQ(splash->getPicture(), nullptr) << "the loaded picture is the splash's own";
  delete splash;
}

TEST_F(ProgressDisplayTest, ProgressDialogGolden) {
  auto* dialog = new FXVProgressDialog(root(), FXUnicodeString::fromUtf16(u"Reading disk"),
                                       0, 0, 0, 250, 0);
  applyProgressRecord(*dialog, textRecord(0x3, u"Reading the partition table", 60), false);
  dialog->create();
  dialog->show();
  walk();
  EXPECT_TRUE(windowMatches(dialog, "progress_dialog"));
  dialog->destroy();
  delete dialog;
}

TEST_F(ProgressDisplayTest, StatusRowGolden) {
  auto* frame = topLevel(0, 0, 320, 30);
  auto* status = new FXVProgressStatus(frame, 0);
  status->position(0, 0, 320, 30);
  applyProgressRecord(*status, textRecord(0x3, u"Saving 3 of 7", 45), false);
  frame->create();
  frame->show();
  walk();
  EXPECT_TRUE(windowMatches(frame, "progress_status_row"));
}

}  // namespace VELMORA_TEST_FILE

namespace VELMORA_TEST_FILE {

TEST_F(ProgressDisplayTest, TheApplicationsMakersBuildTheseWindows) {
  FXVWidgetCreators creators;
  registerDialogCreators(creators);
  std::unique_ptr<FXVProgressBase> dialog(
      creators.progressDialog(root(), FXUnicodeString::fromUtf16(u"Busy"), 0x20220000, 0, 0, 250, 0));
  EXPECT_NE(dynamic_cast<FXVProgressDialog*>(dialog.get()), nullptr);
  std::unique_ptr<FXVProgressBase> splash(
      creators.splashWindow(root(), FXUnicodeString::fromUtf16(u"Busy"), nullptr, 0));
  EXPECT_NE(dynamic_cast<FXVSplashDialog*>(splash.get()), nullptr);
  const FXUnicodeString names[] = {FXUnicodeString::fromUtf16(u"{1}"), FXUnicodeString()};
  const FXUnicodeString text = creators.formatMessage(u"Open '{0}'?", names, 2);
  EXPECT_EQ(std::u16string(text.array(), size_t(text.length())), u"Open '{1}'?")
      << "an argument is never read as pattern";
}

}  // namespace VELMORA_TEST_FILE
