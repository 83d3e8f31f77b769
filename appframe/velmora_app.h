#pragma once
// FXVelmoraApp: the application base class of every screen. It is where the program plugs into
// the toolkit: named theme fonts and colours, caches of resource images and icons, the busy
// window, the keyboard-layout indicator, the settings file, the help popup, the network logon
// prompt and the progress sink. Other threads reach the GUI only through its cross-thread
// services: calls with the GUI lock held, chores, and the worker runner.
//
// One application per process. Everything runs on the GUI thread except the cross-thread
// services, which any thread may call.

#include <pthread.h>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <set>
#include <string>

#include "appframe/help_request.h"
#include "appframe/progress_base.h"
#include "core/progress.h"
#include "toolkit/app/app.h"
#include "toolkit/text/unicode_string.h"

class i_dir;
struct Mutex;

class FXVelmoraApp : public FXApp, public Processor::Progress {
  FX_CLASS(FXVelmoraApp)

 public:
  // Theme resources that this class adds to the toolkit's tables.
  enum : int32_t {
    FontHelpTitle = 7,
    FontHelpTitle1 = 8,
    FontCategoryTitle = 9,
    FontGroupTitle = 10,
    ColorBannerGradient1 = 15,
    ColorBannerGradient2 = 16,
    ColorBannerTitle = 17,
    ColorBannerText = 18,
  };
  enum : uint32_t {
    IdBusyTimeout = 4,
    IdKeyboardIndicator = 12308,
  };

  // The payload of a cross-thread chore; chore payloads derive from it.
  class choreParam {
   public:
    virtual ~choreParam() = default;
  };
  struct ChoreRecord {
    FXObject* target = nullptr;
    uint32_t selector = 0;  // the low 16 bits are the chore message's id
    choreParam* parameter = nullptr;  // owned
    void* data = nullptr;
  };

  using HelpHandler = bool (*)(const FXVHelpRequest& request);

  FXVelmoraApp();
  FXVelmoraApp(const FXUnicodeString& applicationName, const FXUnicodeString& vendorName);
  ~FXVelmoraApp() override;

  // The toolkit's operations this class changes.
  void create() override;
  void destroy() override;
  int32_t run() override;
  bool peekEvent() override;
  bool runWhileEvents(FXWindow* window) override;
  bool handleChores() override;
  void windowDestroyed(FXWindow* window) override;
  FXRegistry* createRegistry() override;
  // The image and icon factories: `shared` means `data` is a NUL-terminated resource name.
  FXImage* createImage(const uint8_t* data, size_t length, uint32_t options, bool shared,
                       int32_t extra) override;
  FXIcon* createIcon(const uint8_t* data, size_t length, uint32_t options,
                     uint32_t transparentColour, bool shared, int32_t extra) override;
  // Cached pictures stay until the application goes: release requests are ignored.
  void destroyObject(FXId* object) override;
  bool hasHelp() override;
  // Takes the toolkit's help request (FXHelpRequest) and hands it to displayHelp.
  bool showHelp(void* request) override;
  bool getDefaultColor(int32_t id, uint32_t& colour) override;
  bool getDefaultFont(int32_t id, FXFontDesc& description) override;
  bool suspend() override;
  bool resume() override;

  // The operations this class adds.
  virtual FXImage* getResourceImage(const uint8_t* source, size_t length, uint32_t options,
                                    bool byName, int32_t extra);
  virtual FXIcon* getResourceIcon(const uint8_t* source, size_t length, uint32_t options,
                                  uint32_t transparentColour, bool byName, int32_t extra);
  virtual bool helpAvailable();
  virtual bool displayHelp(const FXVHelpRequest& request);
  virtual void suspendEvents();
  virtual void resumeEvents();
  virtual int32_t auxiliaryFlag1();
  virtual FXUnicodeString auxiliaryText();
  virtual bool usesProgressDialog();
  virtual FXVelmoraApp* enableProgressDialog();
  virtual void installGlobalHooks();
  virtual void removeGlobalHooks();
  virtual int32_t auxiliaryFlag2();
  virtual int32_t auxiliaryFlag3();
  // The progress sink of the engines: the record is posted to the progress displays.
  virtual bool onProgress(const Processor::Progress::Record& record);
  // A new, not yet created busy window showing "splash.png"; a progress dialog without it.
  virtual FXVProgressBase* createSplashWindow();
  virtual FXVProgressBase* createProgressDialog();
  // The network logon prompt; true when credentials were handed to the directory.
  virtual bool askLogon(i_dir& directory, const char16_t* userName);
  virtual uint32_t getBannerColor();

