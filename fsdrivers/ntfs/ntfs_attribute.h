#pragma once
// The three kinds of attribute object: a value stored in its header (ResAttribute), a value in
// clusters described by mapping pairs, one object per extent (NonresAttribute), and a compressed
// or sparse value that is read (compressed ones unit by unit) but never written
// (CompressedAttribute). Each object points at its header inside a record buffer of its file,
// which tells it when the header moves.
// Made by MakeAttribute and owned by the file object; used under the volume's operation lock.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "fsdrivers/ntfs/ntfs_attr.h"
#include "fsdrivers/ntfs/ntfs_runlist.h"

namespace ntfs {

// A header that keeps being rearranged away gives up after this many tries rather than loop.
inline constexpr int kResizeAttempts = 16;

// What every kind holds: the volume, the file that made it and its header.
class AttributeBase : public Attribute {
 public:
  uint8_t* GetHeader() override { return header_; }

 protected:
  AttributeBase(NTFSDriver& volume, BaseFileRecord& file, uint8_t* header)
      : volume_(volume), file_(file), header_(header) {}

  uint32_t Type() const;
  std::u16string Name() const;

  NTFSDriver& volume_;
  BaseFileRecord& file_;
  uint8_t* header_;
};

class NonresAttribute : public AttributeBase {
 public:
  // Decodes the extent's runlist (13 when malformed).
  NonresAttribute(NTFSDriver& volume, BaseFileRecord& file, uint8_t* header);
  // Closes the next extent through the file.
  ~NonresAttribute() override;

  uint64_t SectorOf(uint64_t offset) override;
  uint32_t Read(uint64_t offset, uint32_t length, void* destination) override;
  uint32_t Write(uint64_t offset, uint32_t length, const void* source) override;
  uint64_t SetSize(uint64_t size, bool allow_rearrange) override;
  uint64_t GetSize() override;
  uint64_t GetAllocatedSize() override;
  void MarkIndexed() override {}
  void Relocate(uint8_t* header) override;
  Attribute* NextExtent() override;

  uint64_t LowestVcn() const;
  uint64_t HighestVcn() const;
  // The extent whose header carries the sizes (13 when its lowest VCN is not 0).
  NonresAttribute* First();
  // The extent from this one on that maps vcn, or null past the last.
  NonresAttribute* ExtentOf(uint64_t vcn);

 protected:
  // Zeros for the part of [offset, offset + length) at or past initialized_size.
  void ZeroPastInitialized(uint64_t offset, uint32_t length, uint8_t* destination);
  // Copies the clusters of [offset, offset + length) from this extent on, holes as zeros; the
  // count copied (less where the runs end).
  uint32_t ReadClusters(uint64_t offset, uint32_t length, uint8_t* destination);
  // Reads whole clusters from lcn on in one transfer, unless a cached block holds part of them.
  bool ReadDirect(uint64_t lcn, uint64_t clusters, uint8_t* destination);
  // Whether no cached block holds any of count sectors from first.
  bool Uncached(uint32_t first, uint32_t count);

  Runlist runlist_;

 private:
  NonresAttribute* NextNonres();
  // The last extent, opening the ones between.
  NonresAttribute* LastExtent();
  // Size changes of the first extent. Grow adds clusters (fewer when the volume runs short), Cut
  // drops bytes of allocation from the end.
  uint64_t Resize(uint64_t size, bool allow_rearrange, uint64_t zero_end);
  void GrowAllocation(uint64_t clusters);
  void CutAllocation(uint64_t bytes);
  // Appends runs to the last extent as far as its header may grow; the runs that did not fit.
  std::vector<Run> AppendToLastExtent(std::vector<Run> runs);
  // Places runs in new extent headers in new extension records.
  void PlaceInNewExtents(std::vector<Run> runs);
  // Writes [offset, offset + length) cluster by cluster from this extent on; data_size_found
  // decides which clusters are not read first.
  void WriteClusters(uint64_t offset, uint32_t length, const uint8_t* source,
                     uint64_t data_size_found);
  // Writes whole clusters from lcn on in one transfer once the volume has had its first change,
  // unless a cached block holds part of them; 3 when the transfer fails.
  bool WriteDirect(uint64_t lcn, uint64_t clusters, const uint8_t* source);
  // Zeros from initialized_size up to end, so that no stale bytes of the clusters become part of
  // the value.
  void ZeroFromInitialized(uint64_t end);
  // Decodes the header's mapping pairs into the runlist.
  void Reload();
  // Takes list as the runlist once its encoding has been written into the header.
  void Adopt(Runlist list);
  // Notes the header's mapping pairs that the runlist stands for.
  void RememberPairs();
  // Whether the header still holds the mapping pairs the runlist stands for.
  bool PairsUnchanged() const;

  NonresAttribute* next_ = nullptr;
  NonresAttribute* previous_ = nullptr;
  // The lowest VCN and mapping pairs the runlist was made from: a header that moves unchanged
  // keeps its runlist, one that changed is decoded again.
  uint64_t pairs_lowest_vcn_ = 0;
  std::vector<uint8_t> pairs_;
};

class CompressedAttribute : public NonresAttribute {
 public:
  using NonresAttribute::NonresAttribute;

  // 14: compressed data has no sector of its own.
  uint64_t SectorOf(uint64_t offset) override;
  uint32_t Read(uint64_t offset, uint32_t length, void* destination) override;
  // 12: compressed and sparse values are not written.
  uint32_t Write(uint64_t offset, uint32_t length, const void* source) override;
  uint64_t SetSize(uint64_t size, bool allow_rearrange) override;

 private:
  // Reads the part of one compression unit from offset, at most length bytes, within this
  // extent; the count read, 0 when the runs end.
  uint32_t ReadUnit(uint64_t offset, uint32_t length, uint8_t* destination, uint32_t unit_clusters);
};

class ResAttribute : public AttributeBase {
 public:
  ResAttribute(NTFSDriver& volume, BaseFileRecord& file, uint8_t* header)
      : AttributeBase(volume, file, header) {}

  uint64_t SectorOf(uint64_t offset) override;
  uint32_t Read(uint64_t offset, uint32_t length, void* destination) override;
  uint32_t Write(uint64_t offset, uint32_t length, const void* source) override;
  uint64_t SetSize(uint64_t size, bool allow_rearrange) override;
  uint64_t GetSize() override;
  uint64_t GetAllocatedSize() override;
  void MarkIndexed() override;
  void Relocate(uint8_t* header) override;
  Attribute* NextExtent() override;

 private:
  uint32_t ValueLength() const;
  uint8_t* Value();
  // The $AttrDef entry of the type (14 when there is none).
  const uint8_t* Definition() const;
  uint64_t Shrink(uint64_t size);
  uint64_t Grow(uint64_t size, bool allow_rearrange);
  // Converts the header to its non-resident form and hands the rest of the request over.
  uint64_t MakeNonResident(uint64_t size, bool allow_rearrange);

  // The non-resident object once the header has become non-resident; every call goes to it.
  std::unique_ptr<Attribute> delegate_;
};

}  // namespace ntfs
