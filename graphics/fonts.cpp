#include "graphics/fonts.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "documents/xml_node.h"
#include "files/resource_store.h"
#include "graphics/font_vmf.h"

namespace {

std::unique_ptr<XMLNode> fontsDocument;

std::map<int32_t, GrFontFactory>& factories() {
  static std::map<int32_t, GrFontFactory> table;
  return table;
}

std::unique_ptr<GrFont> makeVMF(const GrFontRequest& request) {
  return std::make_unique<GrFontVMF>(request);
}

// The attribute's text, or none.
bool attribute(const XMLNode& element, const char* name, std::string& value) {
  const auto found = element.attributes.find(name);
  if (found == element.attributes.end()) return false;
  value.clear();
  found->second.toUTF8String(value);
  return true;
}

std::string switchKey(const XMLNode& switchElement, const GrFontRequest& request, bool& defined) {
  std::string by;
  attribute(switchElement, "by", by);
  defined = true;
  if (by == "size") return std::to_string(request.size);
  if (by == "weight") return request.weight <= 600 ? "regular" : "bold";
  defined = false;
  return {};
}

void applyFont(const XMLNode& font, GrFontRequest& request) {
  std::string value;
  if (attribute(font, "face", value) && !value.empty()) request.face = value;
  if (attribute(font, "file", value)) request.file = value;
  if (attribute(font, "metrics", value)) request.metrics = value;
  if (attribute(font, "size", value))
    request.size = static_cast<int32_t>(std::strtol(value.c_str(), nullptr, 10));
  if (attribute(font, "weight", value)) request.weight = value == "bold" ? 700 : 400;
  if (attribute(font, "type", value)) {
    if (value == "ft") request.type = 1;
    if (value == "vmf") request.type = 0;
  }
  for (const auto& child : font.children) {
    if (child->name != "switch") continue;
    bool defined = false;
    const std::string key = switchKey(*child, request, defined);
    const XMLNode* selected = nullptr;
    for (const auto& option : child->children) {
      std::string caseValue;
      if (option->name == "default" ||
          (defined && attribute(*option, "value", caseValue) && caseValue == key)) {
        selected = option.get();
        break;
      }
    }
    if (!selected) continue;
    if (const XMLNode* inner = selected->FindChild("font")) applyFont(*inner, request);
  }
}

}  // namespace

void GrResolveFontRequest(const XMLNode& document, GrFontRequest& request) {
  if (const XMLNode* substitutes = document.FindChild("substitute")) {
    for (const auto& font : substitutes->children) {
      if (font->name != "font") continue;
      std::string face;
      if (!attribute(*font, "face", face) || face.empty() || face == request.face) {
        applyFont(*font, request);
        break;
      }
    }
  }
  for (const auto& font : document.children) {
    std::string face;
    if (font->name == "font" && attribute(*font, "face", face) && face == request.face) {
      applyFont(*font, request);
      return;
    }
  }
  std::fprintf(stderr, "ZADIREDU: Warning! Face \"%s\" is not found\r\n", request.face.c_str());
}

bool GrLoadFonts() {
  factories()[0] = &makeVMF;
  fontsDocument.reset();
  std::unique_ptr<si_file> file = OpenFileInWorkingDirectory(u"fonts.xml");
  if (!file) file = ResourceOpenCallback("fonts.xml");
  if (!file) return true;
  int line = 0;
  int column = 0;
  if (!XMLNode::Parse(fontsDocument, *file, line, column)) {
    std::fprintf(stderr, "ZADIREDU: filed to parse substitutes line:%d column:%d\n", line, column);
  }
  return true;
}

void GrFreeFonts() { fontsDocument.reset(); }

std::unique_ptr<GrFont> GrCreateFont(const char* face, int32_t size, uint32_t flagBit0,
                                     int32_t weight, uint32_t highColour, uint32_t flagBit2) {
  GrFontRequest request;
  request.face = face ? face : "";
  request.file = request.face;
  request.size = size;
  request.weight = weight;
  request.flags = (flagBit0 & 1) | (highColour & 1) << 1 | (flagBit2 & 1) << 2;
  if (fontsDocument) GrResolveFontRequest(*fontsDocument, request);
  const auto factory = factories().find(request.type);
  if (factory == factories().end()) {
    std::fprintf(stderr, "ZADIREDU: Warning! Unknown font type %d\r\n", request.type);
  } else if (std::unique_ptr<GrFont> font = factory->second(request); font && font->isLoaded()) {
    return font;
  }
  return std::make_unique<GrFontVMF>(request);
}
