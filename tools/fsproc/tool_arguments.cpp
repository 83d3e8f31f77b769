#include "tools/fsproc/tool_arguments.h"

#include <algorithm>
#include <charconv>

namespace fsproc_tool {

namespace {

// The options that stand alone; every other option takes the next word as its value.
constexpr std::string_view kSwitches[] = {"--dump", "--quick", "--sector-copy", "--for-image",
                                          "--minimal", "--keep-grid"};

bool IsSwitch(std::string_view name) {
  return std::find(std::begin(kSwitches), std::end(kSwitches), name) != std::end(kSwitches);
}

}  // namespace

uint32_t ParseNumber(std::string_view name, const std::string& text) {
  std::string_view digits = text;
  int base = 10;
  if (digits.starts_with("0x") || digits.starts_with("0X")) {
    digits.remove_prefix(2);
    base = 16;
  }
  uint32_t value = 0;
  const char* last = digits.data() + digits.size();
  const auto [end, error] = std::from_chars(digits.data(), last, value, base);
  if (digits.empty() || error != std::errc() || end != last)
    throw ToolError(std::string(name) + " needs an unsigned 32-bit number, not '" + text + "'");
  return value;
}

Arguments::Arguments(const std::vector<std::string>& words) {
  for (size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    if (!word.starts_with("--")) {
      positional_.push_back(word);
      continue;
    }
    std::string name = word;
    std::string value;
    if (const size_t equals = word.find('='); equals != std::string::npos) {
      name = word.substr(0, equals);
      value = word.substr(equals + 1);
    } else if (!IsSwitch(name)) {
      if (i + 1 == words.size()) throw ToolError(name + " needs a value");
      value = words[++i];
    }
    if (!options_.emplace(name, value).second) throw ToolError(name + " is given twice");
  }
}

void Arguments::ExpectPositional(size_t count, std::string_view usage) const {
  if (positional_.size() != count) throw ToolError("usage: fsproc " + std::string(usage));
}

void Arguments::ExpectOptions(std::initializer_list<std::string_view> allowed) const {
  for (const auto& [name, value] : options_)
    if (std::find(allowed.begin(), allowed.end(), name) == allowed.end())
      throw ToolError("unknown option " + name + " for this command");
}

std::optional<std::string> Arguments::Text(std::string_view name) const {
  const auto found = options_.find(name);
  if (found == options_.end()) return std::nullopt;
  return found->second;
}

std::optional<uint32_t> Arguments::Number(std::string_view name) const {
  const auto found = options_.find(name);
  if (found == options_.end()) return std::nullopt;
  return ParseNumber(name, found->second);
}

uint32_t Arguments::Number(std::string_view name, uint32_t fallback) const {
  return Number(name).value_or(fallback);
}

}  // namespace fsproc_tool
