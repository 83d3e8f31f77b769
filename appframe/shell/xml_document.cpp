#include "appframe/shell/xml_document.h"

#include <cstdio>
#include <string>

#include "core/log.h"
#include "files/resource_store.h"

namespace {

// The application framework's log module and the message of an unreadable layout.
constexpr uint16_t kLogModuleAppframe = 12;
constexpr uint16_t kLogLayoutUnreadable = 115;

void ReportUnreadable(std::string_view name, int line, int column) {
  std::string text = "Failed to read resource ";
  text.append(name);
  text += " from line " + std::to_string(line) + " column " + std::to_string(column);
  std::fprintf(stderr, "%s\n", text.c_str());
  Processor::LogSink8(Processor::kLogError, kLogModuleAppframe, kLogLayoutUnreadable, text.c_str(),
                      0, 0);
}

}  // namespace

XMLDocument* readXmlResource(i_file& input, std::string_view name) {
  auto document = std::make_unique<XMLDocument>();
  int line = 0;
  int column = 0;
  if (XMLNode::Parse(document->root, input, line, column) && document->root) {
    return document.release();
  }
  ReportUnreadable(name, line, column);
  return nullptr;
}

XMLDocument* readXmlResource(const char* name) {
  std::unique_ptr<si_file> stream = OpenResource(name);
  if (!stream) return nullptr;
  return readXmlResource(*stream, name);
}

void freeXmlResource(XMLDocument* document) { delete document; }
