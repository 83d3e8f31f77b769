#pragma once

#include <cstdint>

// Failures of the file-system processors and the image engine.
//
// A message is a static, zero-terminated byte string: its first byte is the error code
// (1..37), the rest is the English text. Its address identifies it for the life of the
// program, so callers compare message pointers (a cancel is kOperationCanceled) and read the
// code from the first byte. Inside the engines failures are thrown as Error; the public entry
// points turn them into the message pointer (see memory_guard.h), null meaning success.
//
// Internal consistency failures all have code 1 and a text beginning "Internal error: ".
// Each is a static string of its own, defined where the condition is detected:
//   static const char kBadIndex[] = "\001Internal error: invalid bitmap index";
//   throw resizer::Error(kBadIndex);

namespace resizer {

// A pointer to the code byte of a message; null means no error.
using ErrorText = const char*;

// The code byte of a message (0 for null).
inline std::uint8_t ErrorCode(ErrorText message) {
  return message ? static_cast<std::uint8_t>(message[0]) : 0;
}

// The text that follows the code byte (null for null).
inline const char* ErrorDescription(ErrorText message) { return message ? message + 1 : nullptr; }

// The numbered messages.
extern const char kUnhandledException[];        // 1 "Internal error: unhandled exception"
extern const char kUnknownError[];              // 1 "Internal error: unknown error"
extern const char kNotEnoughMemory[];           // 2
extern const char kReadError[];                 // 3
extern const char kWriteError[];                // 4
extern const char kInvalidFormat[];             // 5
extern const char kInvalidPartitionSize[];      // 6
extern const char kFormatImpossible[];          // 7
extern const char kResizeImpossible[];          // 8
extern const char kUnableToSetVolumeLabel[];    // 9
extern const char kUnsupportedFsVersion[];      // 10
extern const char kFatCorrupted[];              // 11
extern const char kDirectoryCorrupted[];        // 14
extern const char kInvalidFileSize[];           // 15
extern const char kUnsupportedFileSystem[];     // 16
extern const char kGroupDescriptorCorrupted[];  // 17
extern const char kInodeCorrupted[];            // 18
extern const char kInconsistentLinkCount[];     // 19
extern const char kInvalidBlockList[];          // 20
extern const char kDiskIsFull[];                // 21
extern const char kBlockBitmapCorrupted[];      // 22
extern const char kInodeBitmapCorrupted[];      // 23
extern const char kMftBitmapCorrupted[];        // 24
extern const char kFileRecordCorrupted[];       // 25
extern const char kInvalidFileReference[];      // 26
extern const char kAttributeListCorrupted[];    // 27
extern const char kRunlistCorrupted[];          // 28
extern const char kNodeCorrupted[];             // 29
extern const char kUnfinishedJournal[];         // 30 "Journal contains unfinished transactions"
extern const char kUnsupportedImageVersion[];   // 31
extern const char kImageCorrupted[];            // 32
extern const char kSnapshotFailed[];            // 33 "Unable to create volume snapshot"
extern const char kOperationCanceled[];         // 34 "Operation canceled by user"
extern const char kBadBlocksResize[];           // 35 "Unable to resize partition with bad blocks"
extern const char kMergeImpossible[];           // 36
extern const char kIndexCorrupted[];            // 37

// The message of a stored code: null for 0; the table's message for 2..37 except 12 and
// 13; kUnknownError for 1, 12, 13 and every code above 37.
ErrorText GetErrorMessage(unsigned code);

// True when the message is the user's cancel (recognised by identity).
inline bool IsCancel(ErrorText message) { return message == kOperationCanceled; }

// The one exception of the processors and the image engine: exactly one pointer to a
// message. Thrown by value, caught by reference.
class Error {
 public:
  explicit Error(ErrorText message) noexcept : message_(message) {}

  ErrorText Message() const noexcept { return message_; }
  std::uint8_t Code() const noexcept { return ErrorCode(message_); }

 private:
  ErrorText message_;
};

// A processor's superblock reader does not recognise the region; the type probe tries the
// next type.
class InvalidFileSystem : public Error {
 public:
  InvalidFileSystem() noexcept : Error(kInvalidFormat) {}
};

// The region holds the reader's file system but its superblock is unusable. Thrown with type
// 0; the partition interface fills in the type of the processor that threw it.
class ErrorInSuperblock : public Error {
 public:
  explicit ErrorInSuperblock(ErrorText message, std::uint32_t fsType = 0) noexcept
      : Error(message), fsType_(fsType) {}

  std::uint32_t FsType() const noexcept { return fsType_; }
  void SetFsType(std::uint32_t fsType) noexcept { fsType_ = fsType; }

 private:
  std::uint32_t fsType_;
};

// The label cannot be written without a new layout; the caller copies into one.
class ResizeRequired : public Error {
 public:
  ResizeRequired() noexcept : Error(kResizeImpossible) {}
};

}  // namespace resizer
