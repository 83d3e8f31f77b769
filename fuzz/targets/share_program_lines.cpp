// The share program's output lines over any bytes: every newline-ended line read as a node, a
// host and a share line, and its first word unescaped, as the browser reads what the program
// relays from the network.
#include <string>
#include <string_view>

#include "files/share_lines.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (size_t start = 0; start < text.size();) {
    const size_t end = std::min(text.find('\n', start), text.size());
    const std::string_view line = text.substr(start, end - start);
    NodeLine node;
    HostLine host;
    ShareLine share;
    if (ParseNodeLine(line, node)) (void)IsSafeShareProgramName(node.host.name);
    (void)ParseHostLine(line, host);
    (void)ParseShareLine(line, share);
    (void)UnescapeShareName(line.substr(0, line.find(' ')));
    start = end + 1;
  }
  return 0;
}
