#pragma once
// Every absolute system path the program touches (/proc, /sys, /dev, /etc, /tmp, /var, /mnt,
// /bin) is resolved through one root: "/" in production, a fixture tree in tests. Set the root
// before any thread resolves paths; reading it is safe from any thread.

#include <string>
#include <string_view>

namespace Processor {

void SetSystemRoot(std::string root);
std::string SystemRoot();
// The path of an absolute system path under the root; "/dev/fb0" stays itself under "/".
std::string SystemPath(std::string_view absolute);

}  // namespace Processor
