// The road, in order: "points N P" (the archive's point count and the chosen point) with
// "pointsgraph X Y W H" and "pointscomment X Y W H" once the panel is painted; the safehold's
// writer adds two backups ("filled N"); "service N T" with "servicegraph X Y W H" and
// "servicecomment X Y W H"; "chosen point P time T"; then the tool exits with 0. After each
// panel the tool keeps it on the screen until a key press: the harness presses one once it has
// taken its screendump, however slowly a busy host lets it get there.

#include "app/tests/app_screens/points_road.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/bridge/archive_session.h"
#include "app/browsers/pits_list.h"
#include "app/browsers/place_browser.h"
#include "app/browsers/service_pits_list.h"
#include "app/files/file_browser.h"
#include "app/files/file_browser_item.h"
#include "app/program/stowline_app.h"
#include "app/tests/app_screens/screens_report.h"
#include "app/tests/archive/point_archive.h"
#include "disk/da_ids.h"
#include "diskadmin/da_graph_view.h"
#include "imaging/servpart/service_partition.h"
#include "mounting/computer_entry.h"
#include "operations/backup_place.h"
#include "operations/engine_seam.h"
#include "toolkit/windows/composite.h"
#include "widgets/elements/simple_list.h"
#include "widgets/richtext/text_view.h"

namespace {

using screens::box;
using screens::say;

constexpr char16_t kArchiveName[] = u"Backup.vov";
constexpr int32_t kWidth = 600;
constexpr int32_t kHeight = 360;
constexpr int kSafeholdBackups = 2;
// The service panel hands its options to its list too: both fill their frames, as on a wizard
// page.
constexpr uint32_t kFillOptions = 0xc00;
// Long enough for the harness's screendumps under TCG.
// A harness that never presses a key does not hang the boot.
constexpr auto kLongestHold = std::chrono::seconds(120);

// Set by the tool's key press, cleared when a panel is shown.
bool keyPressed = false;

int rowCount(FXVSimpleList& list) {
  int rows = 0;
  for (FXVIconItem* row = list.firstItem(); row != nullptr; row = list.nextItem()) ++rows;
  return rows;
}

// The drive whose root holds the archive.
std::unique_ptr<i_dir> archiveDrive(i_dir& computer) {
  for (auto at = computer.iterate(); at != nullptr && at->last_error == fe_none; at->next()) {
    std::unique_ptr<i_dir> drive = computer.open_dir_at(*at);
    if (drive != nullptr && drive->open_file(kArchiveName, true) != nullptr) return drive;
  }
  return nullptr;
}

// A shell on the screen's centre that holds one panel.
FXComposite* makeShell(StowlineApp& application) {
  auto* shell = new FXComposite(&application, nullptr, 0, 0, 0, kWidth, kHeight);
  shell->create();
  shell->position(20, 20, kWidth, kHeight);
  shell->show();
  return shell;
}

// Lays out and paints the panel; the hold that follows waits for a new key press.
void showPanel(StowlineApp& application, FXWindow& panel) {
  keyPressed = false;
  panel.position(0, 0, kWidth, kHeight);
  for (int turn = 0; turn < 8; ++turn) {
    application.runWhileEvents(nullptr);
    application.forceRefresh();
  }
}

void holdScreen(StowlineApp& application) {
  const auto end = std::chrono::steady_clock::now() + kLongestHold;
  while (!keyPressed && std::chrono::steady_clock::now() < end) {
    application.runWhileEvents(nullptr);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  if (!keyPressed) say("FAIL no key ended the hold");
}

bool showArchivePoints(StowlineApp& application, ArchiveSession& session) {
  std::unique_ptr<i_dir> computer = OpenComputerDirectory();
  std::unique_ptr<i_dir> drive = computer != nullptr ? archiveDrive(*computer) : nullptr;
  if (drive == nullptr) {
    say("FAIL no drive holds the archive");
    return false;
  }
  if (!session.openFile(*drive, FXUnicodeString::fromUtf16(kArchiveName)) ||
      !session.isAttached()) {
    say("FAIL the archive did not open");
    return false;
  }
  FXVFileBrowser* browser = FXVFileBrowser::makeFileBrowser(drive.get(), &application, nullptr, 0);
  FXVFileBrowserItem item(drive.get(), FXUnicodeString::fromUtf16(kArchiveName), false);
  browser->setCurrentItem(&item, false);
  FXComposite* shell = makeShell(application);
  auto* panel = new FXVPitsList(shell, browser, nullptr, 0, 0);
  panel->create();
  showPanel(application, *panel);
  say("points " + std::to_string(rowCount(*panel->getList())) + " " +
      std::to_string(panel->getSelectedPoint()));
  say("pointsgraph " + box(*panel->getGraph()->getParent()));
  say("pointscomment " + box(*panel->getComment()));
  holdScreen(application);
  delete shell;
  browser->Release();
  session.close();
  return true;
}

bool fillSafehold() {
  std::unique_ptr<DaProcessor::BackupPlace> place = DaProcessor::FirstBackupPlace();
  rio_dir* root = place != nullptr ? place->Directory() : nullptr;
  if (root == nullptr) {
    say("FAIL no safehold");
    return false;
  }
  for (int backup = 0; backup < kSafeholdBackups; ++backup) {
    // Each backup a second of its own, so that the points tell apart by time.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    std::unique_ptr<BackupImageBuilder> builder =
        backupmedia::OpenServicePartitionArchive(root, backup > 0);
    if (builder == nullptr || !pitstest::backUpSmallDisk(*builder).empty()) {
      say("FAIL the safehold's writer failed");
      return false;
    }
  }
  std::vector<backupmedia::ServicePartitionArchiveEntry> records;
  backupmedia::ListServicePartitionArchives(root, records);
  say("filled " + std::to_string(records.size()));
  return true;
}

bool showSafeholdPoints(StowlineApp& application) {
  auto* places = new FXVBackupPlaceBrowser(&application);
  std::unique_ptr<FXVBrowserIterator> walk(places->createIterator(nullptr, 1));
  if (walk == nullptr || !walk->isValid()) {
    say("FAIL the place browser lists no safehold");
    places->Release();
    return false;
  }
  std::unique_ptr<FXVBrowserItem> place(walk->takeCurrent());
  places->setCurrentItem(place.get(), false);
  FXComposite* shell = makeShell(application);
  auto* panel = new FXVServicePitsList(shell, places, nullptr, 0, kFillOptions);
  panel->create();
  showPanel(application, *panel);
  const uint32_t time = panel->getSelectedTime();
  say("service " + std::to_string(rowCount(*panel->getList())) + " " + std::to_string(time));
  say("servicegraph " + box(*panel->getGraph()->getParent()));
  say("servicecomment " + box(*panel->getComment()));
  say("chosen point " + std::to_string(DaProcessor::Engine().Query(da_qry::kBackupSetFilter)) + " time " +
      std::to_string(time));
  holdScreen(application);
  delete shell;
  walk.reset();
  place.reset();
  places->Release();
  return true;
}

}  // namespace

void pointsRoadKeyPressed() { keyPressed = true; }

int32_t runPointsRoad(StowlineApp& application) {
  ArchiveSession session(&application);
  if (!showArchivePoints(application, session)) return 1;
  if (!fillSafehold()) return 1;
  if (!showSafeholdPoints(application)) return 1;
  return 0;
}
