#include "imaging/cdlist/cd_recorder_list.h"

#include <atomic>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>

#include "imaging/cdlist/cd_output_lines.h"

namespace backupmedia {
namespace {

std::atomic<RecorderDeviceSource> deviceSource{nullptr};

}  // namespace

void SetRecorderDeviceSource(RecorderDeviceSource source) { deviceSource.store(source); }

void CDRecordDeviceList::List(RecorderList& list) {
  const RecorderDeviceSource source = deviceSource.load();
  if (!source) return;
  const size_t before = list.size();
  source(list);
  for (auto entry = std::next(list.begin(), long(before)); entry != list.end();) {
    const auto next = std::next(entry);
    if (entry->kind != kCdRecorder) {
      if (IsRecorder(*entry)) {
        entry->kind = kCdRecorder;
      } else {
        list.erase(entry);
      }
    }
    entry = next;
  }
}

bool CDRecordDeviceList::IsRecorder(RecorderInfo& record) {
  const std::string device(record.device.data(),
                           strnlen(record.device.data(), record.device.size()));
  if (!Run({"cdrecord", device, "-prcap"}, kText)) return false;
  bool recorder = false;
  for (std::string_view line; NextLine(line);) ScanCapabilityLine(line, record, recorder);
  Finish();
  return recorder;
}

void ListCDRecorders(RecorderList& list) {
  CDRecordDeviceList query;
  query.List(list);
}

}  // namespace backupmedia
