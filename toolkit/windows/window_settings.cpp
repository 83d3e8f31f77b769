// The window's geometry in the registry, under its settings name.

#include "toolkit/app/app.h"
#include "toolkit/io/registry.h"
#include "toolkit/text/unicode_string.h"
#include "toolkit/windows/window.h"

void FXWindow::writeSettings() {
  if (settingsName == nullptr) return;
  FXRegistry* registry = application->getRegistry();
  if (registry == nullptr) return;
  const FXUnicodeString section = FXUnicodeString::fromUtf16(settingsName);
  registry->writeIntEntry(section, FXUnicodeString::fromUtf16(u"X"), xpos);
  registry->writeIntEntry(section, FXUnicodeString::fromUtf16(u"Y"), ypos);
  if (width != getDefaultWidth())
    registry->writeIntEntry(section, FXUnicodeString::fromUtf16(u"Width"), width);
  if (height != getDefaultHeight(width))
    registry->writeIntEntry(section, FXUnicodeString::fromUtf16(u"Height"), height);
  registry->writeIntEntry(section, FXUnicodeString::fromUtf16(u"Shown"), isShown() ? 1 : 0);
}

bool FXWindow::readSettings() {
  if (settingsName == nullptr) return false;
  FXRegistry* registry = application->getRegistry();
  if (registry == nullptr) return false;
  const FXUnicodeString section = FXUnicodeString::fromUtf16(settingsName);
  xpos = registry->readIntEntry(section, FXUnicodeString::fromUtf16(u"X"), xpos);
  ypos = registry->readIntEntry(section, FXUnicodeString::fromUtf16(u"Y"), ypos);
  width = registry->readIntEntry(section, FXUnicodeString::fromUtf16(u"Width"), width);
  height = registry->readIntEntry(section, FXUnicodeString::fromUtf16(u"Height"), height);
  const int32_t shown =
      registry->readIntEntry(section, FXUnicodeString::fromUtf16(u"Shown"), isShown() ? 1 : 0);
  if (shown != 0)
    flags |= FlagShown;
  else
    flags &= ~uint32_t(FlagShown);
  windowCore()->state |= FXWindowCore::SettingsRead;
  return true;
}