  bool progress(const Processor::Progress::Record& record) override { return onProgress(record); }

  void setHelp(const FXUnicodeString& topic, HelpHandler handler);
  const FXUnicodeString& helpTopic() const { return helpTopic_; }
  // The application that installed its global hooks last, or null.
  static FXVelmoraApp* current();

  // Cross-thread services.
  bool isGuiThread() const;
  int32_t callOnGuiThread(int32_t (*function)(void*), void* argument);
  int32_t callOnGuiThread(int32_t (*function)(int32_t), int32_t argument);
  // Said by a function that callOnGuiThread runs for a worker when it changed nothing the GUI
  // thread must see: the call then ends without waking the event loop.
  void callChangedNothing() const;
  static void lockGui();
  static void unlockGui(bool wake);
  // Runs work with the GUI lock given up as a wait gives it up: for work that waits for another
  // thread which may itself wait for the lock.
  static void withGuiGivenUp(void (*work)());
  static void wakeEventLoop();
  using FXApp::addChore;
  void addChore(FXObject* target, uint32_t selector, choreParam* parameter, void* data,
                bool replace);
  bool takeChore(ChoreRecord& chore);
  void removeChores(FXObject* target, uint32_t selector);
  void clearChores();
  int32_t runInWorkerThread(int32_t (*function)(void*), void* argument);
  int32_t beginBusy();
  int32_t endBusy(int32_t restore);
  int32_t postProgress(const FXVProgressRecord& record);
  void addProgressListener(FXVProgressBase* listener);
  void removeProgressListener(FXVProgressBase* listener);
  int32_t onBusyTimeout(FXObject* sender, uint32_t selector, void* data);

  FXVProgressBase* busyWindow() const { return busyWindow_; }

 protected:
  // The logon handler installed process-wide while the hooks are installed.
  static bool logonHandler(i_dir& directory, const char16_t* userName);

  // Fields in the order of the data model.
  bool (*previousLogonHandler_)(i_dir&, const char16_t*) = nullptr;
  FXVelmoraApp* previousApplication_ = nullptr;
  bool useProgressDialog_ = false;
  FXVProgressBase* busyWindow_ = nullptr;  // owned
  std::set<FXVProgressBase*> progressListeners_;
  int32_t busyCount_ = 0;
  uint32_t progressFlags_ = 0;
  std::map<const uint8_t*, FXImage*> imagesByData_;
  std::map<std::string, FXImage*> imagesByName_;
  std::map<const uint8_t*, FXIcon*> iconsByData_;
  std::map<std::string, FXIcon*> iconsByName_;
  FXTimer busyTimer_;  // no handle while unset
  pthread_t guiThread_;
  Mutex* choreLock_ = nullptr;  // owned
  FXUnicodeString helpTopic_;
  HelpHandler helpHandler_ = nullptr;
  std::deque<ChoreRecord> chores_;
  std::deque<ChoreRecord> suspendedChores_;

 private:
  void registerThemeResources();
  void makeKeyboardIndicator();
  void destroyBusyWindow();
  // The busy window, made when there is none (null when no maker is registered).
  FXVProgressBase* makeBusyWindow();
  // The end of the busy state: listeners hidden, modality ended, the window gone.
  void closeBusyWindow();
  // The body of postProgress, on the GUI thread.
  void showProgress(const FXVProgressRecord& record);
  // The worker runner's busy state: the token of beginBusy (0 when not a busy run) and whether
  // this run armed the busy time-out.
  int32_t enterBusyRun(bool& armed);
  void leaveBusyRun(int32_t busyToken, bool armed);
  void releaseCaches();
  // The logon dialog's part of askLogon: made when none exists, run unless it is already up.
  bool promptForCredentials(i_dir& directory, const char16_t* directoryName,
                            const FXUnicodeString& parentName, const char16_t* userName);
};
