#pragma once
// The decoded runlist of one attribute: runs as (first VCN, LCN) pairs in VCN order, closed by
// (end VCN, -1), with bisecting lookups from VCN to LCN and, once sorted, from LCN to VCN.
// Owned by value; one thread.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace resizer {

class Bitmap;

class StoredRunlist {
 public:
  StoredRunlist();

  // vcn must be the current end; a run that continues the last one on disk extends it.
  void Add(uint64_t vcn, int64_t lcn, uint64_t length);
  // The LCN of vcn (-1 for a sparse cluster or one outside the list) and, through left, the
  // clusters from vcn to the end of its run (0 outside the list).
  int64_t Lookup(uint64_t vcn, uint64_t* left = nullptr) const;
  // Builds the LCN order for ReverseLookup; once only.
  void Sort();
  // The VCN that maps to lcn, or -1.
  int64_t ReverseLookup(uint64_t lcn) const;
  // Sets the bits of every allocated cluster times factor; a bit already set is "Runlist
  // corrupted".
  void MarkInBitmap(Bitmap& bitmap, uint32_t factor) const;

  uint64_t EndVcn() const { return runs_.back().vcn; }
  size_t RunCount() const { return runs_.size() - 1; }
  void Clear();

  struct Entry {
    uint64_t vcn;
    int64_t lcn;
  };
  const std::vector<Entry>& Entries() const { return runs_; }

 private:
  std::vector<Entry> runs_;
  std::vector<uint32_t> byLcn_;
  bool sorted_ = false;
};

}  // namespace resizer
