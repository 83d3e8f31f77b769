#pragma once
// The operation dialog's tests: the disk-administration application over a scripted engine that
// keeps the pending operation's file-system kind (82), cluster choice (78, 162) and label (52)
// as the real one does, and accepts the kinds and cluster sizes a test names (query 223). A
// host dialog holds the fields under test; a recorder stands for the fields' target. GUI thread.

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "diskadmin/da_browser.h"
#include "diskadmin/da_processor.h"
#include "diskadmin/tests/da_fixture.h"

class FXDialogBox;
class FXVerticalFrame;

namespace datest {

// Records the change notices it is sent (a window also tells its target of focus and size).
class NoticeRecorder : public FXObject {
 public:
  int32_t handleUnmapped(FXObject* sender, uint32_t selector, void* data) override;
  std::vector<uint32_t> selectors;
};

class OperationTest : public DaTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The engine's default cluster, in sectors, for command 78 with 0.
  void setDefaultCluster(intptr_t sectors) { defaultCluster = sectors; }
  // The pending operation as it stands before a field reads it.
  void setPending(int32_t kind, intptr_t cluster);
  std::vector<std::pair<int, intptr_t>> sentCommands() { return engine.Commands(); }
  // Creates and lays out the host with the fields added to its frame.
  void createHost();
  // The label bytes for query 52: a FAT label, blank-padded to 11 bytes.
  void setFatLabel(const std::string& label);

  std::set<int32_t> acceptedKinds;
  std::set<intptr_t> acceptedClusters;
  // The labels the fields stored, in order.
  std::vector<std::u16string> storedLabels;
  std::unique_ptr<FXVDaBrowser> browser;
  std::unique_ptr<FXVDaProcessor> processor;
  FXDialogBox* host = nullptr;
  FXVerticalFrame* frame = nullptr;
  NoticeRecorder recorder;

 private:
  intptr_t defaultCluster = 8;
  uint8_t labelBytes[11] = {};
};

}  // namespace datest
