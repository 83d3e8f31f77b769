#pragma once
// The check of image archives once the check-image wizard knows what to check: every archive of
// a safehold mounted and verified in one commit, and the message that reports how a check ended.
// GUI thread only.

#include <cstdint>
#include <vector>

#include "toolkit/text/unicode_string.h"

class FXVBackupApp;
class FXVDaApp;
class FXWindow;
class i_dir;

namespace checkimage {

// The names to open every archive of the safehold by (those with a password too), each once, in
// ascending order; empty when the folder holds no archive or cannot be listed.
std::vector<FXUnicodeString> safeholdArchiveNames(i_dir& root);

// How the check of a safehold's archives went.
struct SafeholdCheck {
  int32_t result = 0;    // the commit's word; 0 when nothing was mounted, so nothing ran
  int32_t archives = 0;  // names tried
  int32_t mounted = 0;   // archives that opened without a password and were verified
  int32_t skipped() const { return archives - mounted; }
};

// Mounts each named archive of root with the empty password (a protected one stays out), verifies
// the mounted ones in one commit and closes them all again.
SafeholdCheck checkSafeholdArchives(FXVBackupApp& application, i_dir& root,
                                    const std::vector<FXUnicodeString>& names);

// What the report needs to know about a finished check.
struct CheckOutcome {
  bool safehold = false;
  // False when the archive file or tape could not be opened again: no success or password text.
  bool opened = true;
  int32_t result = 0;
  // Safehold archives left out because they need a password; every one when none was mounted.
  int32_t skipped = 0;
  bool nothingMounted = false;
};

// A message box of the check over parent (which must not be null); its answer.
uint32_t showCheckMessage(FXWindow* parent, uint32_t kind, const FXUnicodeString& text);

// Answers of the report.
inline constexpr int32_t CheckFailed = 0;
inline constexpr int32_t CheckSucceeded = 1;

// Tells the user how the check ended, in a box over parent, and answers CheckSucceeded or
// CheckFailed. An archive event the user already answered during the run ends it silently.
int32_t reportCheck(FXVDaApp& application, FXWindow* parent, const CheckOutcome& outcome);

// The engine's text of the error that ended a check: its probe message, else (with the
// application) the text of the commit's result word; empty when there is none.
FXUnicodeString engineErrorText(FXVDaApp* application, int32_t result);

}  // namespace checkimage
