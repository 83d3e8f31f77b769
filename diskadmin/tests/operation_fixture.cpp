#include "diskadmin/tests/operation_fixture.h"

#include <cstring>

#include "disk/da_ids.h"
#include "toolkit/layout/packer.h"
#include "toolkit/windows/dialog_box.h"
#include "toolkit/windows/root_window.h"

namespace datest {

int32_t NoticeRecorder::handleUnmapped(FXObject*, uint32_t selector, void*) {
  if (fxseltype(selector) == MsgChanged) selectors.push_back(selector);
  return 1;
}

void OperationTest::SetUp() {
  DaTest::SetUp();
  engine.command_effects[da_cmd::kFsType] = [this](intptr_t kind) {
    engine.queries[da_qry::kFsType] = kind;
  };
  engine.command_effects[da_cmd::kBlockSectorsWanted] = [this](intptr_t sectors) {
    engine.queries[da_qry::kBlockSectors] = sectors != 0 ? sectors : defaultCluster;
    engine.queries[da_qry::kPendingBlockSectors] = sectors != 0 ? 1 : 0;
  };
  engine.query_functions[da_qry::kPlaced] = [this]() -> intptr_t {
    return acceptedKinds.count(int32_t(engine.queries[da_qry::kFsType])) != 0 &&
           acceptedClusters.count(engine.queries[da_qry::kBlockSectors]) != 0;
  };
  // The engine takes the label text over.
  engine.command_effects[da_cmd::kSetLabel] = [this](intptr_t text) {
    auto* units = reinterpret_cast<char16_t*>(text);
    storedLabels.emplace_back(units);
    delete[] reinterpret_cast<uint8_t*>(text);
  };
  engine.queries[da_qry::kSectorSize] = 512;
  acceptedClusters = {1, 2, 4, 8, 16, 32, 64, 128};
  browser = std::make_unique<FXVDaBrowser>(&da(), nullptr, 0);
  processor = std::make_unique<FXVDaProcessor>(browser.get(), nullptr, 0);
  host = new FXDialogBox(da().getRootWindow(), FXUnicodeString(), 0, 0, 0, 400, 300, 4, 4, 4, 4, 4,
                         4);
  frame = new FXVerticalFrame(host, 0xc00, 0, 0, 0, 0, 2, 2, 2, 2, 2, 2);
}

void OperationTest::TearDown() {
  delete host;
  processor.reset();
  browser.reset();
  DaTest::TearDown();
}

void OperationTest::setPending(int32_t kind, intptr_t cluster) {
  engine.queries[da_qry::kFsType] = kind;
  engine.queries[da_qry::kBlockSectors] = cluster != 0 ? cluster : defaultCluster;
  engine.queries[da_qry::kPendingBlockSectors] = cluster != 0 ? 1 : 0;
}

void OperationTest::createHost() {
  host->create();
  host->resize(400, 300);
  host->layout();
}

void OperationTest::setFatLabel(const std::string& label) {
  std::memset(labelBytes, ' ', sizeof labelBytes);
  std::memcpy(labelBytes, label.data(), std::min(label.size(), sizeof labelBytes));
  engine.queries[da_qry::kLabel] = reinterpret_cast<intptr_t>(labelBytes);
}

}  // namespace datest
