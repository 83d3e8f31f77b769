#include "toolkit/app/app.h"

#include "graphics/screen.h"
#include "toolkit/app/app_core.h"
#include "toolkit/app/pending_entry_points.h"
#include "toolkit/core/id.h"
#include "toolkit/draw/colour_value.h"
#include "toolkit/draw/font_desc.h"
#include "toolkit/io/registry.h"

namespace {

const FXMapEntry kAppMap[] = {
    fxmapentry<&FXApp::onCmdQuit>(MsgCommand, FXApp::IdQuit),
    fxmapentry<&FXApp::onCmdSpare>(MsgCommand, FXApp::IdSpare),
};

}  // namespace

FX_REGISTER_CLASS(FXApp, FXObject, kAppMap);

FXApp::FXApp(const FXUnicodeString& applicationName, const FXUnicodeString& vendorName)
    : core(nullptr) {
  // The core makes this application refer to it before anything can call back.
  new FXAppCore(this, applicationName, vendorName);
}

FXApp::~FXApp() { delete core; }

void FXApp::init(int32_t& argc, char** argv) { core->init(argc, argv); }
void FXApp::create() { core->create(); }
void FXApp::destroy() { core->destroy(); }
void FXApp::detach() { core->detach(); }
int32_t FXApp::run() { return core->run(); }
void FXApp::stopModalAll(int32_t code) { core->stopModalAll(code); }
void FXApp::exit(int32_t code) { core->stopModalAll(code); }
bool FXApp::isInitialized() const { return core->isInitialized(); }
bool FXApp::peekEvent() { return core->peekEvent(); }
bool FXApp::runOneEvent() { return core->runOneEvent(); }
bool FXApp::runWhileEvents(FXWindow* window) { return core->runWhileEvents(window); }
bool FXApp::beforeWait() { return false; }
void FXApp::closeDisplay() { core->closeDisplay(); }
void FXApp::spareHook1() {}
void FXApp::spareHook2() {}
void FXApp::dispatchEvent(GrInputEvent* event) { core->dispatchEvent(event); }
bool FXApp::handleTimeouts() { return core->handleTimeouts(); }
bool FXApp::handleChores() { return core->handleChores(); }
bool FXApp::handleSignals() { return core->handleSignals(); }
void FXApp::windowDestroyed(FXWindow* window) { core->windowDestroyed(window); }

FXRegistry* FXApp::createRegistry() {
  return new FXRegistry(core->getAppName(), core->getVendorName());
}

FXImage* FXApp::createImage(const uint8_t* data, size_t length, uint32_t options, bool, int32_t) {
  return fxnewpngimage(this, data, length, options);
}

FXIcon* FXApp::createIcon(const uint8_t* data, size_t length, uint32_t options,
                          uint32_t transparentColour, bool, int32_t) {
  return fxnewpngicon(this, data, length, options, transparentColour);
}

void FXApp::destroyObject(FXId* object) {
  if (object == nullptr) return;
  object->destroy();
  delete object;
}

bool FXApp::hasHelp() { return false; }
bool FXApp::showHelp(void*) { return false; }

bool FXApp::getDefaultColor(int32_t id, uint32_t& colour) {
  return core->getDefaultColor(id, colour);
}

bool FXApp::getDefaultFont(int32_t id, FXFontDesc& description) {
  return core->getDefaultFont(id, description);
}

bool FXApp::getDefaultResource(int32_t, uint32_t&) { return false; }

bool FXApp::suspend() { return core->suspend(); }
bool FXApp::resume() { return core->resume(); }

const FXUnicodeString& FXApp::getAppName() const { return core->getAppName(); }
const FXUnicodeString& FXApp::getVendorName() const { return core->getVendorName(); }
FXVisual* FXApp::getDefaultVisual() const { return core->getDefaultVisual(); }
FXVisual* FXApp::getMonoVisual() const { return core->getMonoVisual(); }
FXRootWindow* FXApp::getRootWindow() const { return core->getRootWindow(); }
FXWindow* FXApp::getCursorWindow() const { return core->getCursorWindow(); }
FXWindow* FXApp::getFocusWindow() const { return core->getFocusWindow(); }
FXWindow* FXApp::getSelectionOwner() const { return core->getSelectionOwner(); }
FXWindow* FXApp::getActiveWindow(bool modal) const { return core->getActiveWindow(modal); }
void FXApp::setActiveWindow(FXWindow* window) { core->setActiveWindow(window); }

