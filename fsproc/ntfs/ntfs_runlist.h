#pragma once
// Mapping pairs (the NTFS runlist encoding): a reader that decodes and checks them, a reader
// that also counts the clusters an attribute would need at larger cluster sizes, and a writer
// that encodes runs within a byte limit. All on the calling thread; a reader holds a view into
// the attribute it decodes, which must outlive it.

#include <array>
#include <cstdint>
#include <vector>

namespace resizer {

// One decoded run; lcn is kSparseRun for a run without clusters.
struct Run {
  int64_t lcn = 0;
  uint64_t length = 0;
};
inline constexpr int64_t kSparseRun = -1;

class RunlistReader {
 public:
  // attribute points at a non-resident attribute header already checked by FileRecord (its
  // length and mapping-pairs offset lie inside the record); clusterCount bounds every run.
  RunlistReader(const uint8_t* attribute, uint32_t clusterCount);
  virtual ~RunlistReader() = default;

  // The next run, or false at the end of the list. "Runlist corrupted" for a bad pair.
  virtual bool Next(Run& run);
  // VCN after the runs decoded so far.
  uint64_t Vcn() const { return vcn_; }

 private:
  const uint8_t* pairs_;
  const uint8_t* end_;
  uint32_t clusterCount_;
  int64_t lcn_ = 0;
  uint64_t vcn_;
};

// Counts, while decoding, the blocks of 2^i clusters (i = 0..7) in VCN space that hold at
// least one allocated cluster of the attribute.
class CountingRunlist : public RunlistReader {
 public:
  CountingRunlist(const uint8_t* attribute, uint32_t clusterCount);
  bool Next(Run& run) override;
  // Decodes the rest of the list.
  void Finish();
  uint32_t ReqBlocks(uint32_t i) const;

 private:
  std::array<uint64_t, 8> counters_{};
  uint64_t allocatedEnd_ = 0;
};

// Encodes runs as mapping pairs; the pending run is extended while the next one continues it.
class RunlistWriter {
 public:
  // limit in bytes including the closing 0; -1: none.
  explicit RunlistWriter(int64_t limit);

  // lcn kSparseRun for a sparse run. "Internal error: attempt to add empty run" for length 0;
  // FullCopyingRequired when the list would pass the limit.
  void Add(int64_t lcn, uint64_t length);
  // Encodes the pending run; the bytes including the closing 0.
  uint32_t Encode();
  const std::vector<uint8_t>& Bytes() const { return bytes_; }

 private:
  void EncodePending();

  int64_t limit_;
  std::vector<uint8_t> bytes_;
  bool pending_ = false;
  Run run_;
  int64_t previousLcn_ = 0;
};

}  // namespace resizer
