// The widgets demo that the rescue-medium harness boots on its sample disks. Each road ends in a
// FAT16 primary made by the real engine on the 32 MiB disk (labelled empty by the harness); its
// first argument chooses the road.
// - Without one: a question box that the harness answers with keys, then the commit under the
//   pending dialog, its progress fed from a third thread.
// - "property": the property dialog over the disk, whose second row's page takes the partition's
//   size in MiB; accepting it commits on a worker, the sheet's status row following the commit.
// It reports on standard output (the serial line) in "@@" lines: "disk PATH" for the disk it
// writes, "state N" with the commit's end state, "done" once the closing notice stands over the
// finished dialog and "bye" after it is answered; the question road says "question" once the box
// stands and "answer N" with its answer. The property road says "row X Y" and "accept X Y" (the
// screen centres of the committing row and of the accept button) and "ready" once the dialog
// stands, "field X Y" once the size page stands, "status TEXT" each time the status row's text
// changes, "progress N" with the bar at the end, "done X Y W H" with the status row's place under
// the notice and "closed N" with the dialog's answer. The guest's disks are copies made for this
// boot.

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "appframe/messenger.h"
#include "appframe/velmora_app.h"
#include "appframe/widget_creators.h"
#include "core/device_guard.h"
#include "core/message_catalogue.h"
#include "core/system_root.h"
#include "disk/da_engine.h"
#include "disk/da_journal.h"
#include "disk/device_record.h"
#include "disk/device_scan.h"
#include "disk/linux_disk.h"
#include "disk/local_computer.h"
#include "files/resource_store.h"
#include "fsproc/generic/processor_groups.h"
#include "graphics/screen.h"
#include "operations/da_commit.h"
#include "operations/engine_seam.h"
#include "toolkit/controls/button.h"
#include "toolkit/controls/label.h"
#include "toolkit/controls/text_field.h"
#include "toolkit/layout/packer.h"
#include "toolkit/windows/root_window.h"
#include "widgets/dialogs/dialog_creators.h"
#include "widgets/dialogs/message_box.h"
#include "widgets/dialogs/pending_dialog.h"
#include "widgets/dialogs/property_dialog.h"
#include "widgets/dialogs/property_view.h"
#include "widgets/tests/dialogs/pending_feed.h"
#include "widgets/tests/operation/commit_item.h"

