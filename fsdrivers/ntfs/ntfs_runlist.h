#pragma once
// The decoded mapping pairs of one attribute extent: runs in VCN order, contiguous in VCN, with
// the size of their encoding cached until the list changes. Owned by value by the attribute
// object that decoded it; used under the volume's operation lock.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ntfs {

// The LCN of a run without clusters (a hole of a sparse or compressed value).
inline constexpr uint64_t kNoClusters = ~uint64_t{0};

struct Run {
  uint64_t lcn = kNoClusters;
  uint64_t vcn = 0;
  uint32_t length = 0;

  bool HasClusters() const { return lcn != kNoClusters; }
  uint64_t EndVcn() const { return vcn + length; }
  bool operator==(const Run&) const = default;
};

class Runlist {
 public:
  static constexpr size_t npos = ~size_t{0};

  // Decodes the mapping pairs at pairs within budget bytes for an extent that maps lowest_vcn to
  // highest_vcn (all ones, with lowest_vcn 0, for an empty value); file_error 13 when malformed.
  static Runlist Decode(const uint8_t* pairs, size_t budget, uint64_t lowest_vcn,
                        uint64_t highest_vcn);

  const std::vector<Run>& runs() const { return runs_; }
  bool empty() const { return runs_.empty(); }
  // The index of the run that holds vcn, or npos.
  size_t Find(uint64_t vcn) const;
  // Appends a run that starts at the end of the list, merged into the last run when it continues
  // it (both without clusters, or its LCN follows on).
  void Append(const Run& run);
  // Cuts the list at vcn: the runs from vcn on are returned, the head is kept.
  Runlist Split(uint64_t vcn);
  // Bytes of the encoding, its closing 0 included.
  uint32_t EncodedSize() const;
  // Writes EncodedSize() bytes.
  void Encode(uint8_t* out) const;
  std::vector<uint8_t> Encode() const;

 private:
  std::vector<Run> runs_;
  mutable uint32_t encoded_size_ = 1;
  mutable bool size_current_ = true;
};

}  // namespace ntfs
