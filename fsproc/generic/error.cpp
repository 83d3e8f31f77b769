#include "fsproc/generic/error.h"

#include <array>

namespace resizer {

// Octal escapes end after three digits, so the text may start with any character.
const char kUnhandledException[] = "\001Internal error: unhandled exception";
const char kUnknownError[] = "\001Internal error: unknown error";
const char kNotEnoughMemory[] = "\002Not enough memory";
const char kReadError[] = "\003Read error";
const char kWriteError[] = "\004Write error";
const char kInvalidFormat[] = "\005Invalid format";
const char kInvalidPartitionSize[] = "\006Invalid partition size";
const char kFormatImpossible[] = "\007Format impossible";
const char kResizeImpossible[] = "\010Resize impossible";
const char kUnableToSetVolumeLabel[] = "\011Unable to set volume label";
const char kUnsupportedFsVersion[] = "\012Unsupported FS version";
const char kFatCorrupted[] = "\013FAT corrupted";
const char kDirectoryCorrupted[] = "\016Directory corrupted";
const char kInvalidFileSize[] = "\017Invalid file size";
const char kUnsupportedFileSystem[] = "\020Unsupported filesystem";
const char kGroupDescriptorCorrupted[] = "\021Group descriptor corrupted";
const char kInodeCorrupted[] = "\022I-node corrupted";
const char kInconsistentLinkCount[] = "\023Inconsistent link count";
const char kInvalidBlockList[] = "\024Invalid block list";
const char kDiskIsFull[] = "\025Disk is full";
const char kBlockBitmapCorrupted[] = "\026Block bitmap corrupted";
const char kInodeBitmapCorrupted[] = "\027I-node bitmap corrupted";
const char kMftBitmapCorrupted[] = "\030MFT bitmap corrupted";
const char kFileRecordCorrupted[] = "\031File record corrupted";
const char kInvalidFileReference[] = "\032Invalid file reference";
const char kAttributeListCorrupted[] = "\033Attribute list corrupted";
const char kRunlistCorrupted[] = "\034Runlist corrupted";
const char kNodeCorrupted[] = "\035Node corrupted";
const char kUnfinishedJournal[] = "\036Journal contains unfinished transactions";
const char kUnsupportedImageVersion[] = "\037Unsupported image version";
const char kImageCorrupted[] = "\040Image corrupted";
const char kSnapshotFailed[] = "\041Unable to create volume snapshot";
const char kOperationCanceled[] = "\042Operation canceled by user";
const char kBadBlocksResize[] = "\043Unable to resize partition with bad blocks";
const char kMergeImpossible[] = "\044Merge impossible";
const char kIndexCorrupted[] = "\045Index corrupted";

namespace {

// Indexed by code; code 1 is left out on purpose: a stored 1 no longer says which internal
// error it was.
constexpr std::array<ErrorText, 38> kMessagesByCode = {
    nullptr,
    nullptr,
    kNotEnoughMemory,
    kReadError,
    kWriteError,
    kInvalidFormat,
    kInvalidPartitionSize,
    kFormatImpossible,
    kResizeImpossible,
    kUnableToSetVolumeLabel,
    kUnsupportedFsVersion,
    kFatCorrupted,
    nullptr,
    nullptr,
    kDirectoryCorrupted,
    kInvalidFileSize,
    kUnsupportedFileSystem,
    kGroupDescriptorCorrupted,
    kInodeCorrupted,
    kInconsistentLinkCount,
    kInvalidBlockList,
    kDiskIsFull,
    kBlockBitmapCorrupted,
    kInodeBitmapCorrupted,
    kMftBitmapCorrupted,
    kFileRecordCorrupted,
    kInvalidFileReference,
    kAttributeListCorrupted,
    kRunlistCorrupted,
    kNodeCorrupted,
    kUnfinishedJournal,
    kUnsupportedImageVersion,
    kImageCorrupted,
    kSnapshotFailed,
    kOperationCanceled,
    kBadBlocksResize,
    kMergeImpossible,
    kIndexCorrupted,
};

}  // namespace

ErrorText GetErrorMessage(unsigned code) {
  if (code == 0) return nullptr;
  if (code >= kMessagesByCode.size() || !kMessagesByCode[code]) return kUnknownError;
  return kMessagesByCode[code];
}

}  // namespace resizer
