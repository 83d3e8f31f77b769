#pragma once
// The Linux swap processor (type 10): recognises the old ("SWAP-SPACE") and new ("SWAPSPACE2")
// swap-area headers and reports the area in 4096-byte pages. A swap area holds nothing worth
// keeping, so copying one writes a fresh header into the target, as formatting does; the copy
// keeps the source's UUID and label so that a system naming its swap by them still finds it.
// One processor serves one call on one thread.

#include <array>
#include <cstdint>

#include "fsproc/generic/fs_processor.h"

namespace resizer {

namespace swap {

inline constexpr uint32_t kPageBytes = 4096;
inline constexpr uint32_t kSignature = 4086;
inline constexpr uint32_t kSignatureBytes = 10;
inline constexpr uint32_t kVersion = 1024;
inline constexpr uint32_t kLastPage = 1028;
inline constexpr uint32_t kBadPageCount = 1032;
inline constexpr uint32_t kIdentity = 1036;  // the UUID (16 bytes) and the label (16 bytes)
inline constexpr uint32_t kIdentityBytes = 32;
inline constexpr uint32_t kBadPages = 1536;
inline constexpr uint32_t kMaxBadPages = 637;
inline constexpr uint32_t kMaxPages = 16777215;

}  // namespace swap

class LinuxSwapProcessor : public FSProcessor {
 public:
  LinuxSwapProcessor();

  uint32_t GetType() const override { return kFsLinuxSwap; }
  void ReadSuperblock() override;
  void ReadControlStructures(uint32_t mode, const PartitionParameters* stored) override;
  void CalculateParameters(const FormatParameters& format, FSProcessor* source) override;
  void Resize(FSProcessor& source) override;
  void Format() override;
  void GetBitmap(Bitmap& used) override;

  // The UUID and label bytes of a new-format header read, or to write; zero otherwise.
  std::array<uint8_t, swap::kIdentityBytes> identity{};

 private:
  void ReadOldHeader(const uint8_t* page);
  void ReadNewHeader(const uint8_t* page);
};

void RegisterLinuxSwapProcessor();

}  // namespace resizer
