#pragma once
// The network logon hook: how the file layer asks the user for a share's or a LAN computer's
// credentials without knowing the GUI. The application installs one handler for the whole
// process; a thread may put its own in place, or switch prompting off, for the time it runs.

class i_dir;

// Called with the directory that needs credentials (a temporary one, valid during the call) and
// the user name known so far (UTF-16, possibly empty). True when the handler has set user name and
// password through the directory's control request "SPWD" and the logon is to be tried again;
// false when the user cancelled.
using LogonHandler = bool (*)(i_dir& directory, const char16_t* user);

// With processWide set, replaces the process-wide handler and returns the previous one. Otherwise
// replaces the calling thread's own and returns a token for restoring it: passing the token back
// (processWide clear) restores the thread's previous state, including "nothing set". Null with
// processWide clear switches prompting off for the thread. The process-wide handler is meant to
// change only while the application installs or uninstalls its services.
LogonHandler SetLogonHandler(LogonHandler handler, bool processWide);

// The handler to call: the thread's own when it set one (null when it switched prompting off),
// else the process-wide handler (null when none is installed).
LogonHandler GetLogonHandler();
