// app_screens: a test tool that the rescue-medium harness boots to show the file dialog on the
// guest's own disks. It starts as the program does (the mount manager, the application object,
// the disk engine under the splash), then runs the file dialog for opening over the computer
// directory, with the archive file type whose preview is the archive preview, instead of the
// main window.
//
// With the argument "--points" it runs the backup points' road instead (points_road.h).
//
// It reports on standard output (the serial line) in "@@" lines, once the drives are expanded
// and their listings have arrived: "listed NAME" for every row of the tree, "row X Y W H NAME"
// for the rows of the drives' entries (their screen boxes), "archive X Y" (the screen centre of
// the archive's row) and "ready". Once the current item carries the archive preview's mark it
// says "marked 0xMARK", "details X Y W H" and "graph X Y W H" (the preview's boxes). On accept it
// says "chosen PATH" and exits with 0; a cancelled dialog says "cancelled" and exits with 1.

#include <cstdio>
#include <memory>
#include <string>

#include "app/browsers/backup_file_preview.h"
#include "app/browsing/dir_tree_list.h"
#include "app/files/file_browser.h"
#include "app/files/file_dialog.h"
#include "app/program/program_entry.h"
#include "app/program/stowline_app.h"
#include "app/tests/app_screens/points_road.h"
#include "app/tests/app_screens/screens_report.h"
#include "graphics/input_event.h"
#include "mounting/computer_entry.h"
#include "toolkit/windows/root_window.h"

namespace {

using screens::box;
using screens::say;

std::string utf8(const FXUnicodeString& text) {
  std::string bytes;
  text.unicodeString().toUTF8String(bytes);
  return bytes;
}

// The open dialog: tool row, must exist, filter, preview (the program's style for opening).
constexpr uint32_t kOpenStyle = 0x60c;
// Centred on the screen.
constexpr uint32_t kPlacement = 5;
// The archive preview's marks on the item it examined.
constexpr uint32_t kArchiveMarks = 0x10000 | 0x20000 | 0x40000;
constexpr char16_t kArchivePattern[] = u"*.vov";
constexpr char16_t kFilters[] = u"All files (*)\nArchives (*.vov)";
constexpr char kPointsArgument[] = "--points";

bool pointsRoad = false;

// The first window below `top` (depth first) that is a T.
template <class T>
T* findBelow(FXWindow* top) {
  for (FXWindow* child = top->getFirst(); child != nullptr; child = child->getNext()) {
    if (auto* found = dynamic_cast<T*>(child)) return found;
    if (T* found = findBelow<T>(child)) return found;
  }
  return nullptr;
}

class ScreensApp : public StowlineApp {
 public:
  int32_t run() override;

 protected:
  bool beforeWait() override;
  void dispatchEvent(GrInputEvent* event) override;

 private:
  // Expands the computer, then every drive once the tree shows them; true when done.
  bool expandDrives();
  // Whether every drive is expanded with its listing arrived and dressed.
  bool drivesListed() const;
  void reportRows();
  void reportPreview(uint32_t mark);

