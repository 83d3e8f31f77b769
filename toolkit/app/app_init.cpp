// The command line and the settings read at start-up.

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "toolkit/app/app.h"
#include "toolkit/app/app_core.h"
#include "toolkit/app/settings_text.h"
#include "toolkit/core/diagnostics.h"
#include "toolkit/draw/font_desc.h"
#include "toolkit/draw/visual.h"
#include "toolkit/io/registry.h"

namespace {

const char kFontSyntax[] =
    "Error: invalid argument for -fn\n"
    "  Syntax: -fn face [size] [weight] [slant] [encoding] [setwidth] [flags].\n"
    "  Where:\n"
    "     face   - font face name (\"Helvetica\" for example)\n"
    "     weight:\n"
    "         0 - Don't care,\n"
    "       100 - thin\n"
    "       200 - extra light\n"
    "       300 - light\n"
    "       400 - normal\n"
    "       500 - regular\n"
    "       600 - medium\n"
    "       700 - demibold\n"
    "       800 - bold\n"
    "       900 - havy\n"
    "     slant:\n"
    "       0 - Don't care,\n"
    "       1 - regular,\n"
    "       2 - italic,\n"
    "       3 - oblique,\n"
    "       4 - reverse italic,\n"
    "       5 - reverse oblique.\n"
    "     encoding:\n"
    "       0    - Default\n"
    "       1-16 - ISO-8859-1 .. ISO-8859-16\n"
    "       17   - KIO8\n"
    "       18   - KIO8-R\n"
    "       19   - KIO8-U\n"
    "       20   - KIO8-Unified\n"
    "       21   - Unicode\n"
    "     setwidth:\n"
    "        0 - Don't care about set width\n"
    "       10 - Ultra condensed printing\n"
    "       20 - Extra condensed\n"
    "       30 - Condensed\n"
    "       40 - Semi-condensed\n"
    "       50 - Normal printing\n"
    "       60 - Semi expanded\n"
    "       70 - Expanded\n"
    "       90 - Ultra expanded\n"
    "     flags:\n"
    "        0 - Don't care\n";

// Sizes up to this many points are given in points, larger ones in tenths.
constexpr uint32_t kLargestPointSize = 79;

[[noreturn]] void failOption(const std::string& text) {
  fxmessage("%s", text.c_str());
  std::exit(1);
}

// A whole decimal number without sign; false for anything else.
bool parseUnsigned(const char* text, uint32_t& value) {
  if (text == nullptr || *text < '0' || *text > '9') return false;
  char* end = nullptr;
  errno = 0;
  const unsigned long number = std::strtoul(text, &end, 10);
  if (*end != '\0' || errno != 0 || number > UINT32_MAX) return false;
  value = uint32_t(number);
  return true;
}

std::string withClass(const char* format, const char* className) {
  char text[256];
  std::snprintf(text, sizeof text, format, className);
  return text;
}

}  // namespace

void FXAppCore::init(int32_t& argc, char** argv) {
  parseArguments(argc, argv);
  if (!openDisplay()) std::exit(1);
  registry = application->createRegistry();
  if (!defaultsOnly) registry->read();
  readSpeeds();
  loadSavedResources();
  applyMaxColors();
}

void FXAppCore::parseArguments(int32_t& argc, char** argv) {
  // The program name stays; an empty vector has none.
  int32_t kept = argc > 0 ? 1 : 0;
  for (int32_t index = 1; index < argc; ++index) {
    const char* option = argv[index];
    if (std::strcmp(option, "-defaults") == 0) {
      defaultsOnly = true;
    } else if (std::strcmp(option, "-tracelevel") == 0) {
      if (++index >= argc) failOption("Error: missing argument for -tracelevel.\n");
      if (!parseUnsigned(argv[index], fxTraceLevel))
        failOption("Error: expected trace level number.\n");
    } else if (std::strcmp(option, "-fn") == 0) {
      std::string words;
      while (index + 1 < argc && argv[index + 1][0] != '-') {
        words += argv[++index];
        words += ' ';
      }
      FXFontDesc description;
      if (!fxtext2fontdesc(description, FXUnicodeString::fromCodepage(words.c_str(), "")))
        failOption(kFontSyntax);
      if (description.size == 0) description.size = 140;
      if (description.size <= kLargestPointSize) description.size *= 10;
      if (description.weight == 0) description.weight = 400;
      if (description.slant == 0) description.slant = 1;
      setFont(5, description, FXResourceCommandLine);
    } else if (std::strcmp(option, "-maxcolors") == 0) {
      if (++index >= argc)
        failOption(withClass("%s:init: missing argument for -maxcolors.\n", getClassName()));
      if (!parseUnsigned(argv[index], maxColorsOption) || maxColorsOption < 2)
        failOption(withClass("%s::init: expected number of colors > 2.\n", getClassName()));
    } else if (std::strcmp(option, "-theme") == 0) {
      if (++index >= argc)
        failOption(withClass("%s:init: missing argument for -theme.\n", getClassName()));
      if (!parseUnsigned(argv[index], themeChoice))
        failOption(withClass("%s::init: expected number of theme.\n", getClassName()));
    } else {
      argv[kept++] = argv[index];
    }
  }
  argc = kept;
  argv[kept] = nullptr;
}

void FXAppCore::readSpeeds() {
  struct Unsigned {
    const char* key;
    uint32_t& field;
  };
  const Unsigned unsignedSpeeds[] = {
      {"typingspeed", typingSpeed}, {"clickspeed", clickSpeed},   {"scrollspeed", scrollSpeed},
      {"scrolldelay", scrollDelay}, {"blinkspeed", blinkSpeed},   {"animspeed", animSpeed},
      {"menupause", menuPause},     {"tippause", tooltipPause},   {"tiptime", tooltipTime},
  };
  for (const Unsigned& speed : unsignedSpeeds)
    speed.field = registry->readUnsignedEntry(fxsettingssection(), fxsettingsname(speed.key), speed.field);
  dragDelta = registry->readIntEntry(fxsettingssection(), fxsettingsname("dragdelta"), dragDelta);
  wheelLines = registry->readIntEntry(fxsettingssection(), fxsettingsname("wheellines"), wheelLines);
}

void FXAppCore::loadSavedResources() {
  for (auto& [key, entry] : resources) {
    if (entry.flags & FXResourceChanged) continue;
    if (!loadResources(entry)) reloadResource(entry.kind, key & 0xFFFF);
  }
}

void FXAppCore::applyMaxColors() {
  maxColors = registry->readUnsignedEntry(fxsettingssection(), fxsettingsname("maxcolors"), maxColors);
  if (maxColorsOption != 0) maxColors = maxColorsOption;
  // The root window draws with the default visual.
  defaultVisual->setMaxColors(maxColors);
}
