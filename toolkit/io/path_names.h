#pragma once
// Path names of the POSIX form ("/" between components, ":" between directories of a list):
// expanding "~" and variables, resolving "." and "..", making paths absolute and searching a
// directory list. Text operations, except where they read the environment, the password
// database, the current directory or whether a file exists. GUI thread.

#include "toolkit/fwd.h"

// "~" or "~user" at the start becomes the home directory; "$NAME", "${NAME}" and "$(NAME)" become
// the variable's value (nothing when unset). One pass: values are not expanded again.
FXUnicodeString fxpathexpand(const FXUnicodeString& path);
// "." and ".." segments resolved and repeated "/" collapsed, without asking the file system. A
// leading run of "../" is kept; a ".." above the start is dropped.
FXUnicodeString fxpathsimplify(const FXUnicodeString& path);
// The expanded path made absolute against the current directory, simplified.
FXUnicodeString fxpathabsolute(const FXUnicodeString& path);
// The expanded path made absolute against the directory `base`, simplified.
FXUnicodeString fxpathabsoluteto(const FXUnicodeString& base, const FXUnicodeString& path);
// The first existing file along the ":"-separated directories; an absolute file is taken as it
// is. Empty when nothing is found.
FXUnicodeString fxpathsearch(const FXUnicodeString& directories, const FXUnicodeString& file);