namespace {

constexpr uint64_t kMiB = 1024 * 1024;
constexpr uint64_t kTargetBytes = 32 * kMiB;
constexpr uint32_t kSectorsPerMiB = kMiB / 512;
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

void say(const char* what, const FXUnicodeString& text) {
  std::string bytes;
  text.unicodeString().toUTF8String(bytes);
  say(what, bytes.c_str());
}

// The screen position of a point of a window.
void sayAt(const char* what, const FXWindow& window, int32_t x, int32_t y) {
  int16_t screenX = int16_t(x);
  int16_t screenY = int16_t(y);
  window.translateToScreen(screenX, screenY);
  say(what, (std::to_string(screenX) + " " + std::to_string(screenY)).c_str());
}

void sayCentre(const char* what, const FXWindow& window) {
  sayAt(what, window, window.getWidth() / 2, window.getHeight() / 2);
}

FXUnicodeString text(const char16_t* units) { return FXUnicodeString::fromUtf16(units); }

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

// Runs the waiting report the first time the loop runs out of work after it was set: by then
// every expose is painted. The frame buffer is flushed first, as DRM drivers show deferred
// updates only then.
class DemoApp : public FXVelmoraApp {
 public:
  bool beforeWait() override {
    if (report) {
      const int frameBuffer = open(Processor::SystemPath("/dev/fb0").c_str(), O_RDWR | O_CLOEXEC);
      if (frameBuffer >= 0) {
        fsync(frameBuffer);
        close(frameBuffer);
      }
      const std::function<void()> once = std::move(report);
      report = nullptr;
      once();
    }
    return FXVelmoraApp::beforeWait();
  }
  std::function<void()> report;
};

stddisk* targetDisk(std::string& device) {
  local_computer* computer = local_computer_get(0);
  for (stddisk* each = computer->first_disk; each != nullptr; each = each->next_disk) {
    auto* disk = dynamic_cast<disk_u*>(each);
    device_record record;
    if (disk == nullptr || !find_record(disk->disk_number, kDiskMap, record)) continue;
    if (uint64_t(disk->last_sector + 1) * disk->sector_size != kTargetBytes) continue;
    device = record.device_path;
    say("disk", device.c_str());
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

// The engine over the local disks, and the disk the demo writes; null after a FAIL line.
stddisk* startEngine(std::string& device) {
  RegisterFSProcessors();
  da_init(kInitScanWithoutLocks | kInitNoSpeedTests);
  stddisk* disk = targetDisk(device);
  if (disk == nullptr) say("FAIL no 32 MiB disk");
  return disk;
}

// The closing notice over the finished dialog; `stands` runs once it is painted.
void closingNotice(DemoApp& app, FXWindow* dialog, std::function<void()> stands) {
  FXVMessageBoxParams closing = notice(dialog, 2, u"The partition is made.");
  app.report = std::move(stands);
  showMessageBox(closing);
}

// The engine's threads end before the program does.
void finish(FXDialogBox* dialog) {
  dialog->destroy();
  delete dialog;
  da_shutdown();
  say("bye");
}

int questionRoad(DemoApp& app) {
  FXWindow* root = app.getRootWindow();
  FXVMessageBoxParams question =
      notice(root, 3, u"Create a <b>FAT16</b> partition on the 32 MiB disk?");
  app.report = [] { say("question"); };
  const uint32_t answer = showMessageBox(question);
  say("answer", answer);
  if (answer != 0x4) return 2;

  std::string device;
  stddisk* disk = startEngine(device);
  if (disk == nullptr) return 1;
  pendingfeed::JournalCreate(disk, 0);
  auto* dialog =
      new FXVPendingDialog(root, text(u"Applying"), kWithoutTime, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4);
  dialog->create();
  BoxMessenger asking(&app, dialog);
  const uint32_t state = commitUnderDialog(app, *dialog, asking);
  say("state", state);
  // The last caption fed depends on when the feeder last looked: the run's end sets its own, so
  // that the picture after the run is always the same.
  dialog->setCaptionLocked(text(u"The operations are complete."));
  closingNotice(app, dialog, [] { say("done"); });
  finish(dialog);
  return state == 5 ? 0 : 3;
}

// The property road's first row: the disk's device and size.
class DiskItem : public FXVPropertyItem {
 public:
  explicit DiskItem(const std::string& device)
      : FXVPropertyItem(nullptr, text(u"Disk")),
        device(FXUnicodeString::fromCodepage(device.c_str(), "")) {}
  void createPage(FXComposite* parent) override {
    FXVPropertyItem::createPage(parent);
    addDetail(text(u"Device"), device);
    addDetail(text(u"Size"), text(u"32 MiB"));
  }

 private:
  FXUnicodeString device;
};

// A whole number of MiB that fits on the disk.
std::optional<uint32_t> wholeMiB(const FXUnicodeString& typed) {
  constexpr int32_t kMostDigits = 9;
  if (typed.empty() || typed.length() > kMostDigits) return std::nullopt;
  uint32_t value = 0;
  for (int32_t index = 0; index < typed.length(); ++index) {
    const char16_t unit = typed.charAt(index);
    if (unit < u'0' || unit > u'9') return std::nullopt;
    value = value * 10 + uint32_t(unit - u'0');
  }
  if (value == 0 || value > kTargetBytes / kMiB) return std::nullopt;
  return value;
}

// The property road's second row: a FAT16 primary at the disk's start of the size typed on its
// page, journalled and committed when the sheet is accepted.
class PartitionItem : public optest::CommitItem {
 public:
  static constexpr uint32_t IdSize = 3;

  PartitionItem(DemoApp& app, FXVPropertyView& view, Processor::Messenger& asking, stddisk* disk)
      : CommitItem(app, view, asking, text(u"FAT16 partition")), demo(app), disk(disk) {}

  void createPage(FXComposite* parent) override {
    new FXLabel(parent, text(u"Size in MiB:"), nullptr, 0, 0, 0, 0, 0, 2, 2, 2, 2);
    field = new FXTextField(parent, 6, this, IdSize);
    field->setText(typed);
    demo.report = [this] { sayCentre("field", *field); };
  }

  // A size that does not fit keeps the user on the page.
  bool canLeave() override {
    if (!sizeOrTell()) return false;
    field = nullptr;  // the page goes
    return true;
  }

  bool apply() override {
    const std::optional<uint32_t> mib = sizeOrTell();
    if (!mib) return false;
    pendingfeed::JournalCreate(disk, *mib * kSectorsPerMiB);
    const bool ended = CommitItem::apply();
    say("state", endState);
    say("progress", view.getProgress());
    if (!ended) return false;
    closingNotice(demo, view.getShell(), [this] {
      const FXWindow& row = *view.getStatusRow();
      int16_t x = 0;
      int16_t y = 0;
      row.translateToScreen(x, y);
      say("done", (std::to_string(x) + " " + std::to_string(y) + " " +
                   std::to_string(row.getWidth()) + " " + std::to_string(row.getHeight()))
                      .c_str());
    });
    return true;
  }

  void feed() override {
    CommitItem::feed();
    const FXUnicodeString shown = statusLabel()->getText();
    if (shown == said) return;
    said = shown;
    say("status", shown);
  }

  int32_t handleUnmapped(FXObject* sender, uint32_t selector, void* data) override {
    if (fxselid(selector) != IdSize) return CommitItem::handleUnmapped(sender, selector, data);
    // The field's other notices (its keys among them) stay the field's.
    if (fxseltype(selector) != MsgChanged) return 0;
    view.setModified(true);
    return 1;
  }

 private:
  std::optional<uint32_t> sizeOrTell() {
    if (field != nullptr) typed = field->getText();
    const std::optional<uint32_t> mib = wholeMiB(typed);
    if (!mib) {
      FXWindow* owner = field != nullptr ? static_cast<FXWindow*>(field) : view.getShell();
      FXVMessageBoxParams refusal = notice(owner, 4, u"Enter a size from 1 to 32 MiB.");
      showMessageBox(refusal);
    }
    return mib;
  }

  DemoApp& demo;
  stddisk* disk;
  FXTextField* field = nullptr;
  FXUnicodeString typed;
  FXUnicodeString said;
};

// The screen centre of the tree's row of `item`, checked against the tree's own hit test.
bool sayRow(FXTreeList& tree, const FXVPropertyItem* item) {
  for (FXTreeItem* row = tree.getFirstItem(); row != nullptr; row = row->getBelow()) {
    if (row->getData() != item) continue;
    const int32_t x = row->getX() + row->getWidth(&tree) / 2;
    const int32_t y = row->getY() + row->getHeight(&tree) / 2;
    if (tree.getItemAt(x, y) != row) break;
    sayAt("row", tree, x, y);
    return true;
  }
  say("FAIL the committing row is not where the tree shows it");
  return false;
}

int propertyRoad(DemoApp& app) {
  std::string device;
  stddisk* disk = startEngine(device);
  if (disk == nullptr) return 1;
  auto* dialog = new FXVPropertyDialog(app.getRootWindow(), nullptr, text(u"Properties"),
                                       FXUnicodeString(), nullptr, 0);
  dialog->create();
  FXVPropertyView* view = dialog->getView();
  BoxMessenger asking(&app, dialog);
  view->addItem(nullptr, new DiskItem(device));
  auto* partition = new PartitionItem(app, *view, asking, disk);
  view->addItem(nullptr, partition);
  view->rebuildTree();
  app.report = [dialog, view, partition] {
    if (!sayRow(*view->getTree(), partition)) return;
    sayCentre("accept", *dialog->getAcceptButton());
    say("ready");
  };
  const int32_t closed = dialog->execute(4);
  say("closed", uint32_t(closed));
  const uint32_t state = partition->endState;
  finish(dialog);
  return state == 5 && closed == 1 ? 0 : 3;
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
  const bool property = count > 1 && std::strcmp(argv[1], "property") == 0;
  if (count > 1 && !property) {
    say("FAIL no road named", argv[1]);
    return 1;
  }
  registerDialogCreators(fxvWidgetCreators());
  app.create();
  return property ? propertyRoad(app) : questionRoad(app);
}