uint32_t FXApp::getTypingSpeed() const { return core->getTypingSpeed(); }
uint32_t FXApp::getClickSpeed() const { return core->getClickSpeed(); }
uint32_t FXApp::getScrollSpeed() const { return core->getScrollSpeed(); }
uint32_t FXApp::getScrollDelay() const { return core->getScrollDelay(); }
uint32_t FXApp::getBlinkSpeed() const { return core->getBlinkSpeed(); }
uint32_t FXApp::getAnimSpeed() const { return core->getAnimSpeed(); }
uint32_t FXApp::getMenuPause() const { return core->getMenuPause(); }
uint32_t FXApp::getTooltipPause() const { return core->getTooltipPause(); }
uint32_t FXApp::getTooltipTime() const { return core->getTooltipTime(); }
int32_t FXApp::getDragDelta() const { return core->getDragDelta(); }
int32_t FXApp::getWheelLines() const { return core->getWheelLines(); }

FXTheme* FXApp::getTheme() const { return core->getTheme(); }
FXEvent* FXApp::getCurrentEvent() const { return core->getCurrentEvent(); }
FXRegistry* FXApp::getRegistry() const { return core->getRegistry(); }
FXCursor* FXApp::getWaitCursor() const { return core->getWaitCursor(); }
FXCursor* FXApp::getCursor(uint32_t index) const { return core->getCursor(index); }

FXTimer FXApp::addTimeout(uint32_t milliseconds, FXObject* target, uint32_t identifier) {
  return core->addTimeout(milliseconds, target, identifier);
}
void FXApp::removeTimeout(FXTimer timer) { core->removeTimeout(timer); }
FXChore FXApp::addChore(FXObject* target, uint32_t identifier) {
  return core->addChore(target, identifier);
}
void FXApp::removeChore(FXChore chore) { core->removeChore(chore); }
void FXApp::addSignal(int32_t signal, FXObject* target, uint32_t identifier, bool immediate,
                      uint32_t flags) {
  core->addSignal(signal, target, identifier, immediate, flags);
}
void FXApp::removeSignal(int32_t signal) { core->removeSignal(signal); }

uint32_t FXApp::runUntil(const volatile uint32_t& condition, bool modal) {
  return core->runUntil(condition, modal);
}
bool FXApp::runWhileEventsFor(FXWindow* window) { return runWhileEvents(window); }
int32_t FXApp::runModal() { return core->runModal(); }
int32_t FXApp::runModalFor(FXWindow* window) { return core->runModalFor(window); }
int32_t FXApp::runModalWhileShown(FXWindow* window) { return core->runModalWhileShown(window); }
void FXApp::beginModal(FXWindow* window) { core->beginModal(window); }
int32_t FXApp::endModal(FXWindow* window) { return core->endModal(window); }
int32_t FXApp::stopModal(FXWindow* window, int32_t code) { return core->stopModal(window, code); }
void FXApp::stopModalCode(int32_t code) { core->stopModalCode(code); }
FXWindow* FXApp::getModalWindow() const { return core->getModalWindow(); }
uint32_t FXApp::getModality() const { return core->getModality(); }
void FXApp::refresh(FXWindow* window) { core->refresh(window); }

void FXApp::forceRefresh() {
  if (FXRootWindow* root = core->getRootWindow()) fxforcerefresh(root);
}

bool FXApp::flushInputEvents() { return core->flushInputEvents(); }
FXWindow* FXApp::findWindow(GrWindow* window) const { return core->findWindow(window); }
FXWindow* FXApp::getWindowAt(int32_t x, int32_t y) const { return core->getWindowAt(x, y); }

icu::BreakIterator* FXApp::getWordBreakIterator() { return core->getWordBreakIterator(); }
icu::BreakIterator* FXApp::getLineBreakIterator() { return core->getLineBreakIterator(); }
FXLineBreakCache& FXApp::getLineBreakCache() { return core->getLineBreakCache(); }
icu::BreakIterator* FXApp::getCharacterBreakIterator() {
  return core->getCharacterBreakIterator();
}
icu::Collator* FXApp::getCollator() { return core->getCollator(); }

