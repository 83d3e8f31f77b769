#pragma once
// FXRegistry: the application's settings database, read from the system-wide toolkit settings
// ("TOOLKITDIR", else the first "toolkitrc" along the system library directories, else along
// the absolute directories of "PATH") and then from the user's ".toolkitrc" in the home
// directory; later files override earlier ones except where the earlier entry is marked, and
// only the user's application file is read marked. Writing replaces the user's application file
// atomically (a synced temporary file renamed over it), so a crash keeps the old settings whole.
// Reading and writing are virtual: the program's own registry keeps its settings elsewhere.
// GUI thread.

#include "toolkit/io/settings.h"

class FXRegistry : public FXSettings {
 public:
  FXRegistry(const FXUnicodeString& application = FXUnicodeString(),
             const FXUnicodeString& vendor = FXUnicodeString());
  ~FXRegistry() override;

  // Reads every settings file there is; true when at least one was opened.
  virtual bool read();
  // Saves the marked entries into home/.toolkitrc[/vendor]/application. True when nothing was
  // modified or the file was replaced; false (the modified flag kept) otherwise.
  virtual bool write();

  // Reads the directory's "Desktop" file and the application's files (directly, or under the
  // vendor's folder when there is a vendor); the application's file takes `mark`, the others
  // none. True when any file was opened; an empty directory reads nothing.
  bool readFromDirectory(const FXUnicodeString& directory, bool mark);

  const FXUnicodeString& applicationName() const { return application; }
  const FXUnicodeString& vendorName() const { return vendor; }

 private:
  FXUnicodeString application;
  FXUnicodeString vendor;
};
