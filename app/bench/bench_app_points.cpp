// Filling the engine archive's point list from an archive of 200 points (the walk, a row and a
// time text per point, the comment of the current one), against the bare engine walk that the
// fill rests on: command 4 until query 34 answers -1, with query 151 per point, inside the same
// push and pop of the engine's values.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/browsers/pits_list.h"
#include "app/browsers/point_time.h"
#include "core/date_format.h"
#include "app/tests/archive/point_archive.h"
#include "appframe/bench/headless_app.h"
#include "appframe/velmora_app.h"
#include "disk/da_computer.h"
#include "disk/da_engine.h"
#include "disk/da_ids.h"
#include "disk/da_journal.h"
#include "fsproc/generic/processor_groups.h"
#include "toolkit/windows/composite.h"
#include "widgets/elements/simple_list.h"

namespace {

constexpr int kPoints = 200;

// The engine over an empty computer, with the archive attached and selected; made once.
class PointArchive {
 public:
  PointArchive() {
    RegisterFSProcessors();
    da_init(kInitNoLocalComputer | kInitScanWithoutLocks | kInitNoSpeedTests);
    computer = new plain_computer;
    computer->register_computer();
    char pattern[] = "/tmp/bench_app_points.XXXXXX";
    folder = mkdtemp(pattern) != nullptr ? pattern : "";
    const std::string path = folder + "/points.img";
    error = pitstest::writePointArchive(path, kPoints);
    if (error.empty() && pitstest::attachPointArchive(path) == 0) error = "not attached";
  }

  ~PointArchive() {
    if (!folder.empty()) std::filesystem::remove_all(folder);
  }

  std::string folder;
  plain_computer* computer = nullptr;
  std::string error;
};

const PointArchive& archive() {
  static PointArchive made;
  return made;
}

void BM_PitsListFill(benchmark::State& state) {
  if (!archive().error.empty()) return state.SkipWithError(archive().error.c_str());
  FXVelmoraApp& app = HeadlessBenchApplication();
  auto* shell = new FXComposite(&app, nullptr, 0, 0, 0, 600, 400);
  shell->create();
  int rows = 0;
  for (auto _ : state) {
    auto* panel = new FXVPitsList(shell, nullptr, nullptr, 0, 0);
    panel->create();
    rows = 0;
    for (FXVIconItem* row = panel->getList()->firstItem(); row != nullptr;
         row = panel->getList()->nextItem())
      ++rows;
    delete panel;
  }
  delete shell;
  if (rows != kPoints) state.SkipWithError("not every point was listed");
  state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_PitsListFill)->Unit(benchmark::kMillisecond);

// The walk alone; with `dates` each point's time is also put through the list's date format, the
// part of the fill that the engine walk does not do.
void walkPoints(benchmark::State& state, bool dates) {
  if (!archive().error.empty()) return state.SkipWithError(archive().error.c_str());
  const std::unique_ptr<Processor::DateFormat> format = pointDateFormat();
  int points = 0;
  for (auto _ : state) {
    points = 0;
    intptr_t times = 0;
    da_command(da_cmd::kPushValue, kStackMarker);
    da_command(da_cmd::kPushValue, da_cmd::kSetBackupSetFilter);
    da_command(da_cmd::kSetBackupSetFilter, -1);
    for (;;) {
      da_command(da_cmd::kNextBackupSet, 0);
      if (da_query(da_qry::kBackupSetFilter) == -1) break;
      const intptr_t time = da_query(da_qry::kBackupSetTime);
      times += time;
      if (dates) benchmark::DoNotOptimize(pointDateText(format.get(), time));
      ++points;
    }
    da_command(da_cmd::kPopValue, kStackMarker);
    benchmark::DoNotOptimize(times);
  }
  if (points != kPoints) state.SkipWithError("not every point was walked");
  state.SetItemsProcessed(state.iterations() * kPoints);
}
void BM_BareEngineWalk(benchmark::State& state) { walkPoints(state, false); }
BENCHMARK(BM_BareEngineWalk)->Unit(benchmark::kMillisecond);
void BM_EngineWalkWithDateTexts(benchmark::State& state) { walkPoints(state, true); }
BENCHMARK(BM_EngineWalkWithDateTexts)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
