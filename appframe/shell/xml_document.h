#pragma once
// A layout document read from the resource store: the holder of one XMLNode tree, read whole by
// readXmlResource and freed by freeXmlResource. Builders change its elements in place while they
// prepare them, so a document is built from once. GUI thread.

#include <memory>
#include <string_view>

#include "documents/xml_node.h"

class i_file;

struct XMLDocument {
  std::unique_ptr<XMLNode> root;
};

// Reads the whole stream. A layout that is not well-formed gives null and the line
// "Failed to read resource <name> from line L column C" on standard error and in the log.
XMLDocument* readXmlResource(i_file& input, std::string_view name);
// Opens the resource by name, reads it and releases the stream; null when it cannot be opened
// (quietly) or read.
XMLDocument* readXmlResource(const char* name);
// Deletes the tree, then the holder; null is ignored.
void freeXmlResource(XMLDocument* document);

struct XMLDocumentFree {
  void operator()(XMLDocument* document) const { freeXmlResource(document); }
};
using XMLDocumentHolder = std::unique_ptr<XMLDocument, XMLDocumentFree>;
