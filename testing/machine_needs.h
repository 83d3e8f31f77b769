#pragma once
// What a test needs from the machine (a tool, root, loop devices, FUSE, a network namespace) and
// what happens when it is missing. A developer's run skips such a test; CI, which has all of them,
// sets VELMORA_NO_SKIP (any value but "" or "0") and then the missing piece fails the test, so
// that no coverage is lost quietly. The helpers that decide to skip report through MachineLacks;
// the test then skips as usual and counts as failed.

#include <string>

namespace vtest {

inline constexpr char kNoSkipVariable[] = "VELMORA_NO_SKIP";

// Whether VELMORA_NO_SKIP asks for failures instead of skips.
bool SkipsFail();
// The running test cannot run here because the machine lacks what; under SkipsFail it fails.
void MachineLacks(const std::string& what);
// Whether the test runs as root; MachineLacks otherwise.
bool HaveRoot();

}  // namespace vtest
