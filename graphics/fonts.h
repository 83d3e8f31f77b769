#pragma once
// The font list "fonts.xml" and the font factory: requests from the toolkit are resolved against
// the list (substitutes, then the face's own element) and made by the factory of their type.
// GUI thread only.

#include <cstdint>
#include <memory>

#include "graphics/font.h"

struct GrFontRequest;
class XMLNode;

using GrFontFactory = std::unique_ptr<GrFont> (*)(const GrFontRequest& request);

// Registers the VMF factory and reads "fonts.xml" from the working directory, else from the
// resource store. Always succeeds: without the list requests stay as they are.
bool GrLoadFonts();
void GrFreeFonts();
// A new font for the request; a VMF font when the request's type has no factory or its font
// does not load.
std::unique_ptr<GrFont> GrCreateFont(const char* face, int32_t size, uint32_t flagBit0,
                                     int32_t weight, uint32_t highColour, uint32_t flagBit2);
// Applies the list to a request (exposed for tests).
void GrResolveFontRequest(const XMLNode& document, GrFontRequest& request);
