#pragma once
// The command line of the fsproc test tool: positional words and "--name value" (or
// "--name=value") options, plus a few options that take no value. A mistake is a ToolError.

#include <cstdint>
#include <initializer_list>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace fsproc_tool {

// A failure the tool reports on stderr before it exits with status 1.
class ToolError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// text as an unsigned 32-bit number, decimal or 0x hexadecimal; name is for the message.
uint32_t ParseNumber(std::string_view name, const std::string& text);

class Arguments {
 public:
  // words excludes the program name and the command.
  explicit Arguments(const std::vector<std::string>& words);

  // Throws unless there are exactly count positional words; usage names them.
  void ExpectPositional(size_t count, std::string_view usage) const;
  // Throws for an option outside allowed.
  void ExpectOptions(std::initializer_list<std::string_view> allowed) const;

  const std::string& Positional(size_t index) const { return positional_.at(index); }
  bool Has(std::string_view name) const { return options_.count(std::string(name)) != 0; }
  std::optional<std::string> Text(std::string_view name) const;
  // An unsigned 32-bit number, decimal or 0x hexadecimal.
  std::optional<uint32_t> Number(std::string_view name) const;
  uint32_t Number(std::string_view name, uint32_t fallback) const;

 private:
  std::vector<std::string> positional_;
  std::map<std::string, std::string, std::less<>> options_;
};

}  // namespace fsproc_tool
