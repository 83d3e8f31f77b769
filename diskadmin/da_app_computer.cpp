// The engine's start, the computer it works on, device rescans and the texts of errors and
// drive letters.

#include "appframe/messenger.h"
#include "core/mutex.h"
#include "core/scoped_mutex.h"
#include "disk/da_journal.h"
#include "diskadmin/da_app.h"
#include "diskadmin/da_texts.h"
#include "diskadmin/engine_selection.h"
#include "operations/da_commit.h"
#include "operations/engine_seam.h"
#include "operations/partition_texts.h"

namespace {

constexpr uint32_t kNoStartText = 0x200;
constexpr int kStartText = 361;
constexpr int kSelectLocalComputer = 7;
constexpr int kCreateLocalComputer = 19;
constexpr int kCloseComputer = 25;
constexpr int kCurrentComputer = 36;
constexpr int kDriveLetter = 54;
constexpr uint32_t kProgressQuietStart = 0x100;
constexpr uint32_t kProgressWithBar = 704;
constexpr uint32_t kProgressWithBarAndIcon = 4800;
constexpr int kNotStartedText = 1319;

// Held while the engine's computer is attached or closed.
constinit Mutex computerLock;
// Held while the engine rescans its devices; made on first use, gone at exit.
Mutex* rescanLock = nullptr;

void destroyRescanLock() {
  delete rescanLock;
  rescanLock = nullptr;
}

struct EngineStart {
  uint32_t flags;
};

int32_t startEngine(void* argument) {
  return DaProcessor::Engine().Start(int(static_cast<EngineStart*>(argument)->flags)) ? 1 : 0;
}

void postText(FXVelmoraApp& application, uint32_t flags, const FXUnicodeString& text) {
  FXVProgressRecord record;
  record.flags = flags;
  record.text = text.unicodeString();
  application.postProgress(record);
}

// The wait cursor and one busy level for the life of the scope, also on an exception.
class BusyScope {
 public:
  explicit BusyScope(FXVelmoraApp& application) : application(application) {
    application.beginWaitCursor();
    token = application.beginBusy();
  }
  ~BusyScope() {
    application.endBusy(token);
    application.endWaitCursor();
  }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;

 private:
  FXVelmoraApp& application;
  int32_t token = 0;
};

}  // namespace

void FXVDaApp::startDiskEngine() {
  BusyScope busy(*this);
  EngineStart start{engineStartFlags()};
  if ((start.flags & kNoStartText) == 0)
    postText(*this, ProgressText, diskadmin::catalogue(kStartText));
  runInWorkerThread(startEngine, &start);
  if ((start.flags & kNoStartText) != 0) return;
  const int32_t level = endWaitCursor();
  runWhileEventsFor(nullptr);
  noUsableDisk = DaProcessor::DescribeDisk(*messenger, 0, true) ? 0 : 1;
  beginWaitCursor(level);
}

bool FXVDaApp::openComputer(uint32_t) {
  ScopedMutex hold(computerLock);
  auto& engine = DaProcessor::Engine();
  if (!engine.IsStarted()) {
    postText(*this, kProgressQuietStart, FXUnicodeString());
    startDiskEngine();
  }
  engine.Command(kSelectLocalComputer, 0);
  if (engine.Query(kCurrentComputer) != 0) return true;
  postText(*this, kProgressQuietStart, FXUnicodeString());
  engine.Command(kCreateLocalComputer, 0);
  return DaProcessor::DescribeDisk(*messenger, 0, true);
}

bool FXVDaApp::openComputerWithProgress(uint32_t flags) {
  postText(*this, (flags & 0x2) != 0 ? kProgressWithBarAndIcon : kProgressWithBar,
           FXUnicodeString());
  BusyScope busy(*this);
  return openComputer(flags);
}

bool FXVDaApp::closeComputer() {
  ScopedMutex hold(computerLock);
  auto& engine = DaProcessor::Engine();
  engine.Command(kSelectLocalComputer, 0);
  if (engine.Query(kCurrentComputer) == 0) return false;
  engine.Command(kCloseComputer, 0);
  return true;
}

static Mutex* rescanMutex() {
  if (rescanLock == nullptr) {
    rescanLock = new Mutex;
    std::atexit(destroyRescanLock);
  }
  return rescanLock;
}

uint32_t FXVDaApp::isLocked() {
  ScopedMutex hold(rescanMutex());
  // A rescan that waited for the lock while the program exited finds no engine.
  if (!da_is_initialized()) return 0;
  return da_rescan_devices();
}

// The worker runner keeps the GUI loop turning while a rescan runs, so the exit can come from
// that loop while the rescan still walks the engine's disks.
void FXVDaApp::shutdownEngine() {
  ScopedMutex hold(rescanMutex());
  da_shutdown();
}

int32_t FXVDaApp::rescanTrampoline(void* application) {
  return int32_t(static_cast<FXVDaApp*>(application)->isLocked());
}

int32_t FXVDaApp::refreshDevices() {
  const uint32_t changes = isGuiThread() ? uint32_t(runInWorkerThread(rescanTrampoline, this))
                                         : isLocked();
  if ((changes & 1) == 0) return 0;
  for (FXVBrowser* browser : registeredObjects) browser->changed(0xffffffff);
  return 1;
}

FXUnicodeString FXVDaApp::errorText(int32_t code, const char* detail) {
  if (code == 0) code = resultWord;
  if (code == DaCommitNotStarted) return diskadmin::catalogue(kNotStartedText);
  FXUnicodeString text = diskadmin::fromCodePage(detail);
  if (code == 0) return text;
  Processor::String engineText;
  DaProcessor::ErrorText(engineText, code, detail);
  if (engineText.length() == 0 && !lastErrorText.empty()) return lastErrorText;
  return diskadmin::fromProcessorString(engineText);
}

FXUnicodeString FXVDaApp::driveLetterText(intptr_t partitionHandle, bool withColon) {
  const auto letter = char16_t(diskadmin::readWithPartitionSelected(partitionHandle, [] {
    return DaProcessor::Engine().Query(kDriveLetter) & 0xffff;
  }));
  if (letter < u'A' || letter > u'Z') return FXUnicodeString();
  const char16_t text[] = {letter, withColon ? u':' : u'\0', u'\0'};
  return FXUnicodeString::fromUtf16(text);
}
