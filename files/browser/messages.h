#pragma once
// Length-prefixed messages on a Connection: a u32 little-endian length of what follows, then one
// frame: u16 type, u16 payload length, payload. Readers take messages strictly in order; what a
// reader leaves of one message is discarded before the next length is read. Calls block on the
// connection (up to its time-outs) in the caller's thread.

#include <cstdint>
#include <vector>

#include "files/browser/sockets.h"

// Messages longer than a frame can be are refused rather than read and discarded.
inline constexpr uint32_t kMaxMessageLength = 4 + 65535;

// Sends the length of both pieces followed by both, in one call; true when all went out.
bool SendMessage(Connection& connection, Piece first, Piece second);
// Discards the rest of the previous message, reads the next length, then up to size bytes of
// that message; the count read, 0 on failure.
uint32_t ReadMessageBytes(Connection& connection, void* buffer, uint32_t size);
// Reads one frame; false (type 0, payload empty) when the frame is cut short or malformed.
bool ReadFrame(Connection& connection, uint16_t& type, std::vector<uint8_t>& payload);
