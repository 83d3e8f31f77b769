#pragma once
// The output lines of the share program, split into their fields. Fields are separated by single
// blanks; a name field may carry "\xNN" escapes for bytes (blanks among them) and is decoded from
// the disk-name code page. A name that would be unsafe as a later argument of the program (a NUL
// or other control character, '/', '\' or a leading '-') makes its line unusable, and so does an
// address that is not dotted IPv4. Callers may use these from any thread.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/string.h"

// The share program, and the longest name it reports.
inline constexpr char kShareProgram[] = "/bin/netmnt";
inline constexpr int32_t kShareNameBytes = 255;

// A name as the share program reports it (raw, unescaped) and as shown (decoded).
struct ShareProgramName {
  std::string raw;
  Processor::String name;
};

// "address name workgroup flag": exactly three blanks, the flag one character.
struct NodeLine {
  std::string address;
  ShareProgramName host;
  ShareProgramName workgroup;
  char flag = 0;
};

// "name workgroup comment...".
struct HostLine {
  ShareProgramName host;
  ShareProgramName workgroup;
  Processor::String comment;
};

// "name comment...".
struct ShareLine {
  ShareProgramName share;
  Processor::String comment;
};

// Each is false when the line has another shape or holds a name or address it may not.
bool ParseNodeLine(std::string_view line, NodeLine& out);
bool ParseHostLine(std::string_view line, HostLine& out);
bool ParseShareLine(std::string_view line, ShareLine& out);

// Replaces every backslash, 'x' and two characters that strtol reads completely in base 16 by
// that byte; any other backslash stays.
std::string UnescapeShareName(std::string_view text);
// False for a name with a NUL, a control character, '/' or '\', or beginning with '-'.
bool IsSafeShareProgramName(const Processor::String& name);