FXFont* FXApp::getFont(int32_t id) const { return core->getFont(id); }
void FXApp::setFont(int32_t id, const FXFontDesc& description) {
  core->setFont(id, description, 0);
}
void FXApp::setFontObject(int32_t id, FXFont* font) { core->setFontObject(id, font, 0); }
FXColorValue FXApp::getColor(int32_t id) const { return core->getColor(id); }
void FXApp::setColor(int32_t id, uint32_t colour) { core->setColor(id, colour, 0); }

int32_t FXApp::registerResourceName(uint32_t kind, int32_t id, const char* name) {
  return core->registerResourceName(kind, id, name);
}

namespace {

// The id part of a key, or -1.
int32_t idOfKey(int32_t key) { return key < 0 ? -1 : key & 0xFFFF; }

}  // namespace

int32_t FXApp::findFont(const char* name, bool registerName) {
  return idOfKey(core->findResource(FXResourceFont, name, registerName));
}
int32_t FXApp::findColor(const char* name, bool registerName) {
  return idOfKey(core->findResource(FXResourceColour, name, registerName));
}
int32_t FXApp::findResource(const char* name, bool registerName) {
  return idOfKey(core->findResource(FXResourceValue, name, registerName));
}
bool FXApp::isDefaultFont(int32_t id) const {
  return core->isDefaultResource(FXResourceFont, id);
}
bool FXApp::isDefaultColor(int32_t id) const {
  return core->isDefaultResource(FXResourceColour, id);
}
bool FXApp::isDefaultResource(int32_t id) const {
  return core->isDefaultResource(FXResourceValue, id);
}
bool FXApp::reloadColor(int32_t id) { return core->reloadResource(FXResourceColour, id); }
bool FXApp::reloadFont(int32_t id) { return core->reloadResource(FXResourceFont, id); }
bool FXApp::reloadResource(int32_t id) { return core->reloadResource(FXResourceValue, id); }

void FXApp::beginWaitCursor(int32_t amount) { core->beginWaitCursor(amount); }
int32_t FXApp::endWaitCursor(bool now) { return core->endWaitCursor(now); }
void FXApp::setWaitCursor(FXCursor* cursor) { core->setWaitCursor(cursor); }

uint32_t FXApp::registerDragType(const FXUnicodeString& name) {
  return core->registerDragType(name);
}

FXImage* FXApp::loadImage(const uint8_t* data, size_t length, uint32_t options, int32_t extra) {
  return createImage(data, length, options, false, extra);
}
FXImage* FXApp::loadImageShared(const uint8_t* data, size_t length, uint32_t options,
                                int32_t extra) {
  return createImage(data, length, options, true, extra);
}
FXIcon* FXApp::loadIcon(const uint8_t* data, size_t length, uint32_t options,
                        uint32_t transparentColour, int32_t extra) {
  return createIcon(data, length, options, transparentColour, false, extra);
}
FXIcon* FXApp::loadIconShared(const uint8_t* data, size_t length, uint32_t options,
                              uint32_t transparentColour, int32_t extra) {
  return createIcon(data, length, options, transparentColour, true, extra);
}
void FXApp::releaseObject(FXId* object) { destroyObject(object); }

bool FXApp::isSuspended() const { return core->suspended; }

void FXApp::beep() { GrBeep(); }
bool FXApp::powerOff() { return GrHalt(); }
bool FXApp::haltSystem() { return GrHalt(); }

int32_t FXApp::getVideoMode(FXVideoMode& mode) const {
  mode = core->getVideoMode();
  return 1;
}

int32_t FXApp::setVideoMode(const FXVideoMode& mode) {
  core->setVideoMode(mode);
  return 1;
}

bool FXApp::changeVideoMode(const FXVideoMode& mode) { return core->changeVideoMode(mode); }
int32_t FXApp::spareVideoHook1() { return 0; }
int32_t FXApp::spareVideoHook2() { return 0; }
bool FXApp::spareFlagHook1(int32_t, int32_t second) { return second != 0; }
bool FXApp::spareFlagHook2(int32_t, int32_t second) { return second != 0; }

const FXColorValue& FXApp::defaultResourceCell() { return FXAppCore::defaultValueCell(); }

int32_t FXApp::onCmdQuit(FXObject*, uint32_t, void*) {
  exit(0);
  return 1;
}

int32_t FXApp::onCmdSpare(FXObject*, uint32_t, void*) { return 1; }
