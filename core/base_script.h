#pragma once
// A script: a source of name/value pairs that is itself a pair processor forwarding every pair to
// the processors attached to it, in address order. Derived scripts read pairs from somewhere (an
// argument vector, an XML document) and implement the element operations through which
// processors write their pairs back into a document. A script owns neither its processors nor its
// document. One thread at a time.

#include <cstddef>
#include <set>
#include <string_view>

#include "core/pair_processor.h"
#include "core/string.h"

namespace Processor {

// Names one child element of the document's root by its position among the root's children.
// Made on the heap by the script's element operations and deleted by its FreeIterator.
struct ElementIterator {
  explicit ElementIterator(size_t child_position) : position(child_position) {}
  size_t position;
};

class BaseScript : public PairProcessor {
 public:
  using ProcessorSet = std::set<PairProcessor*>;

  // processor may be null (a script with no processor). Each processor gets this script as its
  // owner.
  explicit BaseScript(PairProcessor* processor);
  explicit BaseScript(const ProcessorSet& processors);
  BaseScript(const BaseScript&) = delete;
  BaseScript& operator=(const BaseScript&) = delete;
  virtual ~BaseScript();

  // Offers the pair to every processor in address order; false at the first refusal.
  bool Process(std::string_view section, std::string_view name, const String& value) override;
  bool Store(BaseScript& script) override;

  // Element operations on the children of the document's root. Returned iterators belong to the
  // caller until handed to FreeIterator; null means none (or no document).
  // FindFirst (name) is FindFrom (null, name).
  virtual ElementIterator* FindFirst(std::string_view name) = 0;
  // Searches from the iterator's element itself (the first child when null) for the first child
  // named name; an empty name matches the start position.
  virtual ElementIterator* FindFrom(const ElementIterator* from, std::string_view name) = 0;
  // Appends a new, empty element named name as the root's last child.
  virtual ElementIterator* AddElement(std::string_view name) = 0;
  // Removes and destroys the iterator's element; the iterator itself is still freed by the caller.
  virtual void RemoveElement(const ElementIterator* element) = 0;
  virtual void RemoveElements(std::string_view name) = 0;
  virtual void FreeIterator(ElementIterator* iterator) = 0;
  // Sets (creates or replaces) the attribute on the iterator's element, or on the root when
  // element is null. value is taken up to its first zero unit.
  virtual void SetAttribute(const ElementIterator* element, std::string_view name,
                            const String& value) = 0;

 protected:
  const ProcessorSet& processors() const { return processors_; }

 private:
  void Adopt(PairProcessor* processor);

  ProcessorSet processors_;
};

}  // namespace Processor
