// The replayer: the g++ build of the fuzz targets. Feeds the empty input and then every file of the
// directories (or the files) after the target's name on its command line to that target, in name
// order, and fails on a missing path or an input that takes longer than libFuzzer's time-out would
// allow; crashes and sanitizer reports end it as they end the fuzzer.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/replay_targets.h"

namespace {

// libFuzzer runs with -timeout=1; the replayer runs beside the other tests of a loaded machine, so
// it allows more before it calls an input a hang.
constexpr double kSlowSeconds = 5.0;

// Every input file named on the command line; false when a path does not exist.
bool Inputs(int count, char** arguments, std::vector<std::filesystem::path>& inputs) {
  for (int i = 2; i < count; ++i) {
    const std::filesystem::path path(arguments[i]);
    if (std::filesystem::is_directory(path)) {
      for (const auto& entry : std::filesystem::directory_iterator(path))
        if (entry.is_regular_file()) inputs.push_back(entry.path());
    } else if (std::filesystem::is_regular_file(path)) {
      inputs.push_back(path);
    } else {
      std::fprintf(stderr, "no corpus at %s\n", arguments[i]);
      return false;
    }
  }
  std::sort(inputs.begin(), inputs.end());
  return true;
}

// Runs one input; false when it took too long.
bool Replay(fuzz::Target target, const std::string& name, const std::vector<uint8_t>& bytes) {
  const auto started = std::chrono::steady_clock::now();
  target(bytes.data(), bytes.size());
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
  if (took.count() <= kSlowSeconds) return true;
  std::fprintf(stderr, "%s took %.1f s\n", name.c_str(), took.count());
  return false;
}

std::vector<uint8_t> ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

int main(int count, char** arguments) {
  const fuzz::Target target = count > 1 ? fuzz::FindTarget(arguments[1]) : nullptr;
  if (!target) {
    std::fprintf(stderr, "usage: fuzz_replay TARGET [CORPUS...]: no target %s\n",
                 count > 1 ? arguments[1] : "named");
    return 1;
  }
  std::vector<std::filesystem::path> inputs;
  if (!Inputs(count, arguments, inputs)) return 1;
  int slow = Replay(target, "the empty input", {}) ? 0 : 1;
  for (const auto& path : inputs)
    if (!Replay(target, path.string(), ReadBytes(path))) ++slow;
  std::printf("%zu inputs replayed, %d too slow\n", inputs.size() + 1, slow);
  return slow ? 1 : 0;
}
