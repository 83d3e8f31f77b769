// The font file loader over any bytes.
#include "fuzz/fuzz_support.h"
#include "graphics/vmf_container.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  VMF_Container container;
  container.load(data, size);
  fuzz::ResetGlobals();
  return 0;
}
