// The shell window's layout documents over any bytes: a document that reads has every element
// prepared with the document's templates and then read by the attribute readers the builders use
// (flag lists of every table, numbers, texts, the platform filter, the verb descriptor and the
// font description). The font reader starts from the normal font of an application opened once
// over the memory screen, with a window that is never created; neither changes between inputs.
#include <cstdint>
#include <vector>

#include "appframe/shell/expand_item_attributes.h"
#include "appframe/shell/verb_descriptor.h"
#include "appframe/shell/xml_document.h"
#include "appframe/shell/xml_shell_window.h"
#include "appframe/velmora_app.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/headless_app.h"
#include "toolkit/draw/font_desc.h"

namespace {

struct Display {
  Display() {
    fuzz::OpenHeadlessApplication(app);
    window = new FXVXMLShellWindow(&app, FXUnicodeString(), 0, 0, 0, 640, 480, 0, 0, 0, 0, 0, 0);
  }
  FXVelmoraApp app;
  FXVXMLShellWindow* window;
};

// Kept for the whole run, never destroyed: the display belongs to the process.
FXVXMLShellWindow& window() {
  static Display* shown = new Display;
  return *shown->window;
}

// Merged templates copy subtrees: a layout can ask for far more elements than it holds. No merge
// takes the document beyond this many.
constexpr size_t kElementBudget = 20000;

size_t CountElements(const XMLNode& element) {
  size_t count = 1;
  for (const auto& child : element.children) count += CountElements(*child);
  return count;
}

void ReadAttributes(const XMLNode& element) {
  for (const XMLEnumName* table : {kLayoutItemFlags, kLayoutTaskbarFlags, kLayoutGroupFlags,
                                   kLayoutFontFlags, kLayoutFontWeights, kLayoutFontSlants}) {
    for (const char* attribute : {"flags", "weight", "slant"}) {
      element.GetAttributeEnum(attribute, table, 0);
    }
  }
  element.GetAttributeUnsigned("id", 0);
  element.GetAttributeInt("size", 0);
  element.GetAttribute("verb");
  element.GetAttributeText("title");
  isLayoutElementForOtherSystem(element);
  FXVVerbDescriptor descriptor;
  readVerbDescriptor(element, descriptor);
  if (element.name == "font") {
    FXFontDesc description;
    window().readFontDesc(element, description);
    // The face always ends inside its field.
    if (description.faceLength() >= FXFontDesc::FaceUnits) __builtin_trap();
    if (description.size == 0 && element.HasAttribute("size") &&
        (element.GetAttribute("size")[0] == '+' || element.GetAttribute("size")[0] == '-')) {
      __builtin_trap();
    }
  }
}

// Prepares the element, then its children as they stand after its own preparation. `elements`
// counts the document's elements, merged copies included.
void PrepareAll(XMLNode& element, const XMLNode* templates, size_t& elements) {
  if (templates != nullptr && element.HasAttribute("template")) {
    const XMLNode* merged = templates->FindChildByAttribute(element.name, "name",
                                                            element.GetAttributeText("template"));
    if (merged != nullptr) elements += CountElements(*merged);
    if (elements > kElementBudget) return;
  }
  expandItemAttributes(&element, templates);
  ReadAttributes(element);
  for (size_t i = 0; i < element.children.size(); ++i) {
    PrepareAll(*element.children[i], templates, elements);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto input = fuzz::MemoryFile({data, size});
  XMLDocumentHolder document(readXmlResource(*input, "fuzz.xml"));
  if (document) {
    size_t elements = CountElements(*document->root);
    PrepareAll(*document->root, findLayoutTemplates(document->root.get()), elements);
  }
  fuzz::ResetGlobals();
  return 0;
}
