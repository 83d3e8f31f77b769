// The application base class: construction, the create and destroy order, the global hooks, the
// theme defaults and the busy windows.

#include "appframe/velmora_app.h"

#include <algorithm>

#include "appframe/velmora_registry.h"
#include "appframe/widget_creators.h"
#include "core/message_catalogue.h"
#include "core/mutex.h"
#include "core/size_formats.h"
#include "files/logon_handler.h"
#include "files/resource_store.h"
#include "graphics/keyboard.h"
#include "toolkit/draw/colour_value.h"
#include "toolkit/draw/font.h"
#include "toolkit/draw/font_desc.h"
#include "toolkit/draw/png_image.h"
#include "toolkit/windows/help_request.h"
#include "toolkit/windows/root_window.h"

namespace {

const FXMapEntry kVelmoraAppMap[] = {
    fxmapentry<&FXVelmoraApp::onBusyTimeout>(MsgTimeout, FXVelmoraApp::IdBusyTimeout),
};

// Catalogue slots of the busy windows' title.
constexpr int kBusyTitleSlot = 361;

FXVelmoraApp* currentApplication = nullptr;

struct ThemeColour {
  int32_t id;
  const char* name;
  uint32_t colour;
};
constexpr ThemeColour kThemeColours[] = {
    {FXVelmoraApp::ColorBannerGradient1, "bannergradient1", 0xFFCC6633},
    {FXVelmoraApp::ColorBannerGradient2, "bannergradient2", 0xFFA05028},
    {FXVelmoraApp::ColorBannerTitle, "bannertitle", 0xFFFFFAFA},
    {FXVelmoraApp::ColorBannerText, "bannertext", 0xFFFFF0F0},
};

// A theme font: the base application font scaled by numerator / denominator, its weight raised.
struct ThemeFont {
  int32_t id;
  const char* name;
  int32_t baseFont;
  uint32_t numerator;
  uint32_t denominator;
  uint32_t extraWeight;
};
constexpr ThemeFont kThemeFonts[] = {
    {FXVelmoraApp::FontHelpTitle, "helptitlefont", 0, 2, 1, 300},
    {FXVelmoraApp::FontHelpTitle1, "helptitle1font", 0, 3, 2, 300},
    {FXVelmoraApp::FontCategoryTitle, "categorytitle", 0, 3, 2, 300},
    {FXVelmoraApp::FontGroupTitle, "grouptitle", 1, 5, 4, 0},
};
constexpr uint32_t kThemeFontFlags = 0x2800;
constexpr uint32_t kHeaviestWeight = 900;

FXUnicodeString catalogueText(int slot) { return FXUnicodeString::fromUtf16(CatalogText(slot)); }

}  // namespace

FX_REGISTER_CLASS(FXVelmoraApp, FXApp, kVelmoraAppMap);

FXVelmoraApp::FXVelmoraApp() : FXVelmoraApp(FXUnicodeString(), FXUnicodeString()) {}

FXVelmoraApp::FXVelmoraApp(const FXUnicodeString& applicationName,
                           const FXUnicodeString& vendorName)
    : FXApp(applicationName, vendorName), guiThread_(pthread_self()), choreLock_(new Mutex) {
  registerThemeResources();
}

void FXVelmoraApp::registerThemeResources() {
  for (const ThemeFont& font : kThemeFonts) registerResourceName(0, font.id, font.name);
  for (const ThemeColour& colour : kThemeColours) registerResourceName(1, colour.id, colour.name);
}

FXVelmoraApp::~FXVelmoraApp() {
  // The platform window went with destroy (or never came): only the object is left.
  destroyBusyWindow();
  if (busyTimer_) removeTimeout(busyTimer_);
  closeDisplay();
  releaseCaches();
  clearChores();
  delete choreLock_;
  choreLock_ = nullptr;
}

void FXVelmoraApp::create() {
  Processor::InitSizeFormats();
  FXApp::create();
  makeKeyboardIndicator();
  installGlobalHooks();
}

void FXVelmoraApp::makeKeyboardIndicator() {
  if (GrKeyboard::current == nullptr || GrKeyboard::current->layoutCount() <= 1) return;
  const auto& make = fxvWidgetCreators().keyboardIndicator;
  if (!make) return;
  FXRootWindow* root = getRootWindow();
  FXWindow* indicator = make(root, IdKeyboardIndicator);
  if (indicator == nullptr) return;
  indicator->raise();
  indicator->create();
  const int32_t width = indicator->getDefaultWidth();
  const int32_t height = indicator->getDefaultHeight(width);
  indicator->position(root->getWidth() - width, root->getHeight() - height, width, height);
  indicator->show();
}

