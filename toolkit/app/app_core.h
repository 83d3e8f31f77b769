#pragma once
// The application's state behind FXApp: the registry, the windows that hold focus, grabs and the
// pointer, the root window and visuals, the speeds, the standard cursors, the theme, the screen
// mode and the one table of named fonts, colours and values that the user interface draws with.
// Owned by the application object; one per process. GUI thread only.

#include <unicode/uversion.h>

#include <cstdint>

#include <memory>

#include "toolkit/app/event.h"
#include "toolkit/app/invocation.h"
#include "toolkit/app/line_break_cache.h"
#include "toolkit/app/loop_queue.h"
#include "toolkit/app/resource_table.h"
#include "toolkit/app/signal_table.h"
#include "toolkit/app/video_mode.h"
#include "toolkit/core/object.h"
#include "toolkit/fwd.h"
#include "toolkit/text/unicode_string.h"

struct GrInputEvent;
class FXMDIClient;
class FXMDIMenu;
class GrWindow;

U_NAMESPACE_BEGIN
class BreakIterator;
class Collator;
U_NAMESPACE_END

// A font, colour or theme change, queued for the windows (newest first) and sent to the root
// window on the next loop turn.
struct FXChangeNotice {
  // 0 font, 1 colour, 3 theme.
  uint32_t kind = 0;
  int32_t id = 0;
  // The colour before the change (colours) or the font object (fonts).
  uintptr_t oldValue = 0;
  FXFont* font = nullptr;
  FXChangeNotice* next = nullptr;
};

constexpr uint32_t FXNoticeFont = 0;
constexpr uint32_t FXNoticeColour = 1;
constexpr uint32_t FXNoticeTheme = 3;

// Not called in the system: a colour word whose top byte is 0xFE, named in a colour notice for
// `id`, becomes the application's current colour of the id, top byte 0xFE.
void fxrefreshnoticecolour(const FXChangeNotice* notice, int32_t id, uint32_t& colour);

constexpr uint32_t FXStandardCursorCount = 23;
constexpr uint32_t FXDragTypeCapacity = 128;
// The data-exchange channels.
constexpr uint32_t FXChannelSelection = 0;
constexpr uint32_t FXChannelClipboard = 1;
constexpr uint32_t FXChannelDrag = 2;

class FXAppCore : public FXObject {
  FX_CLASS(FXAppCore)

 public:
  FXAppCore(FXApp* application, const FXUnicodeString& applicationName,
            const FXUnicodeString& vendorName);
  ~FXAppCore() override;
  FXAppCore(const FXAppCore&) = delete;
  FXAppCore& operator=(const FXAppCore&) = delete;

  // The one core of the process, none before the application is made.
  static FXAppCore* current();
  // What unknown ids answer: no font, opaque black, the value 0.
  static FXFont* const& defaultFontCell();
  static const FXColorValue& defaultColourCell();
  static const FXColorValue& defaultValueCell();

  // Command line, display, registry and saved settings.
  void init(int32_t& argc, char** argv);

  // Display and screen mode.
  bool openDisplay();
  void closeDisplay();
  bool isInitialized() const { return initialized; }
  const FXVideoMode& getVideoMode() const { return videoMode; }
  void setVideoMode(const FXVideoMode& mode) { videoMode = mode; }
  bool changeVideoMode(const FXVideoMode& mode);
  // Follows a new mode: visual, cursors, theme, screen-change message, defaults, root size.
  void reinitializeScreen();
  FXTheme* selectTheme(int32_t width, int32_t height, int32_t depth);
  // Puts `replacement` in the theme's place and answers the theme it replaced, which the caller
  // then owns; the paint choice stays. For tests that record the theme's hooks.
  FXTheme* swapTheme(FXTheme* replacement);
  uint32_t getThemeChoice() const { return themeChoice; }

  // Graphics-layer resources of visuals, fonts, cursors, theme, root window and icon.
  void create();
  void detach();
  void destroy();

  // Wait cursor and the standard cursors.
  void beginWaitCursor(int32_t amount);
  int32_t endWaitCursor(bool now);
  void setWaitCursor(FXCursor* cursor);
  void setDefaultCursor(uint32_t index, FXCursor* cursor);
  FXCursor* getWaitCursor() const { return waitCursor; }
  FXCursor* getCursor(uint32_t index) const { return cursors[index]; }
  // True while the wait cursor is shown: the pointer keeps it whatever window it is over.
  bool isWaitCursorShowing() const;

