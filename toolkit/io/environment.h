#pragma once
// The process's surroundings as the toolkit sees them: environment variables, users and their
// home directories, the current directory and the process id. Every result is a copy the caller
// owns, sized to the value (no shared buffers, no length limits). GUI thread.

#include <sys/types.h>

#include <optional>

#include "toolkit/text/unicode_string.h"

// The variable's value; none when the name is empty or the variable is unset. A variable set to
// the empty text gives an empty value, not none.
std::optional<FXUnicodeString> fxgetenv(const FXUnicodeString& name);
// The value, empty when unset.
FXUnicodeString fxgetenvstring(const FXUnicodeString& name);
// The value of "PATH", empty when unset.
FXUnicodeString fxsearchpath();

// The home directory of the named user, "/" when the password database has no such user. An
// empty name is the current user: "HOME" when set (even empty), else the entry of "USER" (or of
// "LOGNAME" when "USER" is unset), else the entry of the real user id, else "/".
FXUnicodeString fxhomedirof(const FXUnicodeString& user);
FXUnicodeString fxhomedir();
// "HOME" as it was at the first call, kept for the life of the process.
FXUnicodeString fxgethome();

// The user's or group's name, else the id in decimal.
FXUnicodeString fxusername(uid_t user);
FXUnicodeString fxgroupname(gid_t group);

// The current working directory; empty when it cannot be read.
FXUnicodeString fxcurrentdir();
// The same, but an unreadable directory stops the program.
FXUnicodeString fxgetcurrentdir();
bool fxchangedir(const FXUnicodeString& path);
// Drives do not exist here: the drive is empty and changing it always works.
FXUnicodeString fxcurrentdrive();
bool fxchangedrive(const FXUnicodeString& drive);

int fxgetpid();
