// The file-name field's completion of a typed prefix over a tmpfs folder of 100,000 entries and
// ten matches: a worker lists the folder, the GUI thread's loop takes one entry a turn, and the
// list opens with the matches; beside it a plain prefix scan with readdir that gathers the same upper-cased
// matches into an ordered set (target: within 3 times).

#include <benchmark/benchmark.h>
#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "app/files/file_browser.h"
#include "app/files/file_name_field.h"
#include "files/posix_dir.h"
#include "appframe/bench/headless_app.h"
#include "toolkit/menus/menu_button.h"
#include "toolkit/windows/composite.h"

namespace {

// VELMORA_COMPLETION_ENTRIES gives a smaller folder for a quick look.
int entryCount() {
  static const int count = [] {
    const char* given = std::getenv("VELMORA_COMPLETION_ENTRIES");
    return given != nullptr && std::atoi(given) >= 1000 ? std::atoi(given) : 100000;
  }();
  return count;
}
constexpr char kPrefix[] = "Match";
constexpr char16_t kTypedPrefix[] = u"Match";
constexpr size_t kMatches = 10;

// The folder, made once on tmpfs and removed at exit.
const std::string& folder() {
  // Never destroyed, so the removal at exit still knows the path.
  static const std::string& path = *[] {
    auto* made = new std::string("/dev/shm/velmora-completion-" + std::to_string(getpid()));
    std::filesystem::create_directories(*made);
    char name[32];
    for (int i = 0; i < entryCount(); ++i) {
      std::snprintf(name, sizeof name, "/entry%06d.dat", i);
      if (FILE* file = std::fopen((*made + name).c_str(), "w")) std::fclose(file);
    }
    for (size_t i = 0; i < kMatches; ++i) {
      std::snprintf(name, sizeof name, "/match%02zu.dat", i);
      if (FILE* file = std::fopen((*made + name).c_str(), "w")) std::fclose(file);
    }
    std::atexit([] { std::filesystem::remove_all(folder()); });
    return made;
  }();
  return path;
}

FXVelmoraApp& application() { return HeadlessBenchApplication(); }

void BM_FieldCompletion(benchmark::State& state) {
  FXVelmoraApp& app = application();
  posix_dir dir(folder());
  auto* browser = new FXVFileBrowser(&dir, &app, nullptr, 0);
  auto* shell = new FXComposite(&app, nullptr, 0, 0, 0, 400, 100);
  auto* field = new FXVFileNameField(shell, browser, 0, 0, 0, 300, 24, 2, 2, 2, 2);
  shell->create();
  shell->show();
  // The first update pass empties the field while the browser has no current item.
  app.runWhileEvents(nullptr);
  app.forceRefresh();
  for (auto _ : state) {
    field->setText(FXUnicodeString::fromUtf16(kTypedPrefix));
    field->handle(field, fxsel(MsgChore, FXVFileNameField::ID_COMPLETE), nullptr);
    // The list opens with the matches; a closed list and no task means completion gave up.
    while (!field->isPaneShown() && field->completionTask() != nullptr) app.runOneEvent();
    if (!field->isPaneShown() || size_t(field->getNumItems()) != kMatches) {
      state.SkipWithError("no list of the matches");
      break;
    }
    field->getArrowButton()->handle(field, fxsel(MsgCommand, FXWindow::IdUnpost), nullptr);
  }
  state.SetItemsProcessed(state.iterations() * entryCount());
  delete shell;
  browser->Release();
}
BENCHMARK(BM_FieldCompletion)->Unit(benchmark::kMillisecond)->UseRealTime();

std::string upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return char(std::toupper(c)); });
  return text;
}

void BM_PrefixScan(benchmark::State& state) {
  const std::string path = folder();
  const std::string prefix = upper(kPrefix);
  for (auto _ : state) {
    std::set<std::string> matches;
    DIR* listing = opendir(path.c_str());
    while (dirent* entry = readdir(listing)) {
      const std::string name = entry->d_name;
      if (upper(name).compare(0, prefix.size(), prefix) == 0) matches.insert(name);
    }
    closedir(listing);
    if (matches.size() != kMatches) state.SkipWithError("wrong matches");
    benchmark::DoNotOptimize(matches);
  }
  state.SetItemsProcessed(state.iterations() * entryCount());
}
BENCHMARK(BM_PrefixScan)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