  // The event loop (app_loop.cpp, app_modal.cpp), its timers, chores and signals
  // (app_timers.cpp) and the input dispatch.
  int32_t run();
  // One turn with blocking allowed; an input event taken is passed to FXApp::dispatchEvent.
  bool runOneEvent();
  // One turn: true when an input event was taken into `event`.
  bool getNextEvent(GrInputEvent* event, bool blocking);
  bool peekEvent();
  bool runWhileEvents(FXWindow* window);
  uint32_t runUntil(const volatile uint32_t& condition, bool modal);
  int32_t runModal();
  int32_t runModalFor(FXWindow* window);
  int32_t runModalWhileShown(FXWindow* window);
  int32_t runPopup(FXWindow* window);
  void beginModal(FXWindow* window);
  int32_t endModal(FXWindow* window);
  void stopModalAll(int32_t code);
  int32_t stopModal(FXWindow* window, int32_t code);
  void stopModalCode(int32_t code);
  bool isModal(FXWindow* window) const;
  FXWindow* getModalWindow() const;
  uint32_t getModality() const;
  // Whether input for the window may pass the innermost modal loop.
  bool isModalAllowed(FXWindow* window) const;
  FXInvocation* getInvocation() const { return invocation; }
  FXTimer addTimeout(uint32_t milliseconds, FXObject* target, uint32_t identifier);
  void removeTimeout(FXTimer timer);
  FXChore addChore(FXObject* target, uint32_t identifier);
  void removeChore(FXChore chore);
  void addSignal(int32_t signal, FXObject* target, uint32_t identifier, bool immediate,
                 uint32_t flags);
  void removeSignal(int32_t signal);
  bool handleTimeouts();
  bool handleChores();
  bool handleSignals();
  // Time until the first timer falls due (0 when it is due); false without timers.
  bool getRemainingTime(int64_t& seconds, int64_t& microseconds) const;
  void refresh(FXWindow* window);
  // One step of the update walk; false when there was nothing to do.
  bool updateStep();
  bool suspend();
  bool resume();
  bool dispatchEvent(GrInputEvent* event);
  void windowDestroyed(FXWindow* window);
  bool flushInputEvents();
  FXWindow* findWindow(GrWindow* window) const;
  FXWindow* getWindowAt(int32_t x, int32_t y) const;
  // The display must be open; 0 when the table of 128 names is full.
  uint32_t registerDragType(const FXUnicodeString& name);
  FXUnicodeString getDragTypeName(uint32_t type) const;
  // Data requests between windows, per channel (selection, clipboard, drag): the owner is asked
  // with the request message and answers through supplyData; the caller owns what it receives
  // (fxfree).
  void requestData(uint32_t channel, FXWindow* window, uint32_t type, uint8_t*& data, uint32_t& size);
  void supplyData(FXWindow* window, uint32_t type, uint8_t* data, uint32_t size);
  // A copy (fxfree) of the channel's type list.
  void copyTypes(uint32_t channel, FXWindow* window, uint32_t*& types, uint32_t& count) const;
  // The owner's list of offered types for a channel (kept as a copy).
  void setChannelTypes(uint32_t channel, const uint32_t* types, uint32_t count);
  FXEvent* getCurrentEvent() const { return const_cast<FXEvent*>(&event); }

  // The screen-mode signal (MsgSignal, identifier 0).
  int32_t onSignalScreen(FXObject* sender, uint32_t selector, void* data);

  // Speeds; the setters write the value to the registry's "SETTINGS" at once (init first).
  uint32_t getTypingSpeed() const { return typingSpeed; }
  uint32_t getClickSpeed() const { return clickSpeed; }
  uint32_t getScrollSpeed() const { return scrollSpeed; }
  uint32_t getScrollDelay() const { return scrollDelay; }
  uint32_t getBlinkSpeed() const { return blinkSpeed; }
  uint32_t getAnimSpeed() const { return animSpeed; }
  uint32_t getMenuPause() const { return menuPause; }
  uint32_t getTooltipPause() const { return tooltipPause; }
  uint32_t getTooltipTime() const { return tooltipTime; }
  int32_t getDragDelta() const { return dragDelta; }
  int32_t getWheelLines() const { return wheelLines; }
  void setTypingSpeed(uint32_t speed);
  void setClickSpeed(uint32_t speed);
  void setScrollSpeed(uint32_t speed);
  void setScrollDelay(uint32_t delay);
  void setBlinkSpeed(uint32_t speed);
  void setAnimSpeed(uint32_t speed);
  void setMenuPause(uint32_t pause);
  void setTooltipPause(uint32_t pause);
  void setTooltipTime(uint32_t time);
  void setDragDelta(int32_t delta);
  void setWheelLines(int32_t lines);

