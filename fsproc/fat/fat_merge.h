#pragma once
// The merge-time FAT sources: a first volume and a second one presented to a FAT target as one
// source, the second's tree inside a new folder of the first's root. The target's layout and
// block copy (fat_layout.cpp, fat_block_copy.cpp) work on the merge processor as on a single
// volume. FATSecondProcessor turns the second volume's root into an ordinary directory;
// FATAdapterProcessor shows a volume whose blocks are coarser than the merged block size in
// the merged size. One merge serves one copy on one thread.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "fsproc/fat/fat_processor.h"

namespace resizer {

// A source whose each block stands for factor blocks of the merge.
class FATAdapterProcessor : public FATSourceProcessorEx {
 public:
  FATAdapterProcessor(FATSourceProcessor& inner, uint32_t factor);

  uint32_t GetType() const override { return inner->GetType(); }
  void InvertFAT() override;
  uint32_t GetRangeFlags(uint32_t first, uint32_t count) override;
  uint32_t GetBlocks(bool earlyPhase, uint32_t* list, uint32_t capacity,
                     uint32_t& rootIndex) override;
  void AttachTarget(FATProcessor& target) override;
  void StartCoping(FATProcessor* target) override;
  uint32_t GetCopyPosition() override;
  void ReadBlocks(uint8_t* buffer, const uint32_t* list, uint32_t count, uint32_t numberBase,
                  const NumberArray& blockMap, uint32_t mapBase) override;
  uint32_t GetFirstBlockIndex(uint32_t block) override;
  uint32_t GetBlockCluster(uint32_t index) override;
  uint32_t GetNextBlock(uint32_t block) override;
  uint32_t GetExactBlock(uint32_t sector) override;
  void GetDataAreaStarts(std::vector<uint32_t>& starts) override;
  FATProcessor& GetFATProcessor() override;
  uint32_t GetRootBlockCount() override;
  uint32_t GetRootBlock() override;
  uint32_t GetBlockCount() override;

  FATSourceProcessor* inner;  // not owned
  uint32_t factor;
};

// The second volume of a merge: its root becomes a folder with "." and "..", its label goes.
class FATSecondProcessor : public FATSourceProcessorEx {
 public:
  explicit FATSecondProcessor(std::unique_ptr<FATProcessor> volume);

  uint32_t GetType() const override { return inner->GetType(); }
  void InvertFAT() override;
  uint32_t GetRangeFlags(uint32_t first, uint32_t count) override;
  uint32_t GetBlocks(bool earlyPhase, uint32_t* list, uint32_t capacity,
                     uint32_t& rootIndex) override;
  void AttachTarget(FATProcessor& target) override;
  void StartCoping(FATProcessor* target) override;
  uint32_t GetCopyPosition() override;
  void ReadBlocks(uint8_t* buffer, const uint32_t* list, uint32_t count, uint32_t numberBase,
                  const NumberArray& blockMap, uint32_t mapBase) override;
  uint32_t GetFirstBlockIndex(uint32_t block) override;
  uint32_t GetBlockCluster(uint32_t index) override;
  uint32_t GetNextBlock(uint32_t block) override;
  uint32_t GetExactBlock(uint32_t sector) override;
  void GetDataAreaStarts(std::vector<uint32_t>& starts) override;
  FATProcessor& GetFATProcessor() override;
  uint32_t GetRootBlockCount() override;
  uint32_t GetRootBlock() override;
  uint32_t GetBlockCount() override;

  std::unique_ptr<FATProcessor> inner;
  uint32_t blocksPerTargetCluster = 1;
  uint32_t extraBlockBase = 0;  // the converted fixed root's blocks are numbered from here
  uint32_t blockBytes = 0;

 private:
  bool IsExtraBlock(uint32_t block) const {
    return !inner->HasRootChain() && block >= extraBlockBase;
  }
  void InsertDotEntries(uint8_t* root, uint32_t entries);
};

class FATMergeProcessor : public FATSourceProcessorEx {
 public:
  FATMergeProcessor(std::unique_ptr<FATProcessor> first, std::unique_ptr<FATProcessor> second,
                    const char16_t* folder);
  ~FATMergeProcessor() override;

  uint32_t GetType() const override { return firstVolume->GetType(); }
  void InvertFAT() override;
  uint32_t GetRangeFlags(uint32_t first, uint32_t count) override;
  uint32_t GetBlocks(bool earlyPhase, uint32_t* list, uint32_t capacity,
                     uint32_t& rootIndex) override;
  void AttachTarget(FATProcessor& target) override;
  void StartCoping(FATProcessor* target) override;
  uint32_t GetCopyPosition() override;
  void ReadBlocks(uint8_t* buffer, const uint32_t* list, uint32_t count, uint32_t numberBase,
                  const NumberArray& blockMap, uint32_t mapBase) override;
  uint32_t GetFirstBlockIndex(uint32_t block) override;
  uint32_t GetBlockCluster(uint32_t index) override;
  uint32_t GetNextBlock(uint32_t block) override;
  uint32_t GetExactBlock(uint32_t sector) override;
  void GetDataAreaStarts(std::vector<uint32_t>& starts) override;
  FATProcessor& GetFATProcessor() override;
  uint32_t GetRootBlockCount() override;
  uint32_t GetRootBlock() override;
  uint32_t GetBlockCount() override;

  std::unique_ptr<FATProcessor> firstVolume;
  std::unique_ptr<FATSecondProcessor> secondWrapper;
  std::unique_ptr<FATAdapterProcessor> firstAdapter;
  std::unique_ptr<FATAdapterProcessor> secondAdapter;
  FATSourceProcessor* firstSource = nullptr;   // the first volume, or its adapter
  FATSourceProcessor* secondSource = nullptr;  // the second wrapper, or its adapter
  std::u16string folderName;
  FATSourceProcessor* currentSource = nullptr;
  uint32_t blocksPerTargetCluster = 1;
  uint32_t secondBlockBase = 0;
  uint32_t blockBytes = 0;

 private:
  bool OnMergeDevice(const FATSourceProcessor& source) const { return source.disk == mergeDevice; }
  bool IsSecond(uint32_t block) const {
    return block != kZeroBlock && block != kFixedRoot && block != kNoBlock &&
           block >= secondBlockBase;
  }
  void SetFolderCluster(const NumberArray& blockMap);
  void ReadFirstRun(uint8_t* buffer, const uint32_t* list, uint32_t count,
                    const NumberArray& blockMap);
  void ReadSecondRun(uint8_t* buffer, const uint32_t* list, uint32_t count,
                     const NumberArray& blockMap);

  simpledisk* mergeDevice = nullptr;
  uint32_t copyState = 0;  // 0 not started, 1 started, 2 running
  bool folderClusterSet = false;
  std::array<bool, 2> exhausted{};  // of the current phase: first, second
};

}  // namespace resizer
