#include "appframe/tests/app_fixture.h"

#include "core/message_catalogue.h"
#include "core/message_format.h"
#include "files/resource_store.h"
#include "graphics/testing/memory_screen.h"
#include "toolkit/tests/open_display.h"
#include "toolkit/tests/png_fixtures.h"
#include "toolkit/draw/image.h"

namespace apptest {

namespace {

constexpr grtest::HeadlessMode kScreen{"640x480x8", 640, 480, 8};

FXUnicodeString formatWithCore(const char16_t* pattern, const FXUnicodeString* arguments,
                               int32_t count) {
  std::vector<Processor::FormatArgument> cells;
  for (int32_t i = 0; i < count; ++i)
    cells.push_back(Processor::FormatArgument::Text(
        Processor::String(arguments[i].array(), arguments[i].length())));
  Processor::String out;
  Processor::MessageFormatICU().Format(out, Processor::String(pattern), cells.data(), count);
  return FXUnicodeString::fromUtf16N(out.getBuffer(), out.length());
}

void registerDoubles() {
  FXVWidgetCreators& creators = fxvWidgetCreators();
  creators = FXVWidgetCreators();
  creators.splashWindow = [](FXWindow* owner, const FXUnicodeString& title, FXImage* image,
                             uint32_t options) {
    auto* window = new BusyDouble(FXVelmoraApp::current(), owner, image);
    window->title = title;
    window->options = options;
    return static_cast<FXVProgressBase*>(window);
  };
  creators.progressDialog = [](FXWindow* owner, const FXUnicodeString& title, uint32_t options,
                               int32_t, int32_t, int32_t, int32_t) {
    auto* window = owner != nullptr ? new BusyDouble(owner, nullptr)
                                    : new BusyDouble(FXVelmoraApp::current(), nullptr, nullptr);
    window->title = title;
    window->options = options;
    return static_cast<FXVProgressBase*>(window);
  };
  creators.passwordDialog = [](FXWindow* owner, const FXUnicodeString& caption,
                               const FXUnicodeString& message, uint32_t options) {
    auto* dialog = new PasswordDouble(FXVelmoraApp::current(), owner);
    dialog->caption = caption;
    dialog->message = message;
    dialog->options = options;
    made().passwordDialogs.push_back(dialog);
    if (made().onPasswordDialog) made().onPasswordDialog(*dialog);
    return static_cast<FXVPasswordPrompt*>(dialog);
  };
  creators.keyboardIndicator = [](FXComposite* parent, uint32_t identifier) {
    auto* indicator = new IndicatorDouble(parent, identifier);
    made().indicators.push_back(indicator);
    return static_cast<FXWindow*>(indicator);
  };
  creators.helpPopup = [](FXWindow* owner) {
    auto* popup = new HelpPopupDouble(owner->getApp(), owner);
    made().helpPopups.push_back(popup);
    if (made().onHelpPopup) made().onHelpPopup(*popup);
    return static_cast<FXVHelpPopupView*>(popup);
  };
  creators.formatMessage = formatWithCore;
}

class FolderRegistry : public FXVRegistry {
 public:
  FolderRegistry(const FXUnicodeString& application, const FXUnicodeString& vendor,
                 const std::string& file)
      : FXVRegistry(application, vendor), file(file) {}
  FXUnicodeString fileName() const override {
    return FXUnicodeString::fromCodepageN(file.data(), int32_t(file.size()), "UTF-8");
  }

