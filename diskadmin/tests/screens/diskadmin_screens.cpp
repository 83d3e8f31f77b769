// diskadmin_screens: a test tool that the rescue-medium harness boots on writable copies of its
// sample disks. A window shows the disk bar graph over the partition list, both over the real
// engine and the machine's disks; the browser's processor carries the operations the screens bind:
// create in a free region (Insert on the graph), move or resize a partition in a dialog with the
// resizer and the spinners (F2), delete a partition (Delete), the properties (F3). F9 commits
// through the application's commit road under the pending dialog; the program then syncs, rescans
// the devices, prints the kernel's partition list and ends with 0 when the commit succeeded.
//
// It talks to the harness in "@@" lines on its standard output: "block LINE KIND FSKIND START
// SIZE X Y" for every block of the graph and then "ready", each time the window has settled;
// "dialog X Y W H" once an operation dialog stands, "grip X Y" with the resizer's right handle and
// "placed START SIZE" with the engine's placement of the partition when a drag of it ends;
// "pending X Y W H" and "pending-text X Y W H" once the pending dialog stands (the commit waits at its
// first operation for a key, so that the dialog can be photographed first); "commit N" with the
// commit's result word; "partitions" ... "partitions end"; "bye" once the engine is shut down;
// "FAIL ..." when it cannot go on. After a commit that succeeded, and alone with "--page", it shows
// the wizards' disk selection page (screens_page.h).

#include <unistd.h>

#include <cstring>
#include <memory>
#include <string>

#include "appframe/widget_creators.h"
#include "core/device_guard.h"
#include "diskadmin/da_browser.h"
#include "diskadmin/da_graph_view.h"
#include "diskadmin/da_partition_list.h"
#include "diskadmin/da_processor.h"
#include "diskadmin/da_properties.h"
#include "diskadmin/tests/screens/screens_app.h"
#include "diskadmin/tests/screens/screens_operations.h"
#include "diskadmin/tests/screens/screens_page.h"
#include "diskadmin/tests/screens/screens_report.h"
#include "toolkit/app/event.h"
#include "toolkit/core/message_types.h"
#include "toolkit/layout/packer.h"
#include "toolkit/windows/main_window.h"
#include "widgets/elements/icon_list.h"
#include "widgets/dialogs/dialog_creators.h"

namespace {

using screens::say;

constexpr uint32_t kKeyDelete = 0xFFFF;
constexpr uint32_t kKeyF2 = 0xFFBF;
constexpr uint32_t kKeyF3 = 0xFFC0;
constexpr uint32_t kKeyF9 = 0xFFC6;
constexpr int32_t kScreenWidth = 640;
constexpr int32_t kScreenHeight = 480;
constexpr uint32_t kFillBoth = LayoutStretchX | LayoutStretchY;

// The keys the graph offers its target first: the operations without a key of the graph's own,
// and the commit.
class ScreenKeys : public FXObject {
 public:
  ScreenKeys(screens::ScreensApp& application, FXVDaProcessor& processor)
      : application(application), processor(processor) {}

  FXWindow* window = nullptr;

  int32_t handleUnmapped(FXObject*, uint32_t selector, void* data) override {
    if (fxseltype(selector) != MsgKeyPress || data == nullptr) return 0;
    switch (static_cast<const FXEvent*>(data)->code) {
      case kKeyDelete:
        return run(screens::IdDelete);
      case kKeyF2:
        return run(screens::IdResize);
      case kKeyF3:
        return run(screens::IdProperties);
      case kKeyF9:
        commit();
        return 1;
      default:
        return 0;
    }
  }

  bool committed = false;

 private:
  int32_t run(uint32_t operation) {
    if (!processor.hasOperation(operation)) return 0;
    processor.onCommandOperation(operation, nullptr);
    return 1;
  }

  // The journal committed, the disks written through and read anew, then the loop ends.
  void commit() {
    const int32_t result = application.commit();
    say("commit " + std::to_string(result));
    committed = result == DaCommitDone;
    sync();
    application.refreshDevices();
    sync();
    screens::sayKernelPartitions();
    application.stopModal(window, committed ? 0 : 1);
  }

  screens::ScreensApp& application;
  FXVDaProcessor& processor;
};

}  // namespace

int main(int argc, char** argv) {
  // The guest's disks are copies made for this boot.
  Processor::AllowAllBlockDevices();
  registerDialogCreators(fxvWidgetCreators());
  int32_t count = argc;
  screens::ScreensApp application;
  application.init(count, argv);
  if (!application.isInitialized()) {
    say("FAIL the display did not open");
    return 1;
  }
  application.create();
  if (!application.openComputer(0)) {
    say("FAIL the engine found no disk");
    application.exit(1);
    return 1;
  }
  application.syncDiskEngine();

  auto browser = std::make_unique<FXVDaBrowser>(&application, nullptr, 0);
  // The browser owns its processor.
  auto* processor = new FXVDaProcessor(browser.get(), nullptr, 0);
  browser->setProcessor(processor);
  new screens::CreateOperation(screens::IdCreate, processor, application);
  new screens::ResizeOperation(screens::IdResize, processor, application);
  new screens::DeleteOperation(screens::IdDelete, processor, application);
  new FXVDaProperties(processor);
  if (argc > 1 && std::strcmp(argv[1], "--page") == 0) {
    const int status = screens::runSelectPages(application, *browser);
    browser.reset();
    application.exit(0);
    say("bye");
    return status;
  }
  ScreenKeys keys(application, *processor);

  auto* window = new FXMainWindow(&application, FXUnicodeString::fromUtf16(u"Disks"), nullptr,
                                  nullptr, 0, 0, 0, kScreenWidth, kScreenHeight, 0, 0, 0, 0, 0, 0);
  auto* column = new FXVerticalFrame(window, kFillBoth, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4);
  auto* graph = new FXVDaGraphView(column, browser.get(), LayoutStretchX);
  graph->setTarget(&keys);
  auto* list = new FXVDaPartitionList(column, browser.get(), kFillBoth);
  list->pushViewMode(FXVIconList::ModeDetails);
  application.graph = graph;
  keys.window = window;
  window->create();
  window->showPlaced(FXTopWindow::PlaceAsIs);
  graph->update(FXVBrowser::ChangeItems);
  list->update(FXVBrowser::ChangeItems);
  graph->setFocus();
  application.reportBlocks();
  const int32_t status = application.runModalFor(window);
  window->destroy();
  delete window;
  // After the commit the same boot walks the selection page over the disks as they now stand.
  if (keys.committed && status == 0) screens::runSelectPages(application, *browser);
  browser.reset();
  application.exit(0);
  say("bye");
  return keys.committed && status == 0 ? 0 : 2;
}
