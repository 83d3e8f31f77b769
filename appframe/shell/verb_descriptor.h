#pragma once
// One entry of a layout as the shell window's add operations take it: the verb it invokes, its
// texts, its icon names and its flags. Lives on the stack of one build step; the add operations
// copy what they keep. An empty descriptor (no verb) stands for a separator.

#include <cstdint>
#include <string>

#include "toolkit/text/unicode_string.h"

class XMLNode;

struct FXVVerbDescriptor {
  // The item flags of a layout's "flags" list.
  enum : uint32_t { FlagDefault = 1, FlagAutohide = 2, FlagTextAlways = 4, FlagNoBrowser = 8 };
  // Indices into icons.
  enum : int32_t { IconSmall = 0, IconMedium = 1, IconLarge = 2, IconExtra = 3 };

  std::string verb;
  // 0: none given.
  int32_t id = 0;
  FXUnicodeString title;
  FXUnicodeString description;
  FXUnicodeString help;
  // Resource names of the 16, 24, 32 and 48 pixel icons.
  std::string icons[4];
  uint32_t flags = 0;
};

// Copies "verb", "title", "desc", "help", "icon_small", "icon_medium" and "icon_large" where the
// element has them (absent ones leave the field) and reads "flags" with the item table, 0 when
// absent. Always true.
bool readVerbDescriptor(const XMLNode& element, FXVVerbDescriptor& descriptor);