void FXVelmoraApp::destroy() {
  removeGlobalHooks();
  if (busyWindow_ != nullptr) {
    if (FXWindow* window = dynamic_cast<FXWindow*>(busyWindow_)) {
      endModal(window);
      window->destroy();
    }
    destroyBusyWindow();
  }
  FXApp::destroy();
  Processor::FreeSizeFormats();
}

// The field is cleared first: the window's destruction reports back through windowDestroyed.
void FXVelmoraApp::destroyBusyWindow() {
  FXVProgressBase* window = busyWindow_;
  busyWindow_ = nullptr;
  delete window;
}

int32_t FXVelmoraApp::run() {
  useProgressDialog_ = true;
  return FXApp::run();
}

void FXVelmoraApp::windowDestroyed(FXWindow* window) {
  if (busyWindow_ != nullptr) {
    FXWindow* busy = dynamic_cast<FXWindow*>(busyWindow_);
    if (busy != nullptr && busy->getOwner() == window) {
      // Its modal record would outlive it and be read by the next getActiveWindow.
      endModal(busy);
      busy->destroy();
      destroyBusyWindow();
    }
  }
  removeChores(window, 0);
  FXApp::windowDestroyed(window);
}

FXRegistry* FXVelmoraApp::createRegistry() { return new FXVRegistry(getAppName(), getVendorName()); }

bool FXVelmoraApp::suspend() {
  if (!FXApp::suspend()) return false;
  suspendEvents();
  return true;
}

bool FXVelmoraApp::resume() {
  if (!FXApp::resume()) return false;
  resumeEvents();
  return true;
}

void FXVelmoraApp::installGlobalHooks() {
  previousApplication_ = currentApplication;
  currentApplication = this;
  previousLogonHandler_ = SetLogonHandler(&FXVelmoraApp::logonHandler, true);
}

void FXVelmoraApp::removeGlobalHooks() {
  SetLogonHandler(previousLogonHandler_, true);
  previousLogonHandler_ = nullptr;
  currentApplication = previousApplication_;
  previousApplication_ = nullptr;
}

FXVelmoraApp* FXVelmoraApp::current() { return currentApplication; }

bool FXVelmoraApp::getDefaultColor(int32_t id, uint32_t& colour) {
  for (const ThemeColour& theme : kThemeColours) {
    if (theme.id != id) continue;
    colour = theme.colour;
    return true;
  }
  return FXApp::getDefaultColor(id, colour);
}

bool FXVelmoraApp::getDefaultFont(int32_t id, FXFontDesc& description) {
  for (const ThemeFont& theme : kThemeFonts) {
    if (theme.id != id) continue;
    getFont(theme.baseFont)->getFontDesc(description);
    description.size = description.size * theme.numerator / theme.denominator;
    description.weight = std::min(description.weight + theme.extraWeight, kHeaviestWeight);
    description.flags |= kThemeFontFlags;
    return true;
  }
  return FXApp::getDefaultFont(id, description);
}

uint32_t FXVelmoraApp::getBannerColor() { return getColor(ColorBannerGradient1).getColor(); }

int32_t FXVelmoraApp::auxiliaryFlag1() { return 0; }
FXUnicodeString FXVelmoraApp::auxiliaryText() { return FXUnicodeString(); }
int32_t FXVelmoraApp::auxiliaryFlag2() { return 0; }
int32_t FXVelmoraApp::auxiliaryFlag3() { return 0; }
bool FXVelmoraApp::usesProgressDialog() { return useProgressDialog_; }

FXVelmoraApp* FXVelmoraApp::enableProgressDialog() {
  useProgressDialog_ = true;
  return this;
}

bool FXVelmoraApp::onProgress(const Processor::Progress::Record& record) {
  FXVProgressRecord posted;
  posted.flags = record.flags;
  posted.position = record.position;
  posted.text = record.text;
  return postProgress(posted) == 1;
}

FXVProgressBase* FXVelmoraApp::createSplashWindow() {
  size_t length = 0;
  std::unique_ptr<uint8_t[]> bytes = ReadResource("splash.png", length);
  if (bytes == nullptr) return createProgressDialog();
  auto* image = new FXPNGImage(this, bytes.get(), length, 0x18);
  bytes.reset();
  const auto& make = fxvWidgetCreators().splashWindow;
  if (!make) {
    delete image;
    return nullptr;
  }
  return make(getActiveWindow(true), catalogueText(kBusyTitleSlot), image, 0x1000000);
}

FXVProgressBase* FXVelmoraApp::createProgressDialog() {
  const auto& make = fxvWidgetCreators().progressDialog;
  if (!make) return nullptr;
  return make(getActiveWindow(true), catalogueText(kBusyTitleSlot), 0x20220000, 0, 0, 250, 0);
}