 private:
  std::string file;
};

}  // namespace

TestApp::TestApp(const std::string& settingsFile)
    : FXVelmoraApp(FXUnicodeString::fromUtf16(u"AppTest"), FXUnicodeString::fromUtf16(u"Velmora")),
      settingsFile(settingsFile) {}

FXRegistry* TestApp::createRegistry() {
  return MakeFolderRegistry(getAppName(), getVendorName(), settingsFile);
}

FXRegistry* MakeFolderRegistry(const FXUnicodeString& application, const FXUnicodeString& vendor,
                               const std::string& file) {
  return new FolderRegistry(application, vendor, file);
}

Made& made() {
  static Made records;
  return records;
}

DialogWindow::DialogWindow(FXApp* application, FXWindow* owner)
    : FXShell(application, 0, 0, 0, 200, 100), ownerGiven(owner) {}

DialogWindow::DialogWindow(FXWindow* owner)
    : FXShell(owner, 0, 0, 0, 200, 100), ownerGiven(owner) {}

BusyDouble::BusyDouble(FXApp* application, FXWindow* owner, FXImage* image)
    : DialogWindow(application, owner), image(image) {
  made().busyWindows.push_back(this);
}

BusyDouble::BusyDouble(FXWindow* owner, FXImage* image) : DialogWindow(owner), image(image) {
  made().busyWindows.push_back(this);
}

BusyDouble::~BusyDouble() {
  delete image;
  std::erase(made().busyWindows, this);
}

PasswordDouble::PasswordDouble(FXApp* application, FXWindow* owner) : shell(application, owner) {}

void PasswordDouble::clearPassword() {
  secret = FXUnicodeString();
  cleared = true;
  made().passwordCleared = true;
}

int32_t PasswordDouble::execute(uint32_t given) {
  placement = given;
  shell.create();
  shell.show();
  if (whileShown) whileShown();
  shell.hide();
  return answer;
}

void HelpPopupDouble::popup(int32_t x, int32_t y) {
  made().popupX = x;
  made().popupY = y;
  if (stayShown) shell.show();
}

IndicatorDouble::IndicatorDouble(FXComposite* parent, uint32_t identifier)
    : FXWindow(parent, 0, 0, 0, 0, 0), identifier(identifier) {}

void AppTest::SetUp() {
  ASSERT_TRUE(LoadMessageCatalogFile(VELMORA_MESSAGE_CATALOGUE));
  made() = Made();
  registerDoubles();
  grtest::PrepareHeadlessScreen(kScreen);
  // The folder serves the screen's own resources too, so that it serves from the first lookup.
  for (const char* name : {"fonts.xml", "keyboard.kbd", "velmcode.vmf"}) {
    size_t length = 0;
    if (std::unique_ptr<uint8_t[]> bytes = ReadResource(name, length))
      addResource(name, std::string(reinterpret_cast<char*>(bytes.get()), length));
  }
  resourceFolder = std::make_unique<posix_dir>(resources.path());
  programPath = u"/nonexistent/program";
  ResetResourceStore(&programPath, resourceFolder.get());
  app.emplace(resources / "settings.ini");
  openDisplayWithDefaults(*app);
}

void AppTest::createApplication() {
  app->create();
  created = true;
}

void AppTest::TearDown() {
  if (created) app->destroy();
  app.reset();
  grtest::CloseHeadlessScreen();
  ResetResourceStore();
  fxvWidgetCreators() = FXVWidgetCreators();
}

void AppTest::restartApplication(const grtest::HeadlessMode& mode, const char* theme) {
  if (created) app->destroy();
  app.reset();
  grtest::CloseHeadlessScreen();
  grtest::PrepareHeadlessScreen(mode);
  // The first application's end closed the resource store.
  ResetResourceStore(&programPath, resourceFolder.get());
  app.emplace(resources / "settings.ini");
  openDisplayWithDefaults(*app, theme);
  if (created) app->create();
}

void AppTest::addResource(const std::string& name, const std::string& bytes) {
  vtest::WriteFileBytes(resources / name, bytes);
}

std::string PngBytes(int32_t width, int32_t height) {
  fxtest::PngFixture fixture{width, height, 8, 0, false, {}};
  for (int32_t row = 0; row < height; ++row)
    for (int32_t column = 0; column < width; ++column)
      fixture.rows.push_back(uint8_t(row * 16 + column));
  const std::vector<uint8_t> bytes = fxtest::MakePng(fixture);
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace apptest
