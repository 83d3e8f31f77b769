#pragma once
// The application object: one per process, held by every toolkit object. A thin front that owns
// the application core and forwards to it; its virtual operations are how an application class
// changes the toolkit's behaviour, and the core calls back through them for every loop turn,
// every dispatched event, every default font and colour, the registry, images and icons.
// GUI thread only.

#include <unicode/uversion.h>

#include <cstddef>
#include <cstdint>

#include "toolkit/app/loop_queue.h"
#include "toolkit/app/video_mode.h"
#include "toolkit/core/object.h"
#include "toolkit/fwd.h"
#include "toolkit/text/unicode_string.h"

struct GrInputEvent;
class FXLineBreakCache;
class GrWindow;

U_NAMESPACE_BEGIN
class BreakIterator;
class Collator;
U_NAMESPACE_END

class FXApp : public FXObject {
  FX_CLASS(FXApp)

 public:
  enum {
    IdQuit = 0,
    IdSpare = 1,
    // Application classes number their identifiers from here.
    IdLast = 2,
  };

  // Only one application may exist; a second one stops the program.
  explicit FXApp(const FXUnicodeString& applicationName = FXUnicodeString(),
                 const FXUnicodeString& vendorName = FXUnicodeString());
  // Deletes the core, and with it the root window, visuals, fonts, colours, cursors, theme and
  // registry.
  ~FXApp() override;
  FXApp(const FXApp&) = delete;
  FXApp& operator=(const FXApp&) = delete;

  // The overridable operations, in their fixed order.

  // Takes the toolkit's own options out of the vector, opens the display and loads the settings.
  virtual void init(int32_t& argc, char** argv);
  // Makes visuals, fonts, cursors, theme, root window and icon in the graphics layer.
  virtual void create();
  // Destroys the root window, saves changed fonts and colours, destroys cursors, visuals and
  // theme, writes the registry.
  virtual void destroy();
  // Forgets the graphics-layer resources without freeing them.
  virtual void detach();
  // The main loop; answers the code given to exit or stopModalAll.
  virtual int32_t run();
  virtual void stopModalAll(int32_t code);
  virtual void exit(int32_t code);
  // True once the display is open.
  virtual bool isInitialized() const;
  virtual bool peekEvent();
  virtual bool runOneEvent();
  virtual bool runWhileEvents(FXWindow* window);
  // Asked just before the loop would block: true ends the turn without waiting.
  virtual bool beforeWait();
  // Destroys and deletes the root window.
  virtual void closeDisplay();
  virtual void spareHook1();
  virtual void spareHook2();
  // Every graphics-layer event arrives here, also those reported through its event callback.
  virtual void dispatchEvent(GrInputEvent* event);
  virtual bool handleTimeouts();
  // Runs one chore; answers whether more wait.
  virtual bool handleChores();
  virtual bool handleSignals();
  virtual void windowDestroyed(FXWindow* window);
  // A new registry named after the application and the vendor; the core owns it.
  virtual FXRegistry* createRegistry();
  // A new PNG image of 1 x 1 from `length` bytes of data; the caller owns it (release with
  // destroyObject). Data that does not decode gives a 1 x 1 transparent picture.
  virtual FXImage* createImage(const uint8_t* data, size_t length, uint32_t options, bool shared,
                               int32_t extra);
  virtual FXIcon* createIcon(const uint8_t* data, size_t length, uint32_t options,
                             uint32_t transparentColour, bool shared, int32_t extra);
  // Destroys and deletes an object made by createImage or createIcon; nothing for none.
  virtual void destroyObject(FXId* object);
  virtual bool hasHelp();
  virtual bool showHelp(void* request);
  // The defaults of the application's colours, fonts and values; false when the id has none.
  virtual bool getDefaultColor(int32_t id, uint32_t& colour);
  virtual bool getDefaultFont(int32_t id, FXFontDesc& description);
  virtual bool getDefaultResource(int32_t id, uint32_t& value);
  // False when already suspended (or, for resume, when not suspended); an override must call
  // these to keep the loop's state.
  virtual bool suspend();
  virtual bool resume();

  // The forwarding front.

  FXAppCore* getCore() const { return core; }
  const FXUnicodeString& getAppName() const;
  const FXUnicodeString& getVendorName() const;
  FXVisual* getDefaultVisual() const;
  FXVisual* getMonoVisual() const;
  FXRootWindow* getRootWindow() const;
  FXWindow* getCursorWindow() const;
  FXWindow* getFocusWindow() const;
  FXWindow* getSelectionOwner() const;
  FXWindow* getActiveWindow(bool modal) const;
  void setActiveWindow(FXWindow* window);

  uint32_t getTypingSpeed() const;
  uint32_t getClickSpeed() const;
  uint32_t getScrollSpeed() const;
  uint32_t getScrollDelay() const;
  uint32_t getBlinkSpeed() const;
  uint32_t getAnimSpeed() const;
  uint32_t getMenuPause() const;
  uint32_t getTooltipPause() const;
  uint32_t getTooltipTime() const;
  int32_t getDragDelta() const;
  int32_t getWheelLines() const;