  // Fonts, colours and values.
  FXFont* const& getFont(int32_t id);
  void setFont(int32_t id, const FXFontDesc& description, uint32_t flags);
  void setFontObject(int32_t id, FXFont* font, uint32_t flags);
  FXColorValue getColor(int32_t id) const;
  void setColor(int32_t id, uint32_t colour, uint32_t flags);
  // The key of the entry made or renamed.
  int32_t registerResourceName(uint32_t kind, int32_t id, const char* name);
  int32_t findResource(uint32_t kind, const char* name, bool registerName);
  bool isDefaultResource(uint32_t kind, int32_t id) const;
  bool reloadResource(uint32_t kind, int32_t id);
  // Every entry that still has its default asks for it again.
  void reloadDefaults();
  // Reads one entry from "SETTINGS"; false (and the entry marked default) when none is saved.
  bool loadResources(FXResourceEntry& entry);
  // Writes one entry to "SETTINGS", or deletes it when it holds its default.
  void saveResource(const FXResourceEntry& entry);
  const FXResourceTable& getResources() const { return resources; }
  // The built-in defaults, answered by FXApp's hooks.
  bool getDefaultFont(int32_t id, FXFontDesc& description);
  bool getDefaultColor(int32_t id, uint32_t& colour);

  // Change notices, newest first; the list stays the core's.
  FXChangeNotice* getChangeNotices() const { return notices; }
  void queueNotice(uint32_t kind, int32_t id, uintptr_t oldValue, FXFont* font);
  // Sends the queued notices to the root window (MsgChangeList) and frees them; false when none.
  bool deliverChangeNotices();
  void freeChangeNotices();

  // ICU objects, made on first request for the default locale; none when ICU failed.
  icu::BreakIterator* getWordBreakIterator();
  icu::BreakIterator* getLineBreakIterator();
  icu::BreakIterator* getCharacterBreakIterator();
  icu::Collator* getCollator();
  // What the line-break iterator found in recent texts.
  FXLineBreakCache& getLineBreakCache() { return lineBreakCache; }

  FXApp* getApp() const { return application; }
  const FXUnicodeString& getAppName() const { return appName; }
  const FXUnicodeString& getVendorName() const { return vendorName; }
  FXRegistry* getRegistry() const { return registry; }
  FXVisual* getDefaultVisual() const { return defaultVisual; }
  FXVisual* getMonoVisual() const { return monoVisual; }
  void setDefaultVisual(FXVisual* visual);
  FXRootWindow* getRootWindow() const { return rootWindow; }
  // The MDI client over the screen that holds every top-level window's frame; the root window
  // makes and owns it.
  FXMDIClient* getRootMDIClient() const { return rootMDIClient; }
  FXTheme* getTheme() const { return theme; }
  FXIcon* getAppIcon() const { return appIcon; }
  uint32_t getMaxColors() const { return maxColors; }
  bool isDefaultsOnly() const { return defaultsOnly; }
  FXWindow* getActiveWindow(bool modal) const;
  void setActiveWindow(FXWindow* window) { activeWindow = window; }
  FXWindow* getFocusWindow() const { return focusWindow; }
  FXWindow* getCursorWindow() const { return cursorWindow; }
  FXWindow* getSelectionOwner() const { return selectionOwner; }
  FXWindow* getMainWindow() const { return mainWindow; }

  // Windows that hold focus, grabs, the pointer and the data exchange; the input dispatcher keeps
  // them.
  FXWindow* activeWindow = nullptr;
  FXWindow* focusWindow = nullptr;
  FXWindow* cursorWindow = nullptr;
  FXWindow* mouseGrabWindow = nullptr;
  FXWindow* keyboardGrabWindow = nullptr;
  FXWindow* keyWindow = nullptr;
  FXWindow* selectionOwner = nullptr;
  // Set by the root window; the shared window menu of the top-level frames is made by the first
  // frame that needs it and owned by the root window as its pop-up.
  FXMDIClient* rootMDIClient = nullptr;
  FXMDIMenu* windowMenu = nullptr;
  FXWindow* clipboardOwner = nullptr;
  FXWindow* dropTarget = nullptr;
  FXWindow* dragSource = nullptr;
  FXWindow* pointerWindow = nullptr;
  // The application's main window while one lives; set and cleared by the window itself.
  FXWindow* mainWindow = nullptr;
  // The update walk's position and whether a refresh was asked for.
  FXWindow* updateWindow = nullptr;
  bool refreshRequested = true;
  // The data-exchange transfer slot and the fixed exchange identifiers.
  uint8_t* transferData = nullptr;
  uint32_t transferSize = 0;
  uint32_t exchangeIdentifiers[11] = {};
  // The drag in progress: the action the source asks for and the one the target accepted, the
  // platform window under the dragged pointer, whether the target had a motion message, and the
  // screen rectangle inside which the target wants no further motion.
  uint32_t dragAction = 0;
  uint32_t acceptedAction = 0;
  GrWindow* dragWindow = nullptr;
  bool dragMotionSent = false;
  FXRectangle dragRectangle;
  bool suspended = false;
  // The event record of every input, timer, chore and update message.
  FXEvent event;
  // Set by a handler that used up a key press (a pop-up closed by Alt): the next key then does
  // not count as following a key press, so releasing that Alt is no menu-mode toggle.
  bool keyPressSpent = false;

