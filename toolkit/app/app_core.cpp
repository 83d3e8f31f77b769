#include "toolkit/app/app_core.h"

#include <unicode/brkiter.h>
#include <unicode/coll.h>
#include <unicode/locid.h>

#include "graphics/screen.h"
#include "toolkit/app/app.h"
#include "toolkit/app/pending_entry_points.h"
#include "toolkit/app/settings_text.h"
#include "toolkit/core/diagnostics.h"
#include "toolkit/core/memory.h"
#include "toolkit/draw/colour_value.h"
#include "toolkit/draw/font.h"
#include "toolkit/draw/visual.h"
#include "toolkit/io/registry.h"

namespace {

const FXMapEntry kCoreMap[] = {
    fxmapentry<&FXAppCore::onSignalScreen>(MsgSignal, 0),
};

FXAppCore* currentCore = nullptr;

// Kind, id and settings key of the fonts and colours every application has.
struct StandardName {
  uint32_t kind;
  int32_t id;
  const char* name;
};

const StandardName kStandardNames[] = {
    {FXResourceFont, 0, "normalfont"},    {FXResourceFont, 1, "boldfont"},
    {FXResourceFont, 2, "menufont"},      {FXResourceFont, 3, "menuboldfont"},
    {FXResourceColour, 0, "basecolor"},   {FXResourceColour, 1, "bordercolor"},
    {FXResourceColour, 2, "hilitecolor"}, {FXResourceColour, 3, "shadowcolor"},
    {FXResourceColour, 5, "backcolor"},   {FXResourceColour, 6, "forecolor"},
    {FXResourceColour, 7, "selbackcolor"}, {FXResourceColour, 8, "selforecolor"},
    {FXResourceColour, 9, "tipbackcolor"}, {FXResourceColour, 10, "tipforecolor"},
    {FXResourceColour, 11, "grayedtex"},
};

template <typename T>
T* makeOnce(T*& object, bool& made, T* (*factory)(const icu::Locale&, UErrorCode&)) {
  if (made) return object;
  made = true;
  UErrorCode status = U_ZERO_ERROR;
  object = factory(icu::Locale::getDefault(), status);
  if (U_FAILURE(status)) {
    delete object;
    object = nullptr;
  }
  return object;
}

void deleteCursor(FXCursor*& cursor) {
  delete fxcursorid(cursor);
  cursor = nullptr;
}

}  // namespace

FX_REGISTER_ABSTRACT_CLASS(FXAppCore, FXObject, kCoreMap);

FXAppCore::FXAppCore(FXApp* application, const FXUnicodeString& applicationName,
                     const FXUnicodeString& vendorName)
    : appName(applicationName), vendorName(vendorName), application(application) {
  application->core = this;
  if (currentCore != nullptr) fxfatal("Warning: Trying to construct multiple application objects.\n");
  currentCore = this;
  monoVisual = new FXVisual(application, 1, 32);
  defaultVisual = new FXVisual(application, 0, 32);
  videoMode = FXVideoMode{};
  makeStandardCursors();
  selectTheme(videoMode.width, videoMode.height, videoMode.depth);
  registerStandardNames();
  rootWindow = fxnewrootwindow(application, defaultVisual);
  activeWindow = rootWindow != nullptr ? fxrootaswindow(rootWindow) : nullptr;
}

FXAppCore::~FXAppCore() {
  delete registry;
  registry = nullptr;
  delete fxrootwindowid(rootWindow);
  delete monoVisual;
  delete defaultVisual;
  for (auto& [key, entry] : resources) {
    if (entry.flags & FXResourceOwnedFont) delete entry.font;
  }
  resources.clear();
  deleteCursor(waitCursor);
  for (FXCursor*& cursor : cursors) deleteCursor(cursor);
  freeChangeNotices();
  for (uint32_t channel : {FXChannelSelection, FXChannelClipboard, FXChannelDrag}) freeChannelTypes(channel);
  fxfree(&transferData);
  if (initialized) {
    GrCloseScreen();
    initialized = false;
  }
  delete wordBreaks;
  delete lineBreaks;
  delete characterBreaks;
  delete collator;
  if (theme != nullptr) fxdeletetheme(theme);
  // The process may make a new application once this one is gone.
  if (currentCore == this) currentCore = nullptr;
}

