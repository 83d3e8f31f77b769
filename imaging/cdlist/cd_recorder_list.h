#pragma once
// The machine's CD/DVD recorders: the drives that the mount manager lists, each confirmed by the
// recorder program's capability query.

#include "imaging/cdlist/cd_record.h"
#include "imaging/cdlist/recorder_info.h"

namespace backupmedia {

// Appends the generic SCSI devices of the machine's CD/DVD drives as records of kind 133. The
// mount manager sets it while it exists; this layer cannot reach the manager otherwise.
using RecorderDeviceSource = void (*)(RecorderList& list);
void SetRecorderDeviceSource(RecorderDeviceSource source);

// Runs the capability queries of one listing.
class CDRecordDeviceList : public CDRecord {
 public:
  // Queries the entries that source appended; entries already in the list stay untouched.
  void List(RecorderList& list);

 private:
  // True when the query ran and showed a recorder; fills the record's fields.
  bool IsRecorder(RecorderInfo& record);
};

// Appends the recorders: the listed drives that the capability query shows to write, as kind
// 134; the others are dropped again.
void ListCDRecorders(RecorderList& list);

}  // namespace backupmedia
