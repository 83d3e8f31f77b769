// Loading a disk browser's tree of 4 disks with 60 partitions each through the items (the
// browser's iterators under the computer and under each disk, every partition item loaded, as a
// list view fills itself) beside the bare engine walk of the same values: the same cursor steps,
// queries, and the switches and selections those values need, without items and without the
// brackets that keep the caller's engine state. Target: within 2 times.
//
// Both run over one in-memory model of the engine behind the operations layer's seam, so the
// figure is the items' own cost, not the engine's.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "disk/da_ids.h"
#include "diskadmin/bench/bench_model_engine.h"
#include "diskadmin/bench/headless_da_app.h"
#include "diskadmin/da_app.h"
#include "diskadmin/da_browser.h"
#include "diskadmin/da_items.h"
#include "operations/engine_seam.h"

namespace {

using diskbench::kComputer;
using diskbench::kDisks;
using diskbench::kPartitions;
using diskbench::kPartitionSectors;
using diskbench::ModelEngine;
using diskbench::engine;

FXVDaApp& application() {
  engine();
  return HeadlessBenchDaApplication();
}

// Every disk item and every loaded partition item of the tree, each reached from the iterator the
// way the browser's own texts reach it (daItemOf); returns the items seen.
int loadTreeThroughItems(FXVDaBrowser& browser) {
  int seen = 0;
  std::unique_ptr<FXVBrowserIterator> disks(browser.createIterator(nullptr, 1));
  for (; disks->isValid(); disks->next()) {
    auto* disk = daItemOf(disks->current());
    disk->load();
    ++seen;
    std::unique_ptr<FXVBrowserIterator> partitions(browser.createIterator(disk, 1));
    for (; partitions->isValid(); partitions->next()) {
      auto* partition = daItemOf(partitions->current());
      partition->load();
      benchmark::DoNotOptimize(partition->flags);
      ++seen;
    }
  }
  return seen;
}

// Engine calls per item of one tree load, beside the time.
void countEngineCalls(benchmark::State& state, long queries, long commands) {
  const double items = double(state.iterations()) * kDisks * (kPartitions + 1);
  state.counters["queries_per_item"] = double(engine().queries - queries) / items;
  state.counters["commands_per_item"] = double(engine().commands - commands) / items;
}

void BM_BrowserTreeThroughItems(benchmark::State& state) {
  application();
  FXVDaBrowser browser(&application(), nullptr, 0);
  const long queries = engine().queries, commands = engine().commands;
  for (auto _ : state) benchmark::DoNotOptimize(loadTreeThroughItems(browser));
  state.SetItemsProcessed(state.iterations() * kDisks * (kPartitions + 1));
  countEngineCalls(state, queries, commands);
}
BENCHMARK(BM_BrowserTreeThroughItems)->Unit(benchmark::kMicrosecond);

// One engine call of an item's making and load: a command with its value, or a query.
struct EngineCall {
  bool command;
  int id;
  intptr_t value;
};

// The calls a made and loaded disk item and partition item send, found once by recording the
// model, with the handles of the items recorded.
struct ItemCalls {
  std::vector<EngineCall> disk;
  std::vector<EngineCall> partition;
  intptr_t diskHandle = 0x100;
  intptr_t partitionHandle = 0x101;
};

class RecordingEngine : public ModelEngine {
 public:
  int Command(int code, intptr_t value) override {
    if (recording != nullptr) recording->push_back({true, code, value});
    return ModelEngine::Command(code, value);
  }
  intptr_t Query(int id) override {
    if (recording != nullptr) recording->push_back({false, id, 0});
    return ModelEngine::Query(id);
  }
  std::vector<EngineCall>* recording = nullptr;
};

const ItemCalls& itemCalls() {
  static const ItemCalls calls = [] {
    ItemCalls found;
    RecordingEngine recorder;
    DaProcessor::SetEngine(&recorder);
    recorder.Command(da_cmd::kSelectDisk, found.diskHandle);
    recorder.recording = &found.disk;
    FXVDaDisk disk(nullptr);
    disk.load();
    recorder.recording = nullptr;
    recorder.Command(da_cmd::kListDiskFilter, found.diskHandle);
    recorder.Command(da_cmd::kSelectPartition, found.partitionHandle);
    recorder.recording = &found.partition;
    FXVDaHolder holder(&disk);
    holder.load();
    recorder.recording = nullptr;
    DaProcessor::SetEngine(&engine());
    return found;
  }();
  return calls;
}

// The values an item reads, read straight: its queries and the switches and selections its
// values need (before and after the queued operations, the notations and letter schemes), for
// the current object instead of the recorded one. What is left out is the items' own work: the
// state brackets that keep the caller's selection, and the item objects.
long readValues(DaProcessor::EngineSeam& seam, const std::vector<EngineCall>& calls,
                intptr_t disk, intptr_t partition) {
  const ItemCalls& recorded = itemCalls();
  long sum = 0;
  for (const EngineCall& call : calls) {
    if (!call.command) {
      sum += seam.Query(call.id);
    } else if (call.id != da_cmd::kPushValue && call.id != da_cmd::kPopValue) {
      const intptr_t value = call.value == recorded.diskHandle        ? disk
                             : call.value == recorded.partitionHandle ? partition
                                                                      : call.value;
      seam.Command(call.id, value);
    }
  }
  return sum;
}

// The same cursor steps and the same values, read straight from the engine.
long walkEngine(const ItemCalls& calls) {
  DaProcessor::EngineSeam& seam = DaProcessor::Engine();
  long sum = 0;
  seam.Command(da_cmd::kSelectDisk, 0);
  for (seam.Command(da_cmd::kNextDisk, 0); seam.Query(da_qry::kCurrentDisk) != 0;
       seam.Command(da_cmd::kNextDisk, 0)) {
    const intptr_t disk = seam.Query(da_qry::kCurrentDisk);
    sum += readValues(seam, calls.disk, disk, 0);
    seam.Command(da_cmd::kListDiskFilter, disk);
    seam.Command(da_cmd::kSelectPartition, 0);
    for (seam.Command(da_cmd::kNextPartitionOnDisk, 0);
         const intptr_t partition = seam.Query(da_qry::kCurrentPartition);
         seam.Command(da_cmd::kNextPartitionOnDisk, 0)) {
      sum += readValues(seam, calls.partition, disk, partition);
    }
    seam.Command(da_cmd::kSelectDisk, disk);
  }
  return sum;
}

void BM_BareEngineWalk(benchmark::State& state) {
  application();
  const ItemCalls& calls = itemCalls();
  const long queries = engine().queries, commands = engine().commands;
  for (auto _ : state) benchmark::DoNotOptimize(walkEngine(calls));
  state.SetItemsProcessed(state.iterations() * kDisks * (kPartitions + 1));
  countEngineCalls(state, queries, commands);
}
BENCHMARK(BM_BareEngineWalk)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
