// The widgets demo that the rescue-medium harness boots on its sample disks: a question box that
// the harness answers with keys, then a FAT16 primary made by the real engine on the 32 MiB disk
// (labelled empty by the harness) under the pending dialog, its progress fed from a third thread.
// It reports on standard output (the serial line) in "@@" lines: "question" once the box stands,
// "answer N" with the box's answer, "disk PATH" for the disk it writes, "state N" with the
// commit's end state and "done" once the closing notice stands over the finished dialog; "bye"
// after the notice is answered. The guest's disks are copies made for this boot.

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

#include "appframe/messenger.h"
#include "appframe/velmora_app.h"
#include "appframe/widget_creators.h"
#include "core/device_guard.h"
#include "core/message_catalogue.h"
#include "core/system_root.h"
#include "disk/device_record.h"
#include "disk/device_scan.h"
#include "disk/da_engine.h"
#include "disk/da_journal.h"
#include "disk/linux_disk.h"
#include "disk/local_computer.h"
#include "files/resource_store.h"
#include "fsproc/generic/processor_groups.h"
#include "graphics/screen.h"
#include "toolkit/windows/root_window.h"
#include "operations/da_commit.h"
#include "operations/engine_seam.h"
#include "widgets/dialogs/dialog_creators.h"
#include "widgets/dialogs/message_box.h"
#include "widgets/dialogs/pending_dialog.h"
#include "widgets/tests/dialogs/pending_feed.h"

namespace {

constexpr uint64_t kTargetBytes = 32ull * 1024 * 1024;
// The dialog without its time line: the picture after the run does not depend on the clock.
constexpr uint32_t kWithoutTime = 0x2000000;

void say(const char* what, const char* text = nullptr) {
  if (text != nullptr)
    std::printf("@@ %s %s\n", what, text);
  else
    std::printf("@@ %s\n", what);
  std::fflush(stdout);
}

void say(const char* what, uint32_t number) { say(what, std::to_string(number).c_str()); }

// The catalogue from the resource archive beside the program.
class BytesSource : public CatalogSource {
 public:
  BytesSource(const uint8_t* bytes, size_t length) : bytes(bytes), left(length) {}
  bool Read(void* buffer, uint32_t length) override {
    if (length > left) return false;
    std::memcpy(buffer, bytes, length);
    bytes += length;
    left -= length;
    return true;
  }

