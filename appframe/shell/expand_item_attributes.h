#pragma once
// The preparation every layout element undergoes before it is built, and the layout's value
// vocabularies. Preparation works in place: one template merge, catalogue texts, icon names,
// then name and verb. GUI thread.

#include <cstdint>

#include "documents/xml_node.h"

// Flag tables of the layout's attributes, each ended by a null name.
extern const XMLEnumName kLayoutItemFlags[];     // "flags" of "item"
extern const XMLEnumName kLayoutTaskbarFlags[];  // "flags" of "taskbar"
extern const XMLEnumName kLayoutGroupFlags[];    // "flags" of "group"
extern const XMLEnumName kLayoutFontFlags[];     // "flags" of "font"
extern const XMLEnumName kLayoutFontWeights[];   // "weight" of "font"
extern const XMLEnumName kLayoutFontSlants[];    // "slant" of "font"

// Prepares element in place; templates is the root's first "template" child, or null.
void expandItemAttributes(XMLNode* element, const XMLNode* templates);
// Whether an element below a section is left out on this system ("os" of "windows" or "dos").
bool isLayoutElementForOtherSystem(const XMLNode& element);
// The root's first "template" child, or null.
XMLNode* findLayoutTemplates(const XMLNode* root);
