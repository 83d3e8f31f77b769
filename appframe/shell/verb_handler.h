#pragma once
// The code behind a verb of the shell window: execute performs it (non-zero when it did
// something), update brings an asking menu entry or button up to date. The window owns its
// handlers and deletes them through this interface. GUI thread.

#include <cstdint>

class FXObject;

class FXVVerbHandler {
 public:
  // Virtual: the window deletes derived handlers through the base.
  virtual ~FXVVerbHandler() = default;
  virtual int32_t execute(void* data) = 0;
  virtual void update(FXObject* sender, void* data) = 0;

  // The toolkit's state commands to a sender: enable 8 / disable 7, check 10 / uncheck 9,
  // radio mark 12 / 11, show 2 / hide 1.
  static void setEnabled(FXObject* sender, bool flag);
  static void setChecked(FXObject* sender, bool flag);
  static void setRadio(FXObject* sender, bool flag);
  static void setShown(FXObject* sender, bool flag);
};
