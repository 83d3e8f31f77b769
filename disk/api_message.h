#pragma once
// What the engine does with a message from below (the partition interface, the image engine, the
// archive reader): a code byte followed by the text, null for success. A cancel from below is
// the user's cancel whoever noticed it first, so the engine's own cancel request is set and the
// commit stops; it is never reported. Engine thread only.

#include <cstdint>

constexpr uint8_t kCancelledCode = 34;

inline bool is_cancel_message(const char* message) {
  return message && uint8_t(message[0]) == kCancelledCode;
}
inline bool is_cancel_message(const uint8_t* message) {
  return message && message[0] == kCancelledCode;
}

// Null: nothing. A cancel: sets the cancel request and answers false. Any other message goes to
// hook_error as (disk, partition, operation, code byte, text, 0), sets error and answers true.
bool report_api_message(const char* message, int disk, int partition, int operation, int error);
inline bool report_api_message(const uint8_t* message, int disk, int partition, int operation,
                               int error) {
  return report_api_message(reinterpret_cast<const char*>(message), disk, partition, operation,
                            error);
}