  FXVFileDialog* dialog = nullptr;
  FXVFileBrowser* browser = nullptr;
  FXVDirTreeList* tree = nullptr;
  bool expanded = false;
  bool listed = false;
  bool marked = false;
};

int32_t ScreensApp::run() {
  if (!isInitialized()) return 1;
  // The local computer, whose partitions the mount manager gives their drive letters.
  if (!openComputer(0)) {
    say("FAIL the local computer did not open");
    return 1;
  }
  if (pointsRoad) return runPointsRoad(*this);
  std::unique_ptr<i_dir> computer = OpenComputerDirectory();
  if (computer == nullptr) {
    say("FAIL no computer directory");
    return 1;
  }
  browser = FXVFileBrowser::makeFileBrowser(computer.get(), this, nullptr, 0);
  browser->addFileType({FXUnicodeString::fromUtf16(kArchivePattern), nullptr, nullptr,
                        makeBackupFilePreview});
  browser->setFilters(FXUnicodeString::fromUtf16(kFilters));
  dialog = new FXVFileDialog(getRootWindow(), kOpenStyle, browser, FXUnicodeString(), 0);
  tree = findBelow<FXVDirTreeList>(dialog);
  if (tree == nullptr) {
    say("FAIL the dialog has no folder tree");
    return 1;
  }
  const int32_t answer = dialog->execute(kPlacement);
  const bool chosen = answer == 1;
  say(chosen ? "chosen " + utf8(dialog->getFileName()) : std::string("cancelled"));
  delete dialog;
  dialog = nullptr;
  browser->Release();
  return chosen ? 0 : 1;
}

// On the points road a key press only ends the hold of the panel shown.
void ScreensApp::dispatchEvent(GrInputEvent* event) {
  if (pointsRoad && event->code == GrEventKeyPress) {
    pointsRoadKeyPressed();
    return;
  }
  StowlineApp::dispatchEvent(event);
}

bool ScreensApp::beforeWait() {
  if (dialog != nullptr && dialog->isShown()) {
    if (!expanded) expanded = expandDrives();
    if (expanded && !listed && drivesListed()) {
      listed = true;
      reportRows();
    }
    const FXVBrowserItem* current = browser->getCurrentItem();
    const FXVFileBrowserItem* file = FXVFileBrowser::asFileItem(current);
    if (listed && !marked && file != nullptr && (file->getFlags() & kArchiveMarks) != 0) {
      marked = true;
      reportPreview(file->getFlags() & kArchiveMarks);
    }
  }
  return StowlineApp::beforeWait();
}

bool anyBusy(const FXTreeItem* node) {
  for (; node != nullptr; node = node->getNext())
    if (node->isBusy() || anyBusy(node->getFirst())) return true;
  return false;
}

bool ScreensApp::expandDrives() {
  FXTreeItem* computer = tree->getRootItem();
  if (computer == nullptr) return false;
  if (computer->isBusy()) return false;
  if (!computer->isExpanded()) tree->expandTree(computer, true);
  if (computer->isBusy() || computer->getFirst() == nullptr) return false;
  for (FXTreeItem* drive = computer->getFirst(); drive != nullptr; drive = drive->getNext())
    tree->expandTree(drive, true);
  return true;
}

bool ScreensApp::drivesListed() const {
  if (tree->pendingDecorations() != 0 || tree->resetQueued() || anyBusy(tree->getFirstItem()))
    return false;
  for (FXTreeItem* drive = tree->getRootItem()->getFirst(); drive != nullptr;
       drive = drive->getNext()) {
    if (!drive->isExpanded() || drive->getFirst() == nullptr) return false;
  }
  return true;
}

void ScreensApp::reportRows() {
  FXTreeItem* archive = nullptr;
  const FXTreeItem* computer = tree->getRootItem();
  for (FXTreeItem* row = tree->getFirstItem(); row != nullptr; row = row->getBelow()) {
    const std::string name = utf8(row->getText());
    say("listed " + name);
    if (row->getParent() == nullptr || row->getParent()->getParent() != computer) continue;
    // An entry of a drive: its row across the tree's width.
    say("row " + box(*tree, 0, row->getY(), tree->getWidth(), row->getHeight(tree)) + " " + name);
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".vov") == 0) archive = row;
  }
  if (archive == nullptr) {
    say("FAIL no archive among the drives' entries");
    return;
  }
  const int32_t x = archive->getX() + archive->getWidth(tree) / 2;
  const int32_t y = archive->getY() + archive->getHeight(tree) / 2;
  if (tree->getItemAt(x, y) != archive) {
    say("FAIL the archive's row is not where the tree shows it");
    return;
  }
  int16_t screenX = int16_t(x);
  int16_t screenY = int16_t(y);
  tree->translateToScreen(screenX, screenY);
  say("archive " + std::to_string(screenX) + " " + std::to_string(screenY));
  say("ready");
}

void ScreensApp::reportPreview(uint32_t mark) {
  char hex[16];
  std::snprintf(hex, sizeof hex, "0x%x", mark);
  say(std::string("marked ") + hex);
  auto* preview = findBelow<FXVBackupFilePreview>(dialog);
  if (preview == nullptr) {
    say("FAIL no archive preview");
    return;
  }
  FXWindow* details = preview->getInfoFrame();
  FXWindow* graph = preview->getGraphFrame();
  if (details == nullptr || graph == nullptr || !graph->isShown()) {
    say("FAIL the archive preview shows no graph");
    return;
  }
  say("details " + box(*details));
  say("graph " + box(*graph));
}

}  // namespace

int main(int argc, char** argv) {
  // The road's own argument stays away from the program's command line.
  if (argc > 1 && std::string(argv[argc - 1]) == kPointsArgument) {
    pointsRoad = true;
    argv[--argc] = nullptr;
  }
  prepareProgram();
  ScreensApp application;
  return runProgram(application, argc, argv);
}
