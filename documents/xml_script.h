#pragma once
// A script over an XML document: the root's attributes are the unsectioned pairs and each child of
// the root is a section whose attributes are its pairs. Processors write their pairs back through
// the element operations, which work on the root's children. Owns neither the document nor the
// processors. One thread at a time.

#include <string_view>

#include "core/base_script.h"
#include "documents/xml_node.h"

namespace Processor {

class XMLScript : public BaseScript {
 public:
  explicit XMLScript(PairProcessor* processor);
  explicit XMLScript(const ProcessorSet& processors);

  // A document script cannot be stored into another script.
  bool Store(BaseScript& script) override;

  ElementIterator* FindFirst(std::string_view name) override;
  ElementIterator* FindFrom(const ElementIterator* from, std::string_view name) override;
  ElementIterator* AddElement(std::string_view name) override;
  void RemoveElement(const ElementIterator* element) override;
  void RemoveElements(std::string_view name) override;
  void FreeIterator(ElementIterator* iterator) override;
  void SetAttribute(const ElementIterator* element, std::string_view name,
                    const String& value) override;

  // Delivers the node's attributes (section "") and then its children's attributes (section =
  // the child's name), in document and attribute order; false at the first refusal. Texts and
  // deeper levels are not delivered.
  virtual bool ProcessNode(const XMLNode& node);
  // Attaches root as the document and asks every processor, in address order, to store its pairs
  // into it; false at the first failure.
  virtual bool StoreInto(XMLNode* root);

 private:
  // The iterator's element; null without a document or when the iterator is stale.
  XMLNode* ElementAt(const ElementIterator& element) const;
  void RemoveChild(size_t position);

  XMLNode* root_ = nullptr;  // not owned
};

}  // namespace Processor