  FXTheme* getTheme() const;
  FXEvent* getCurrentEvent() const;
  FXRegistry* getRegistry() const;
  FXCursor* getWaitCursor() const;
  // Standard cursor 0 to 22.
  FXCursor* getCursor(uint32_t index) const;

  FXTimer addTimeout(uint32_t milliseconds, FXObject* target, uint32_t identifier);
  void removeTimeout(FXTimer timer);
  FXChore addChore(FXObject* target, uint32_t identifier);
  void removeChore(FXChore chore);
  void addSignal(int32_t signal, FXObject* target, uint32_t identifier, bool immediate,
                 uint32_t flags);
  void removeSignal(int32_t signal);

  uint32_t runUntil(const volatile uint32_t& condition, bool modal);
  bool runWhileEventsFor(FXWindow* window);
  int32_t runModal();
  int32_t runModalFor(FXWindow* window);
  int32_t runModalWhileShown(FXWindow* window);
  void beginModal(FXWindow* window);
  int32_t endModal(FXWindow* window);
  int32_t stopModal(FXWindow* window, int32_t code);
  void stopModalCode(int32_t code);
  FXWindow* getModalWindow() const;
  uint32_t getModality() const;
  void refresh(FXWindow* window);
  // Sends the update message to the root window and all its descendants at once.
  void forceRefresh();
  bool flushInputEvents();
  FXWindow* findWindow(GrWindow* window) const;
  FXWindow* getWindowAt(int32_t x, int32_t y) const;

  // Made on first request; none when ICU could not make them.
  icu::BreakIterator* getWordBreakIterator();
  icu::BreakIterator* getLineBreakIterator();
  // The line-break opportunities already found in recent texts.
  FXLineBreakCache& getLineBreakCache();
  icu::BreakIterator* getCharacterBreakIterator();
  icu::Collator* getCollator();

  // The application's fonts and colours; the setters mark the value as not from the defaults.
  FXFont* getFont(int32_t id) const;
  void setFont(int32_t id, const FXFontDesc& description);
  void setFontObject(int32_t id, FXFont* font);
  FXColorValue getColor(int32_t id) const;
  void setColor(int32_t id, uint32_t colour);
  // Kinds: 0 fonts, 1 colours, 2 the application's unsigned values.
  int32_t registerResourceName(uint32_t kind, int32_t id, const char* name);
  // The id registered under the name, -1 when none (and not registered now).
  int32_t findFont(const char* name, bool registerName);
  int32_t findColor(const char* name, bool registerName);
  int32_t findResource(const char* name, bool registerName);
  bool isDefaultFont(int32_t id) const;
  bool isDefaultColor(int32_t id) const;
  bool isDefaultResource(int32_t id) const;
  bool reloadColor(int32_t id);
  bool reloadFont(int32_t id);
  bool reloadResource(int32_t id);

  void beginWaitCursor(int32_t amount = 1);
  // -1 when an end-now hid a showing wait cursor, 1 after a count-down, 0 when nothing changed:
  // beginWaitCursor(answer) undoes it.
  int32_t endWaitCursor(bool now = false);
  void setWaitCursor(FXCursor* cursor);

  uint32_t registerDragType(const FXUnicodeString& name);

  // createImage or createIcon with the shared flag off (Shared: on).
  FXImage* loadImage(const uint8_t* data, size_t length, uint32_t options, int32_t extra);
  FXImage* loadImageShared(const uint8_t* data, size_t length, uint32_t options, int32_t extra);
  FXIcon* loadIcon(const uint8_t* data, size_t length, uint32_t options,
                   uint32_t transparentColour, int32_t extra);
  FXIcon* loadIconShared(const uint8_t* data, size_t length, uint32_t options,
                         uint32_t transparentColour, int32_t extra);
  void releaseObject(FXId* object);

  bool isSuspended() const;

  // Writes the bell character to the terminal.
  void beep();
  // Both run the halt program; they answer whether it ran.
  bool powerOff();
  bool haltSystem();

  // Copies the core's mode; answers 1.
  int32_t getVideoMode(FXVideoMode& mode) const;
  // Stores a mode without touching the screen, for use before init; answers 1.
  int32_t setVideoMode(const FXVideoMode& mode);
  // Switches to (or synchronises with) the mode; false keeps the current one.
  bool changeVideoMode(const FXVideoMode& mode);
  // Not called anywhere: the first two answer 0.
  int32_t spareVideoHook1();
  int32_t spareVideoHook2();
  // Not called anywhere: whether `second` is non-zero, and the third kind's default cell.
  bool spareFlagHook1(int32_t first, int32_t second);
  bool spareFlagHook2(int32_t first, int32_t second);
  static const FXColorValue& defaultResourceCell();

  int32_t onCmdQuit(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdSpare(FXObject* sender, uint32_t selector, void* data);

 private:
  friend class FXAppCore;
  FXAppCore* core;
};
