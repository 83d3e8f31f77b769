#pragma once
// The locked progress record of a run. Worker threads write it; the GUI polls it and asks only
// for the fields changed since the revision its previous read returned. Every field written with
// a new value is stamped with the revision counter, which then moves on; posting a final run
// state starts the counter again at 1 for the next run. All traffic is under the handler's lock
// (recursive); Changed runs with it held.

#include <cstdint>
#include <map>

#include "core/progress_record.h"
#include "core/protected_object.h"

namespace Processor {

class CommitHandler : public ProtectedObject {
 public:
  CommitHandler();
  ~CommitHandler() override;

  // Copies the wanted fields (those changed since record.revision with kProgressChangedOnly)
  // and leaves only their bits in record.flags; record.revision becomes the newest stamp
  // delivered. True when a field that was ever written was delivered. kProgressStartTime comes
  // back as seconds elapsed, and only together with kProgressOverallDone.
  virtual bool Read(ProgressRecord& record);
  // Stores the fields whose bits are set; calls Changed when one of them changed.
  virtual void Write(const ProgressRecord& record);
  // The stamp of the newest write.
  virtual uint32_t GetRevision();
  // Forgets every field and stamp, as a new record. A run that reuses the record calls it first:
  // stamps left from the last run would hand a new reader a revision above the next writes.
  virtual void Reset();

  // What workers post their progress with.
  void Post(const ProgressRecord& record) { Write(record); }

 protected:
  // Called, under the lock, after a write that changed something.
  virtual void Changed(const ProgressRecord& record) = 0;

 private:
  template <typename Field>
  bool Store(uint32_t bit, Field ProgressRecord::*field, const ProgressRecord& record);
  template <typename Field>
  uint32_t Deliver(uint32_t bit, Field ProgressRecord::*field, ProgressRecord& record) const;
  uint32_t StampOf(uint32_t bit) const;
  void DeliverElapsedTime(ProgressRecord& record) const;

  ProgressRecord stored_;
  uint32_t revision_ = 1;                // the stamp of the next change
  std::map<uint32_t, uint32_t> stamps_;  // flag bit -> revision of its last change
};

}  // namespace Processor
