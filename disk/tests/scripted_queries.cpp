#include "disk/tests/scripted_queries.h"

#include "fsproc/generic/parameter_block.h"

namespace dtest {

namespace {

resizer::ErrorText Query(resizer::PartitionParameters& partition) {
  partition.loaded = 0;
  return nullptr;
}

resizer::ErrorText Load(resizer::PartitionParameters& partition) {
  ++ScriptedQueries::loads;
  partition.loaded = ScriptedQueries::answer ? 0 : 1;
  partition.errorMessage = ScriptedQueries::answer;
  return ScriptedQueries::answer;
}

resizer::ErrorText LoadOnSnapshot(resizer::PartitionParameters& partition, snapshot_volume*) {
  return Load(partition);
}

}  // namespace

ScriptedQueries::ScriptedQueries() : saved_(partition_api()) {
  loads = 0;
  answer = nullptr;
  fs_services scripted = saved_;
  scripted.get_parameters = scripted.scan_parameters = Query;
  scripted.load_parameters = Load;
  scripted.get_parameters_on_snapshot = LoadOnSnapshot;
  scripted.load_block = resizer::LoadParameterBlock;
  scripted.store_block = resizer::StoreParameterBlock;
  install_partition_api(scripted);
}

ScriptedQueries::~ScriptedQueries() { install_partition_api(saved_); }

}  // namespace dtest
