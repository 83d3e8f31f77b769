// The argument-vector name/value script: the input cut at its zero bytes into arguments, each
// delivered to a processor that keeps the process GUID and to one that refuses names starting with
// "x", so that the refusal path runs too.
#include <string>
#include <string_view>
#include <vector>

#include "core/argv_script.h"
#include "core/pair_processor.h"
#include "fuzz/fuzz_support.h"

namespace {

class RefusingProcessor : public Processor::PairProcessor {
 public:
  bool Process(std::string_view, std::string_view name, const Processor::String&) override {
    return !name.starts_with('x');
  }
  bool Store(Processor::BaseScript&) override { return true; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> pieces;
  for (size_t start = 0; start <= text.size();) {
    const size_t end = std::min(text.find('\0', start), text.size());
    pieces.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  std::vector<const char*> arguments;
  for (const std::string& piece : pieces) arguments.push_back(piece.c_str());
  Processor::PairProcessGUID guid;
  RefusingProcessor refusing;
  Processor::ArgvScript script(Processor::BaseScript::ProcessorSet{&guid, &refusing});
  script.ProcessArgs(int(arguments.size()), arguments.data());
  fuzz::ResetGlobals();
  return 0;
}
