// The screen: opening the display in a mode the frame buffer has, following mode changes, the
// theme chosen for the mode, and the create, detach and destroy cycle of the screen resources.

#include "graphics/input_event.h"
#include "graphics/screen.h"
#include "toolkit/app/app.h"
#include "toolkit/app/app_core.h"
#include "toolkit/app/pending_entry_points.h"
#include "toolkit/core/diagnostics.h"
#include "toolkit/core/id.h"
#include "toolkit/draw/font.h"
#include "toolkit/draw/startup_images.h"
#include "toolkit/draw/visual.h"
#include "toolkit/io/registry.h"

namespace {

// The console reports a changed size or mode with this signal.
constexpr int32_t kScreenSignal = 28;
constexpr uint32_t kFirstExchangeIdentifier = 0x4001;
constexpr uint32_t kIconOptions = 8;
constexpr uint32_t kIconTransparent = 0xFF000000;

// Every event the graphics layer reports goes to the application's dispatcher.
void dispatchToApplication(GrInputEvent* event) {
  if (FXAppCore* core = FXAppCore::current()) core->getApp()->dispatchEvent(event);
}

template <typename Action>
void forEachCursor(FXCursor* wait, FXCursor* const (&cursors)[FXStandardCursorCount],
                   Action action) {
  if (FXId* cursor = fxcursorid(wait)) action(cursor);
  for (FXCursor* standard : cursors) {
    if (FXId* cursor = fxcursorid(standard)) action(cursor);
  }
}

}  // namespace

bool FXAppCore::tryVideoMode(int32_t width, int32_t height, int32_t depth) {
  videoMode.width = width;
  videoMode.height = height;
  videoMode.depth = depth;
  return GrOpenScreen(&videoMode.width, &videoMode.height, &videoMode.depth, videoMode.extra);
}

bool FXAppCore::openDisplay() {
  if (initialized) return true;
  // The layer opens only the console's current mode: the configured one, then two fixed ones.
  if (!tryVideoMode(videoMode.width, videoMode.height, videoMode.depth) &&
      !tryVideoMode(640, 480, 8) && !tryVideoMode(640, 480, 4)) {
    fxfatal("%s: unable to set video mode %ux%ux%u\n", getClassName(), uint32_t(videoMode.width),
            uint32_t(videoMode.height), uint32_t(videoMode.depth));
  }
  GrSetEventCallback(dispatchToApplication);
  if (fxStartupIcon16.present())
    appIcon = application->loadIcon(fxStartupIcon16.bytes.get(), fxStartupIcon16.length,
                                    kIconOptions, kIconTransparent, 0);
  for (uint32_t index = 0; index < 11; ++index)
    exchangeIdentifiers[index] = kFirstExchangeIdentifier + index;
  reinitializeScreen();
  addSignal(kScreenSignal, this, 0, false, 0);
  initialized = true;
  return true;
}

void FXAppCore::remakeCursor(FXCursor*& cursor) {
  FXId* resource = fxcursorid(cursor);
  if (resource == nullptr) return;
  const bool created = resource->id() != nullptr;
  resource->destroy();
  if (created) resource->create();
}

void FXAppCore::reinitializeScreen() {
  if (initialized) {
    defaultVisual->destroy();
    defaultVisual->create();
    if (theme != nullptr) fxthemerelease(theme);
  }
  remakeCursor(waitCursor);
  for (FXCursor*& cursor : cursors) remakeCursor(cursor);
  if (initialized) beginWaitCursor(1);
  selectTheme(videoMode.width, videoMode.height, videoMode.depth);
  if (initialized && theme != nullptr) fxthemecreate(theme);
  if (rootWindow != nullptr) fxsendtoroot(rootWindow, fxsel(MsgScreenChange, 0), &videoMode);
  reloadDefaults();
  if (rootWindow != nullptr) fxresizeroot(rootWindow, videoMode.width, videoMode.height);
  if (initialized) endWaitCursor(false);
}

FXTheme* FXAppCore::selectTheme(int32_t, int32_t, int32_t depth) {
  if (theme != nullptr) {
    fxthemerelease(theme);
    fxdeletetheme(theme);
    theme = nullptr;
  }
  const bool xp = themeChoice == 1 || (themeChoice == 0 && depth > 8);
  theme = fxnewtheme(application, xp);
  queueNotice(FXNoticeTheme, 0, 0, nullptr);
  return theme;
}

FXTheme* FXAppCore::swapTheme(FXTheme* replacement) {
  FXTheme* previous = theme;
  theme = replacement;
  return previous;
}

bool FXAppCore::changeVideoMode(const FXVideoMode& mode) {
  const FXVideoMode kept = videoMode;
  videoMode = mode;
  if (!GrSetVideoMode(&videoMode.width, &videoMode.height, &videoMode.depth, videoMode.extra)) {
    videoMode = kept;
    return false;
  }
  reinitializeScreen();
  return true;
}

// A program that may be writing a partition must not stop because the console changed: the old
// mode stays and the next signal tries again.
int32_t FXAppCore::onSignalScreen(FXObject*, uint32_t, void*) {
  application->beep();
  if (!application->changeVideoMode(videoMode))
    fxwarn("Error: Failed to synchronize with video mode!\n");
  return 1;
}

void FXAppCore::create() {
  if (!initialized) return;
  monoVisual->create();
  defaultVisual->create();
  for (auto& [key, entry] : resources) {
    if (entry.font != nullptr) entry.font->create();
  }
  forEachCursor(waitCursor, cursors, [](FXId* cursor) { cursor->create(); });
  if (theme != nullptr) fxthemecreate(theme);
  if (FXId* root = fxrootwindowid(rootWindow)) root->create();
  if (FXId* icon = fxiconid(appIcon)) icon->create();
}

void FXAppCore::detach() {
  if (FXId* root = fxrootwindowid(rootWindow)) root->detach();
  for (auto& [key, entry] : resources) {
    if (entry.font != nullptr) entry.font->detach();
  }
  forEachCursor(waitCursor, cursors, [](FXId* cursor) { cursor->detach(); });
  monoVisual->detach();
  defaultVisual->detach();
}

void FXAppCore::destroy() {
  if (FXId* root = fxrootwindowid(rootWindow)) root->destroy();
  if (appIcon != nullptr) {
    application->destroyObject(fxiconid(appIcon));
    appIcon = nullptr;
  }
  if (theme != nullptr) fxthemerelease(theme);
  for (const auto& [key, entry] : resources) {
    if (!(entry.flags & FXResourceCommandLine)) saveResource(entry);
  }
  for (auto& [key, entry] : resources) {
    if (entry.font != nullptr) entry.font->destroy();
  }
  forEachCursor(waitCursor, cursors, [](FXId* cursor) { cursor->destroy(); });
  monoVisual->destroy();
  defaultVisual->destroy();
  if (registry != nullptr) {
    registry->write();
    registry->clearAll();
  }
}

void FXAppCore::closeDisplay() {
  FXId* root = fxrootwindowid(rootWindow);
  if (root == nullptr) return;
  if (activeWindow == fxrootaswindow(rootWindow)) activeWindow = nullptr;
  root->destroy();
  delete root;
  rootWindow = nullptr;
}
