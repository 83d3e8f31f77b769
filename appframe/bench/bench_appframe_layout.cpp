// A shell layout read and prepared as the window's builders prepare it (every element below a
// section: template, catalogue keys, icon names, name and verb, the platform filter), beside the
// XML reader alone over the same bytes. Target: within 3 times. The layout is the program's own
// when the tree has it, else a sample of its size.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "appframe/shell/expand_item_attributes.h"
#include "appframe/shell/xml_document.h"
#include "core/message_catalogue.h"
#include "documents/xml_node.h"
#include "files/file_object.h"

namespace {

// A stream over bytes in memory.
class ByteStream : public i_file {
 public:
  explicit ByteStream(const std::string& bytes) : bytes_(bytes) {}
  void read(void* buffer, uint32_t length, uint32_t& done) override {
    done = uint32_t(std::min<size_t>(length, bytes_.size() - position_));
    std::memcpy(buffer, bytes_.data() + position_, done);
    position_ += done;
  }

 private:
  const std::string& bytes_;
  size_t position_ = 0;
};

const std::string& LayoutBytes() {
  static const std::string bytes = [] {
    LoadMessageCatalogFile(VELMORA_MESSAGE_CATALOGUE);
    std::ifstream program_layout(VELMORA_PROGRAM_LAYOUT, std::ios::binary);
    std::ifstream file = program_layout ? std::move(program_layout)
                                        : std::ifstream(VELMORA_SAMPLE_LAYOUT, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
  }();
  return bytes;
}

// Prepares the children of a container in document order, each before its own children; what
// the platform filter removes is skipped with its children.
void PrepareChildren(XMLNode& container, const XMLNode* templates) {
  for (auto& child : container.children) {
    expandItemAttributes(child.get(), templates);
    if (isLayoutElementForOtherSystem(*child)) continue;
    PrepareChildren(*child, templates);
  }
}

void Fx_LayoutReadAndPrepare(benchmark::State& state) {
  const std::string& bytes = LayoutBytes();
  for (auto _ : state) {
    ByteStream input(bytes);
    XMLDocumentHolder document(readXmlResource(input, "layout"));
    if (!document) {
      state.SkipWithError("the layout does not read");
      return;
    }
    XMLNode* templates = findLayoutTemplates(document->root.get());
    for (auto& section : document->root->children) {
      if (section.get() == templates) continue;
      expandItemAttributes(section.get(), templates);
      PrepareChildren(*section, templates);
    }
    benchmark::DoNotOptimize(document.get());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(Fx_LayoutReadAndPrepare)->Unit(benchmark::kMicrosecond);

void Ref_XMLNodeParse(benchmark::State& state) {
  const std::string& bytes = LayoutBytes();
  for (auto _ : state) {
    ByteStream input(bytes);
    std::unique_ptr<XMLNode> root;
    int line = 0;
    int column = 0;
    if (!XMLNode::Parse(root, input, line, column)) {
      state.SkipWithError("the layout does not parse");
      return;
    }
    benchmark::DoNotOptimize(root.get());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(Ref_XMLNodeParse)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
