// Leaving the root's paging and hibernation files out of an image: their contents are
// rebuilt by the system that uses them.

#include <string_view>
#include <vector>

#include "fsproc/ntfs/ntfs_attribute_enumerator.h"
#include "fsproc/ntfs/ntfs_fields.h"
#include "fsproc/ntfs/ntfs_index.h"
#include "fsproc/ntfs/ntfs_processor.h"
#include "fsproc/ntfs/ntfs_runlist.h"

namespace resizer {

using namespace ntfs_fields;

namespace {

constexpr char16_t kIndexName[] = u"$I30";
constexpr std::u16string_view kLeftOut[] = {u"pagefile.sys", u"hiberfil.sys"};

bool KeyNamed(const uint8_t* entry, std::u16string_view name) {
  const uint32_t keyLength = U16(entry, kEntryKeyLength);
  if (keyLength < kNameText) return false;
  const uint8_t* key = entry + kEntryKey;
  const uint32_t length = U8(key, kNameLength);
  if (length != name.size() || kNameText + 2 * length > keyLength) return false;
  for (uint32_t i = 0; i < length; ++i) {
    if (U16(key, kNameText + 2 * i) != name[i]) return false;
  }
  return true;
}

}  // namespace

void NTFSProcessor::ExcludePagingFiles() {
  std::vector<uint32_t> found;
  {
    AttributeEnumerator root(*this);
    root.Open(kRootRecord);
    const uint8_t* indexRoot = root.Find(kIndexRoot, 0, kIndexName, 4);
    if (!indexRoot) return;
    const std::vector<uint8_t> copy(indexRoot, indexRoot + U32(indexRoot, kAttrLength));
    NTFSIndex index(*this);
    index.ForEachEntry(root, copy.data(), [&](const uint8_t* entry) {
      for (const std::u16string_view name : kLeftOut) {
        if (KeyNamed(entry, name)) {
          found.push_back(static_cast<uint32_t>(U64(entry, kEntryReference) & 0xFFFFFFFF));
        }
      }
    });
  }
  for (const uint32_t record : found) ClearDataClusters(record);
}

void NTFSProcessor::ClearDataClusters(uint32_t record) {
  AttributeEnumerator file(*this);
  file.Open(record);
  bool plain = true;
  file.EnumAttrs(kData, [&](uint8_t* extent) {
    if (AttributeNameLength(extent) != 0 || !AttributeIsNonResident(extent)) return;
    if (U64(extent, kAttrLowestVcn) == 0) {
      plain = (U16(extent, kAttrFlags) & kAttrCompressionMask) == 0;
    }
    if (!plain) return;
    RunlistReader runs(extent, blockCount);
    Run run;
    while (runs.Next(run)) {
      if (run.lcn == kSparseRun) continue;
      clusterBitmap.SetRange(static_cast<uint32_t>(run.lcn),
                             static_cast<uint32_t>(run.lcn + run.length), false);
    }
  });
}

}  // namespace resizer