 private:
  friend class FXApp;
  friend void fxpushinvocation(FXAppCore&, FXInvocation&, FXWindow*, uint32_t);
  friend void fxpopinvocation(FXAppCore&, FXInvocation&);

  // Runs turns until the record is finished (or `stillRunning` says no more).
  template <typename Condition>
  void runTurns(const FXInvocation& record, Condition stillRunning);
  FXInvocation* findModalRecord(const FXWindow* window) const;
  int32_t runModalLoop(FXWindow* window, uint32_t mode);
  void sendLoopMessage(FXObject* target, uint32_t type, uint32_t identifier, void* data);
  // The input dispatcher's steps (app_dispatch.cpp).
  bool sendInput(FXWindow* window, uint32_t type);
  void dispatchMotion(const GrInputEvent& input, FXWindow* window);
  FXWindow* pointerTarget(FXWindow* window);
  void dispatchButton(const GrInputEvent& input, FXWindow* window);
  void countClick();
  void dispatchKey(const GrInputEvent& input);
  static FXUnicodeString keyText(const GrInputEvent& input);
  FXWindow* channelOwner(uint32_t channel) const;
  void freeChannelTypes(uint32_t channel);
  void dispatchNotice(const GrInputEvent& input, FXWindow* window);

  void parseArguments(int32_t& argc, char** argv);
  void readSpeeds();
  void loadSavedResources();
  void applyMaxColors();
  void writeSpeed(const char* key, uint32_t value);
  void writeSpeed(const char* key, int32_t value);
  void registerStandardNames();
  void makeStandardCursors();
  void setFamily(int32_t id, const FXFontDesc& description, uint32_t flags);
  void setOneFont(int32_t id, const FXFontDesc& description, uint32_t flags);
  void showCursor(FXCursor* cursor);
  void remakeCursor(FXCursor*& cursor);
  bool tryVideoMode(int32_t width, int32_t height, int32_t depth);

  FXRegistry* registry = nullptr;
  FXRootWindow* rootWindow = nullptr;
  FXVisual* monoVisual = nullptr;
  FXVisual* defaultVisual = nullptr;
  FXCursor* waitCursor = nullptr;
  // A 31-bit count; the top bit keeps the wait cursor hidden.
  uint32_t waitCount = 0;
  uint32_t maxColors = 125;
  // "-maxcolors" from the command line, 0 when not given.
  uint32_t maxColorsOption = 0;
  uint32_t typingSpeed = 800;
  uint32_t clickSpeed = 400;
  uint32_t scrollSpeed = 80;
  uint32_t scrollDelay = 600;
  uint32_t blinkSpeed = 500;
  uint32_t animSpeed = 1;
  uint32_t menuPause = 400;
  uint32_t tooltipPause = 800;
  uint32_t tooltipTime = 3000;
  int32_t dragDelta = 6;
  int32_t wheelLines = 1;
  FXCursor* cursors[FXStandardCursorCount] = {};
  bool initialized = false;
  // Each made on first request; the flag stays set when ICU failed and nothing was kept.
  icu::BreakIterator* wordBreaks = nullptr;
  icu::BreakIterator* lineBreaks = nullptr;
  FXLineBreakCache lineBreakCache;
  icu::BreakIterator* characterBreaks = nullptr;
  icu::Collator* collator = nullptr;
  bool wordBreaksMade = false;
  bool lineBreaksMade = false;
  bool characterBreaksMade = false;
  bool collatorMade = false;
  FXTheme* theme = nullptr;
  // "-theme": 0 by depth, 1 the XP theme, anything else the plain theme.
  uint32_t themeChoice = 0;
  FXUnicodeString appName;
  FXUnicodeString vendorName;
  FXResourceTable resources;
  bool defaultsOnly = false;
  FXChangeNotice* notices = nullptr;
  FXApp* application;
  FXVideoMode videoMode;
  // The innermost running loop's record; none outside loops.
  FXInvocation* invocation = nullptr;
  FXLoopQueue timers;
  FXLoopQueue chores;
  // Allocated with the first installed handler, freed with the last.
  std::unique_ptr<FXSignalSlot[]> signalSlots;
  int32_t signalCount = 0;
  // Drag-type names: entry 0 the empty name, entry 1 the plain string type.
  FXUnicodeString dragTypeNames[FXDragTypeCapacity] = {FXUnicodeString(),
                                                       FXUnicodeString::fromUtf16(u"*** STRING ***")};
  uint32_t dragTypeCount = 2;
  // Each channel's offered types.
  uint32_t* channelTypes[3] = {};
  uint32_t channelTypeCounts[3] = {};
  FXIcon* appIcon = nullptr;
};
