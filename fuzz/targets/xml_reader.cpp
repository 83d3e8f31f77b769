// The XML reader over any bytes; an accepted document is written back in both forms and its
// attributes are delivered through the XML name/value script.
#include "core/process_guid.h"
#include "documents/xml_node.h"
#include "documents/xml_script.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto input = fuzz::MemoryFile({data, size});
  std::unique_ptr<XMLNode> root;
  int line = 0;
  int column = 0;
  if (XMLNode::Parse(root, *input, line, column) && root) {
    for (bool pretty : {false, true}) {
      vtest::MemFile output;
      XMLNode::Save(root.get(), output, pretty);
    }
    Processor::PairProcessGUID guid;
    Processor::XMLScript script(&guid);
    script.ProcessNode(*root);
  }
  fuzz::ResetGlobals();
  return 0;
}