FXAppCore* FXAppCore::current() { return currentCore; }

FXFont* const& FXAppCore::defaultFontCell() {
  static FXFont* const none = nullptr;
  return none;
}

const FXColorValue& FXAppCore::defaultColourCell() {
  static const FXColorValue black(0xFF000000, 0x21);
  return black;
}

const FXColorValue& FXAppCore::defaultValueCell() {
  static const FXColorValue zero(0, 0x41);
  return zero;
}

void FXAppCore::registerStandardNames() {
  for (const StandardName& name : kStandardNames) resources.registerName(name.kind, name.id, name.name);
}

void FXAppCore::makeStandardCursors() {
  for (uint32_t index = 0; index < FXStandardCursorCount; ++index)
    cursors[index] = fxnewstandardcursor(application, index);
  waitCursor = fxnewstandardcursor(application, FXWaitCursorIndex);
}

void FXAppCore::setDefaultVisual(FXVisual* visual) {
  if (visual == nullptr) fxfatal("%s::setDefaultVisual: NULL visual.\n", getClassName());
  defaultVisual = visual;
}

FXWindow* FXAppCore::getActiveWindow(bool modal) const {
  if (modal) {
    for (FXWindow* window = fxmodalwindow(this); window != nullptr; window = fxwindowowner(window)) {
      if (fxwindowshown(window)) return window;
    }
  }
  if (activeWindow != nullptr && fxwindowshown(activeWindow)) return activeWindow;
  return rootWindow != nullptr ? fxrootaswindow(rootWindow) : nullptr;
}

icu::BreakIterator* FXAppCore::getWordBreakIterator() {
  return makeOnce(wordBreaks, wordBreaksMade, &icu::BreakIterator::createWordInstance);
}

icu::BreakIterator* FXAppCore::getLineBreakIterator() {
  return makeOnce(lineBreaks, lineBreaksMade, &icu::BreakIterator::createLineInstance);
}

icu::BreakIterator* FXAppCore::getCharacterBreakIterator() {
  return makeOnce(characterBreaks, characterBreaksMade,
                  &icu::BreakIterator::createCharacterInstance);
}

icu::Collator* FXAppCore::getCollator() {
  return makeOnce(collator, collatorMade,
                  static_cast<icu::Collator* (*)(const icu::Locale&, UErrorCode&)>(
                      &icu::Collator::createInstance));
}

void FXAppCore::writeSpeed(const char* key, uint32_t value) {
  if (registry != nullptr) registry->writeUnsignedEntry(fxsettingssection(), fxsettingsname(key), value);
}

void FXAppCore::writeSpeed(const char* key, int32_t value) {
  if (registry != nullptr) registry->writeIntEntry(fxsettingssection(), fxsettingsname(key), value);
}

void FXAppCore::setTypingSpeed(uint32_t speed) { writeSpeed("typingspeed", typingSpeed = speed); }
void FXAppCore::setClickSpeed(uint32_t speed) { writeSpeed("clickspeed", clickSpeed = speed); }
void FXAppCore::setScrollSpeed(uint32_t speed) { writeSpeed("scrollspeed", scrollSpeed = speed); }
void FXAppCore::setScrollDelay(uint32_t delay) { writeSpeed("scrolldelay", scrollDelay = delay); }
void FXAppCore::setBlinkSpeed(uint32_t speed) { writeSpeed("blinkspeed", blinkSpeed = speed); }
void FXAppCore::setAnimSpeed(uint32_t speed) { writeSpeed("animspeed", animSpeed = speed); }
void FXAppCore::setMenuPause(uint32_t pause) { writeSpeed("menupause", menuPause = pause); }
void FXAppCore::setTooltipPause(uint32_t pause) { writeSpeed("tippause", tooltipPause = pause); }
void FXAppCore::setTooltipTime(uint32_t time) { writeSpeed("tiptime", tooltipTime = time); }
void FXAppCore::setDragDelta(int32_t delta) { writeSpeed("dragdelta", dragDelta = delta); }
void FXAppCore::setWheelLines(int32_t lines) { writeSpeed("wheellines", wheelLines = lines); }