 private:
  const uint8_t* bytes;
  size_t left;
};

bool loadCatalogue() {
  size_t length = 0;
  const std::unique_ptr<uint8_t[]> bytes = ReadResource("sealbrksrv.msg", length);
  if (!bytes) return false;
  BytesSource source(bytes.get(), length);
  return LoadMessageCatalog(source, "sealbrksrv.msg");
}

// Says the waiting report the first time the loop runs out of work after it was set: by then
// every expose is painted. The frame buffer is flushed first, as DRM drivers show deferred
// updates only then.
class DemoApp : public FXVelmoraApp {
 public:
  bool beforeWait() override {
    if (report != nullptr) {
      const int frameBuffer = open(Processor::SystemPath("/dev/fb0").c_str(), O_RDWR | O_CLOEXEC);
      if (frameBuffer >= 0) {
        fsync(frameBuffer);
        close(frameBuffer);
      }
      say(report);
      report = nullptr;
    }
    return FXVelmoraApp::beforeWait();
  }
  const char* report = nullptr;
};

stddisk* targetDisk() {
  local_computer* computer = local_computer_get(0);
  for (stddisk* each = computer->first_disk; each != nullptr; each = each->next_disk) {
    auto* disk = dynamic_cast<disk_u*>(each);
    device_record record;
    if (disk == nullptr || !find_record(disk->disk_number, kDiskMap, record)) continue;
    if (uint64_t(disk->last_sector + 1) * disk->sector_size != kTargetBytes) continue;
    say("disk", record.device_path.c_str());
    return each;
  }
  return nullptr;
}

// The commit on a worker and its progress fed from a third thread while this one runs the
// dialog modally; the commit's end state.
uint32_t commitUnderDialog(FXApp& app, FXVPendingDialog& dialog, Processor::Messenger& asking) {
  DaProcessor::Commit commit;
  commit.SetDelegate(&asking);
  commit.Begin(false);
  std::atomic<bool> done{false};
  std::thread worker([&] {
    DaProcessor::Engine().CommitJournal();
    done = true;
  });
  std::thread feeder([&] {
    Processor::ProgressRecord record;
    const auto poll = [&] {
      record.flags = pendingfeed::RecordFlags();
      commit.Read(record);
      pendingfeed::Feed(dialog, record);
    };
    while (!done) {
      poll();
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    worker.join();
    poll();
    FXVelmoraApp::lockGui();
    app.stopModal(&dialog, 1);
    FXVelmoraApp::unlockGui(true);
  });
  dialog.show();
  app.runModalFor(&dialog);
  feeder.join();
  commit.End();
  return commit.EndState();
}

// The engine's questions as message boxes over the dialog.
class BoxMessenger : public Processor::Messenger {
 public:
  BoxMessenger(FXVelmoraApp* application, FXWindow* owner) : translator(application) {
    translator.setParentWindow(owner);
  }
  uint32_t Ask(const Processor::Message& question) override {
    FXVMessageBoxParams request = translator.boxRequest(question);
    return FXVMessenger::answerFromBox(showMessageBox(request));
  }
  void Post(std::unique_ptr<Processor::PostedCall>) override {}
  void CancelPosts() override {}
  FXVMessenger translator;
};

FXVMessageBoxParams notice(FXWindow* parent, uint32_t kind, const char16_t* text) {
  FXVMessageBoxParams request;
  request.parent = parent;
  request.kind = kind;
  request.text = FXUnicodeString::fromUtf16(text);
  return request;
}

}  // namespace

int main(int argc, char** argv) {
  Processor::AllowAllBlockDevices();
  DemoApp app;
  int32_t count = argc;
  app.init(count, argv);
  if (!app.isInitialized() || !loadCatalogue()) {
    say("FAIL the display or the catalogue did not open");
    return 1;
  }
  registerDialogCreators(fxvWidgetCreators());
  app.create();
  FXWindow* root = app.getRootWindow();

  FXVMessageBoxParams question = notice(root, 3, u"Create a <b>FAT16</b> partition on the 32 MiB disk?");
  app.report = "question";
  const uint32_t answer = showMessageBox(question);
  say("answer", answer);
  if (answer != 0x4) return 2;

  RegisterFSProcessors();
  da_init(kInitScanWithoutLocks | kInitNoSpeedTests);
  stddisk* disk = targetDisk();
  if (disk == nullptr) {
    say("FAIL no 32 MiB disk");
    return 1;
  }
  pendingfeed::JournalCreate(disk, 0);
  auto* dialog = new FXVPendingDialog(root, FXUnicodeString::fromUtf16(u"Applying"), kWithoutTime,
                                      0, 0, 0, 0, 4, 4, 4, 4, 4, 4);
  dialog->create();
  BoxMessenger asking(&app, dialog);
  const uint32_t state = commitUnderDialog(app, *dialog, asking);
  say("state", state);
  // The last caption fed depends on when the feeder last looked: the run's end sets its own, so
  // that the picture after the run is always the same.
  dialog->setCaptionLocked(FXUnicodeString::fromUtf16(u"The operations are complete."));

  FXVMessageBoxParams closing = notice(dialog, 2, u"The partition is made.");
  app.report = "done";
  showMessageBox(closing);
  // The engine's threads end before the program does.
  dialog->destroy();
  delete dialog;
  da_shutdown();
  say("bye");
  return state == 5 ? 0 : 3;
}
