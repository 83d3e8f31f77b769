#include "imaging/cdlist/cd_output_lines.h"

#include <algorithm>

namespace backupmedia {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A cursor over one line that consumes the parts of a pattern in order.
class LineMatch {
 public:
  explicit LineMatch(std::string_view line) : rest_(line) {}

  bool Text(std::string_view text) {
    if (!rest_.starts_with(text)) return false;
    rest_.remove_prefix(text.size());
    return true;
  }
  // Case-insensitive, for ASCII letters.
  bool Word(std::string_view word) {
    if (rest_.size() < word.size()) return false;
    for (size_t i = 0; i < word.size(); ++i)
      if ((rest_[i] | 0x20) != (word[i] | 0x20)) return false;
    rest_.remove_prefix(word.size());
    return true;
  }
  size_t Blanks() {
    size_t count = 0;
    while (count < rest_.size() && rest_[count] == ' ') ++count;
    rest_.remove_prefix(count);
    return count;
  }
  // At least one digit; the value saturates rather than wraps.
  bool Number(uint32_t& value) {
    size_t count = 0;
    uint64_t number = 0;
    for (; count < rest_.size() && IsDigit(rest_[count]); ++count)
      number = std::min<uint64_t>(number * 10 + uint64_t(rest_[count] - '0'), UINT32_MAX);
    if (count == 0) return false;
    value = uint32_t(number);
    rest_.remove_prefix(count);
    return true;
  }
  // Exactly count characters, then quote and the end of the line.
  bool Quoted(size_t count, std::string_view& value) {
    if (rest_.size() != count + 1 || rest_.back() != '\'') return false;
    value = rest_.substr(0, count);
    rest_ = {};
    return true;
  }
  // " (", anything, ")" and the end.
  bool Parenthesised() { return rest_.starts_with(" (") && rest_.ends_with(")"); }
  bool End() const { return rest_.empty(); }
  std::string_view rest() const { return rest_; }

 private:
  std::string_view rest_;
};

// Quoted values are of the field's exact length, so they fit with their NUL.
template <size_t N>
void CopyField(std::array<char, N>& field, std::string_view value) {
  if (value.size() >= N) return;
  CopyTrimmed(field.data(), value.data(), value.data() + value.size());
}

// "<name>", blanks, ": '", exactly count characters, "'", the end.
bool QuotedField(std::string_view line, std::string_view name, size_t count,
                 std::string_view& value) {
  LineMatch match(line);
  if (!match.Text(name)) return false;
  match.Blanks();
  return match.Text(": '") && match.Quoted(count, value);
}

void ScanFifo(std::string_view text, BurnFlags& flags) {
  LineMatch match(text);
  uint32_t percent = 0;
  if (!match.Text("(fifo") || match.Blanks() == 0 || !match.Number(percent) || !match.Text("%)"))
    return;
  if (!flags.burnFreeOn.load()) flags.fifoLow.store(percent <= 24);
}

// The end of a line inside burn output, where a carriage return also ends one.
bool LineEnds(std::string_view rest) {
  return rest.empty() || rest.front() == '\n' || rest.front() == '\r';
}

void ScanBurnFree(std::string_view text, BurnFlags& flags) {
  LineMatch match(text);
  if (!match.Text("BURN-Free ") && !match.Text("Turning BURN-Free ")) return;
  match.Text("is ");
  const bool on = match.Word("on");
  if (!on && !match.Word("off")) return;
  match.Text(".");
  if (LineEnds(match.rest())) flags.burnFreeOn.store(on);
}

}  // namespace

void CopyTrimmed(char* destination, const char* begin, const char* end) {
  while (end > begin && (end[-1] == ' ' || end[-1] == '\0')) --end;
  for (; begin < end; ++begin) *destination++ = *begin == '\0' ? ' ' : *begin;
  *destination = '\0';
}

void ScanTocLine(std::string_view line, uint32_t& lastTrackStart, uint32_t& leadOut) {
  LineMatch lout(line);
  uint32_t value = 0;
  if (lout.Text("track:lout lba:")) {
    lout.Blanks();
    if (lout.Number(value) && lout.Text(" ")) leadOut = value;
    return;
  }
  LineMatch track(line);
  uint32_t number = 0;
  if (!track.Text("track:")) return;
  track.Blanks();
  if (!track.Number(number) || !track.Text(" lba:")) return;
  track.Blanks();
  if (track.Number(value) && track.Text(" ")) lastTrackStart = value;
}

bool ScanAtipLine(std::string_view line, uint32_t& value) {
  LineMatch leadIn(line);
  if (leadIn.Text("ATIP start of lead in:")) {
    leadIn.Blanks();
    if (!leadIn.Text("-150") || !leadIn.Parenthesised()) return false;
    value = 0;
    return true;
  }
  LineMatch leadOut(line);
  uint32_t number = 0;
  if (!leadOut.Text("ATIP start of lead out:")) return false;
  leadOut.Blanks();
  if (!leadOut.Number(number) || !leadOut.Parenthesised()) return false;
  value = number;
  return true;
}

bool ScanMultiSessionLine(std::string_view line, uint32_t& lastSessionStart,
                          uint32_t& nextWritable) {
  LineMatch match(line);
  uint32_t first = 0;
  uint32_t second = 0;
  if (!match.Number(first) || !match.Text(",") || !match.Number(second) || !match.End())
    return false;
  lastSessionStart = first;
  nextWritable = second;
  return true;
}

void ScanCapabilityLine(std::string_view line, RecorderInfo& record, bool& recorder) {
  std::string_view value;
  if (QuotedField(line, "Vendor_info", 8, value)) return CopyField(record.vendor, value);
  if (QuotedField(line, "Identification", 16, value)) return CopyField(record.product, value);
  if (QuotedField(line, "Revision", 4, value)) return CopyField(record.revision, value);
  LineMatch seems(line);
  if (seems.Text("Device seems to be: ")) {
    if (!seems.End() && !seems.rest().starts_with("Generic ")) recorder = true;
    return;
  }
  LineMatch indented(line);
  indented.Blanks();
  if (indented.rest() == "Does write CD-R media") {
    recorder = true;
    return;
  }
  uint32_t speed = 0;
  if (indented.Text("Current write speed: ")) {
    indented.Blanks();
    if (indented.Number(speed) && indented.Text(" kB/s")) record.writeSpeed = speed;
  }
}

void ScanBurnOutput(std::string_view text, BurnFlags& flags) {
  for (size_t at = 0; at < text.size(); ++at) {
    const bool tokenStart = at == 0 || text[at - 1] == '\n' || text[at - 1] == '\r' ||
                            text[at - 1] == ')' || text[at] == '(';
    if (!tokenStart) continue;
    ScanFifo(text.substr(at), flags);
    ScanBurnFree(text.substr(at), flags);
  }
}

}  // namespace backupmedia
